// GameLoading: a bar with a percentage that fills at 0.3 per second (full after 3 1/3 s); sets the
// time scale to 1.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class GameLoading : public Behaviour {
 public:
  Ref<Image> loadingBar;
  Ref<Text> percentage;

  void Start() override;
  void Update() override;
  static void Describe(ClassInfo<GameLoading>& c);
};
