/*
 * Takes a blow off the first kit health in the scene, then, when the play buttons exist, shows the
 * blood panel and plays the matching clip.
 */
#include "combat/hero_hurt.h"

#include <algorithm>

#include "combat/play_buttons_hander.h"
#include "platform/kits/kit_health.h"

namespace {
void Play(AudioSource* source, const SoundAsset& clip) {
  if (source && !clip.name.empty()) source->PlayOneShot(clip);
}
}  // namespace

void HurtHero(float amount, AudioSource* source) {
  PlayButtonsHander* buttons = PlayButtonsHander::Instance.Get();
  KitHealth* hero = KitHealth::FirstInScene();
  if (!hero) return;
  // A blow of 50 against 20 health passes only 20.
  hero->TakeDamage(std::min(amount, hero->currentHealth));  // the kit floors it at 0
  if (!buttons) return;
  buttons->ShowBlood(true);
  Play(source, buttons->PlayerDamage);
  if (hero->currentHealth <= 0) {
    Play(source, buttons->PlayerDead);
    buttons->ShowBlood(false);
  }
}
