#include "combat/play_buttons_hander.h"

void PlayButtonsHander::OnCreate() { Instance.ClaimIfEmpty(this); }

void PlayButtonsHander::ShowBlood(bool shown) {
  if (GameObject* panel = BloodPanal.Get()) panel->SetActive(shown);
}

void PlayButtonsHander::Describe(ClassInfo<PlayButtonsHander>& c) {
  c.Inherit<Behaviour>()
      .Static("Instance", &Instance)
      .Field("CarFlag", &PlayButtonsHander::CarFlag)
      .Field("BloodPanal", &PlayButtonsHander::BloodPanal)
      .Field("fire", &PlayButtonsHander::fire)
      .Field("EnemyDamage", &PlayButtonsHander::EnemyDamage)
      .Field("EnemyDead", &PlayButtonsHander::EnemyDead)
      .Field("PlayerDead", &PlayButtonsHander::PlayerDead)
      .Field("PlayerDamage", &PlayButtonsHander::PlayerDamage)
      .Field("ShoutEnemy", &PlayButtonsHander::ShoutEnemy)
      .Op("ShowBlood", &PlayButtonsHander::ShowBlood);
}
REGISTER_CLASS(PlayButtonsHander);
