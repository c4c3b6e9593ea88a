// Loading: a bar with a text that fills at 0.5 per second; nothing else happens. Each time its
// panel opens the bar starts again from empty.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class Loading : public Behaviour {
 public:
  Ref<Image> loadingBar;
  Ref<Text> loadingText;

  void OnEnable() override;  // the bar back to 0 and "0%"
  void Start() override;
  void Update() override;
  static void Describe(ClassInfo<Loading>& c);
};
