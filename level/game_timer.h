// GameTimer: the level's countdown. Counts whole seconds down from the level record's Timer (the
// career record of the career number, or the open-world record being played), shows minutes and
// seconds, ticks audibly in the last ten seconds and starts the controller's
// time-up sequence when it reaches 0. A record Timer of 0 or less means no countdown.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

class GameTimer : public Behaviour {
 public:
  float finalcountdown = 180;     // seconds left, whole; replaced at start
  Ref<Text> TimerUI;              // the countdown display
  bool ClockTick = false;         // a one-second step is under way
  int CountDownStratValue = 120;  // not read

  void Start() override;
  void Update() override;
  // Disabling ends a step under way, so that enabling the timer again goes on counting.
  void OnDisable() override;

  // "MM:SS" for `seconds` left (whole, >= 0); minutes take more digits past 99 ("100:00").
  static std::string Display(float seconds);

  static void Describe(ClassInfo<GameTimer>& c);

 private:
  Sequence Step();
};
