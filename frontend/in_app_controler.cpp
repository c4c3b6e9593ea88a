/*
 * Pays cash for opening two social pages and for sharing. Both social buttons go through one
 * helper, which keeps a stored flag per page to pay once but opens the page each time; the share
 * button adds straight to the stored cash and keeps no flag.
 */
#include "frontend/in_app_controler.h"

#include "common/game_config.h"
#include "platform/base/settings.h"
#include "platform/runtime.h"
#include "progress/money.h"
#include "progress/progress_keys.h"

namespace {
// Pays the one-time reward kept under `paidKey`, then opens the page named `pageSetting`.
void SocialPress(std::string_view paidKey, std::string_view pageSetting) {
  // Only a stored 0 pays. The first press leaves 1 behind, so later presses go straight to the
  // page.
  if (Settings::GetInt(paidKey) == 0) {
    Money::AddToStored(ProgressKeys::TotalCash, InAppControler::kSocialReward);
    Settings::SetInt(paidKey, 1);
  }
  GameConfig::OpenPage(pageSetting);
}
}  // namespace

void InAppControler::OnCreate() { instance = this; }

void InAppControler::Start() {
  // Written only when absent, so a flag already at 1 survives the next start.
  if (!Settings::HasKey(ProgressKeys::Facebook)) Settings::SetInt(ProgressKeys::Facebook, 0);
  if (!Settings::HasKey(ProgressKeys::Twitter)) Settings::SetInt(ProgressKeys::Twitter, 0);
}

void InAppControler::OnClickFaceBook() { SocialPress(ProgressKeys::Facebook, GameConfig::FacebookPage); }

void InAppControler::OnClickTwitter() { SocialPress(ProgressKeys::Twitter, GameConfig::TwitterPage); }

void InAppControler::OnClickShareApp() { Money::AddToStored(ProgressKeys::TotalCash, kShareReward); }

void InAppControler::Describe(ClassInfo<InAppControler>& c) {
  c.Inherit<Behaviour>()
      .Static("instance", &instance)
      .Op("OnClickFaceBook", &InAppControler::OnClickFaceBook)
      .Op("OnClickTwitter", &InAppControler::OnClickTwitter)
      .Op("OnClickShareApp", &InAppControler::OnClickShareApp);
}
REGISTER_CLASS(InAppControler);
