// UIManager: the scene's full-screen fader. On request it waits 1 s, fades a covering image in over
// 2.5 s, holds, fades it out again and hides it: 7 s in all, fully covered from 3.5 s to 4 s.
#pragma once

#include "platform/engine.h"
#include "platform/per_run.h"
#include "platform/ui.h"

class UIManager : public Behaviour {
 public:
  // The fader of the current scene; taken at creation when empty or destroyed.
  static inline SingletonSlot<UIManager> Instance;

  Ref<GameObject> Fader;  // the full-screen fader object
  Ref<Image> FadeImg;     // the covering image whose opacity is animated

  void OnCreate() override;
  void ScreenFader();    // starts the fade sequence on this fader
  Sequence FadeInOut();  // the fade sequence, for the caller to start

  static void Describe(ClassInfo<UIManager>& c);
};
