// InAppControler: the menu's reward buttons that send the player outward: two social pages that pay
// a one-time cash reward each, and a share button that pays on every press.
#pragma once

#include "platform/component.h"
#include "platform/per_run.h"
#include "platform/ref.h"

class InAppControler : public Behaviour {
 public:
  // The live controller; set at creation.
  static inline SingletonSlot<InAppControler> instance;

  // Cash paid the first time each social page is opened, and on every share press.
  static constexpr int kSocialReward = 1000;
  static constexpr int kShareReward = 500;

  void OnCreate() override;
  // Creates "facebook" and "twitter" with 0 (reward not paid) when absent.
  void Start() override;

  // Pays 1000 into "TotalCash" unless "facebook" is already 1 (then sets it), and opens the
  // first social page (setting "facebookPage"); the page opens on every press.
  void OnClickFaceBook();
  // The same with "twitter" and "twitterPage".
  void OnClickTwitter();
  // Adds 500 to "TotalCash" on every press.
  void OnClickShareApp();

  static void Describe(ClassInfo<InAppControler>& c);
};
