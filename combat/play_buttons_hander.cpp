/*
 * Swaps the play buttons between an on-foot and an in-car set. CarEnter and CarExit flip CarFlag
 * and hide the old set at once, then queue Enter or Exit, which shows the new set after
 * kSwitchDelay. The haveGun choice made in Start decides which fighting buttons come back when the
 * hero is on foot again.
 */
#include "combat/play_buttons_hander.h"

#include "character/interaction.h"
#include "progress/game_manager.h"

namespace {
constexpr float kSwitchDelay = 2;  // seconds while the hero gets in or out

// An empty reference is skipped, so a scene may leave a button or widget unset.
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}
void SetShown(const std::vector<Ref<GameObject>>& objects, bool shown) {
  for (const Ref<GameObject>& o : objects) SetShown(o, shown);
}
}  // namespace

void PlayButtonsHander::OnCreate() {
  CarButtons::OnCreate();
  Instance.ClaimIfEmpty(this);
}

void PlayButtonsHander::Start() {
  // Without a GameManager the level counts as not open-world, so the hero gets the gun.
  const bool openWorld = GameManager::Instance && GameManager::Instance->Game_Mode == GameMode::OpenWorld;
  if (openWorld) {
    Log::Info("PlayButtonsHander", "Punch_Active");
    haveGun = false;
    SetShown(Punch, true);
    SetShown(aim, false);
  } else {
    haveGun = true;
    SetShown(Punch, false);
    SetShown(aim, true);
  }
  // Shoot starts hidden even with the gun; here it first appears when Exit runs
  // ShowFightingButton.
  SetShown(Shoot, false);
  SetShown(CarIn, false);
}

void PlayButtonsHander::CarEnter() {
  CarFlag = true;
  CallLater("Enter", kSwitchDelay);
  SetShown(TPControll, false);
  SetShown(Punch, false);
  SetShown(Shoot, false);
  SetShown(aim, false);  // no gun in the car
  // The hero leaves play without its entry volume seeing it go, so the offer ends here.
  SetShown(CarIn, false);
}

void PlayButtonsHander::Enter() { SetShown(CarControll, true); }

void PlayButtonsHander::CarExit() {
  Interaction* bridge = Interaction::Instance.Get();
  // Tested before anything changes, so a refused press leaves the flag and the controls as they
  // were. With no bridge the exit goes ahead.
  if (bridge && !bridge->CurrentCarStands()) return;
  // The flag drops at the press, not when the on-foot controls return, so for 2 s the hero already
  // counts as out of the car.
  CarFlag = false;
  CallLater("Exit", kSwitchDelay);
  SetShown(CarControll, false);
}

void PlayButtonsHander::Exit() {
  SetShown(TPControll, true);
  ShowFightingButton();
}

void PlayButtonsHander::ShowFightingButton() {
  if (haveGun) {
    SetShown(aim, true);
    SetShown(Shoot, true);
    SetShown(Punch, false);
  } else {
    // Start has already hidden aim and Shoot for a hero without the gun.
    SetShown(Punch, true);
  }
}

void PlayButtonsHander::ShowBlood(bool shown) { SetShown(BloodPanal, shown); }

void PlayButtonsHander::Describe(ClassInfo<PlayButtonsHander>& c) {
  c.Inherit<CarButtons>()
      .Static("Instance", &Instance)
      .Field("Punch", &PlayButtonsHander::Punch)
      .Field("Shoot", &PlayButtonsHander::Shoot)
      .Field("BloodPanal", &PlayButtonsHander::BloodPanal)
      .Field("CarIn", &PlayButtonsHander::CarIn)
      .Field("aim", &PlayButtonsHander::aim)
      .Field("Race", &PlayButtonsHander::Race)
      .Field("Back", &PlayButtonsHander::Back)
      .Field("Right", &PlayButtonsHander::Right)
      .Field("Left", &PlayButtonsHander::Left)
      .Field("CarControll", &PlayButtonsHander::CarControll)
      .Field("TPControll", &PlayButtonsHander::TPControll)
      .Field("haveGun", &PlayButtonsHander::haveGun)
      .Field("fire", &PlayButtonsHander::fire)
      .Field("EnemyDamage", &PlayButtonsHander::EnemyDamage)
      .Field("EnemyDead", &PlayButtonsHander::EnemyDead)
      .Field("PlayerDead", &PlayButtonsHander::PlayerDead)
      .Field("PlayerDamage", &PlayButtonsHander::PlayerDamage)
      .Field("ShoutEnemy", &PlayButtonsHander::ShoutEnemy)
      .Op("CarEnter", &PlayButtonsHander::CarEnter)
      .Op("Enter", &PlayButtonsHander::Enter)
      .Op("CarExit", &PlayButtonsHander::CarExit)
      .Op("Exit", &PlayButtonsHander::Exit)
      .Op("ShowBlood", &PlayButtonsHander::ShowBlood);
}
REGISTER_CLASS(PlayButtonsHander);
