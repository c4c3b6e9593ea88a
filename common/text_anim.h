// TextAnim: a text that bounces in and then away, in unscaled time. The menus and the level's
// home banner both use it.
#pragma once

#include "platform/engine.h"

class TextAnim : public Behaviour {
 public:
  Ref<GameObject> MyText;

  void Start() override;  // OnText
  // Bounces the text's local height (y) to 80 over 3 s, then to 725 over 3 s (out-bounce easing,
  // unscaled time).
  void OnText();

  static void Describe(ClassInfo<TextAnim>& c);
};
