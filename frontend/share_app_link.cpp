#include "frontend/share_app_link.h"

#include "common/game_config.h"
#include "platform/share.h"

void ShareAppLink::OnCreate() {
  if (GameConfig::Has(GameConfig::ShareSubject)) subject = GameConfig::Get(GameConfig::ShareSubject);
  if (GameConfig::Has(GameConfig::ShareBody)) body = GameConfig::Get(GameConfig::ShareBody);
}

// The sheet's "Share Via" title and the plain-text type are the device backend's business.
void ShareAppLink::shareText() { Share::ShareText(subject, body); }

void ShareAppLink::Describe(ClassInfo<ShareAppLink>& c) {
  c.Inherit<Behaviour>()
      .Field("subject", &ShareAppLink::subject)
      .Field("body", &ShareAppLink::body)
      .Op("shareText", &ShareAppLink::shareText);
}
REGISTER_CLASS(ShareAppLink);
