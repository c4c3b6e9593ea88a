// AIManager: watches one computer-driven pursuer. Once it comes within 5 units of the player's car
// the player is caught: "Caught!" shows, the screen fades, and behind the loading panel the
// gameplay scene loads again. The reload starts once per level run.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class AIManager : public Behaviour {
 public:
  static constexpr float kCatchDistance = 5;  // units, inclusive

  Ref<GameObject> AICar;        // the watched pursuer
  Ref<GameObject> caughtPanel;  // shown at the catch
  Ref<Text> caughtText;         // reads "Caught!" from the catch on
  float reloadDelay = 3.5f;     // seconds from the catch to the load: the fade has covered the screen

  void Update() override;
  bool Caught() const { return caught_; }

  static void Describe(ClassInfo<AIManager>& c);

 private:
  Sequence Reload();
  bool caught_ = false;
};
