/*
 * Runs the countdown as a chain of one-second sequences. Start loads the seconds, Update starts a
 * Step whenever time is left and none is under way, and Step clears ClockTick so that a later
 * frame starts the next one. At 0 the flag stays set, which ends the chain and leaves a single
 * time-up call.
 */
#include "level/game_timer.h"

#include <cmath>
#include <cstdio>

#include "level/game_system.h"
#include "level/gameplay_handler.h"
#include "progress/level_selection_state.h"

namespace {
constexpr std::string_view kTag = "GameTimer";
}

void GameTimer::Start() {
  GameplayHandler& setup = *GameplayHandler::instance;
  // An open-world level runs against its own clock: the career record of whatever career level
  // was played last has nothing to do with it.
  if (setup.IsOpenWorld()) {
    const Level* record = setup.CurrentRecord();
    finalcountdown = record ? float(record->Timer) : 0;
    return;
  }
  int levelNo = LevelSystemStatics::Career_Level_No;
  if (levelNo < 1 || levelNo > int(setup.Career_GameLevel.size())) {
    Log::Error(
        kTag, "no career level record for level " + std::to_string(levelNo) + "; the level has no countdown");
    finalcountdown = 0;
    return;
  }
  finalcountdown = float(setup.Career_GameLevel[size_t(levelNo - 1)].Timer);
}

void GameTimer::Update() {
  if (finalcountdown > 0 && !ClockTick) {
    ClockTick = true;
    StartSequence(Step());
  }
}

void GameTimer::OnDisable() {
  StopAllSequences();
  ClockTick = false;
}

Sequence GameTimer::Step() {
  // Taken off before the wait: a Timer of 60 shows 00:59 at once, and 00:00 stays up for a second
  // before the time-up sequence starts.
  finalcountdown -= 1;
  TimerUI->text = Display(finalcountdown);
  co_await Wait(1.0f);
  GameSystem& hud = *GameplayHandler::instance->hud;
  if (finalcountdown <= 10) {
    hud.clockTickingSound->Play();  // from its start, once per step
  }
  if (finalcountdown != 0) {
    ClockTick = false;
  } else {
    // Started on the controller, not on this timer, so the StopAllSequences in OnDisable does not
    // cut it off.
    hud.StartSequence(hud.ShowPanel());
    Log::Info(kTag, "Level Failed///////////////");
  }
}

std::string GameTimer::Display(float seconds) {
  // 125 seconds give 2 minutes and a rest of 5, shown as "02:05".
  float minutes = std::floor(seconds / 60);
  float rest = std::floor(std::fmod(seconds, 60.0f));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02.0f:%02.0f", minutes, rest);
  return buffer;
}

void GameTimer::Describe(ClassInfo<GameTimer>& c) {
  c.Inherit<Behaviour>()
      .Field("finalcountdown", &GameTimer::finalcountdown)
      .Field("TimerUI", &GameTimer::TimerUI)
      .Field("ClockTick", &GameTimer::ClockTick)
      .Field("CountDownStratValue", &GameTimer::CountDownStratValue);
}
REGISTER_CLASS(GameTimer);
