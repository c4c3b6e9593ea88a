// The level controller's buttons: pause and the result panels, the combat buttons, the bars, the
// revive, the leaderboard report and the feedback panel.
#include "combat/kill_everything.h"
#include "common/game_config.h"
#include "common/scene_lookup.h"
#include "level/game_system.h"
#include "level/game_timer.h"
#include "level/gameplay_handler.h"
#include "platform/base/settings.h"
#include "platform/device.h"
#include "platform/kits/kit_health.h"
#include "progress/g_data.h"
#include "progress/level_selection_state.h"
#include "progress/money.h"
#include "progress/progress_keys.h"

namespace {
constexpr std::string_view kTag = "GameSystem";
// The scale acts on timed waits: at 0.001 a one-second step of the countdown lasts about 1000 real
// seconds.
constexpr float kPausedTimeScale = 0.001f;  // not 0: every wait keeps advancing, slowed
constexpr float kTransitionDelay = 3.0f;    // seconds behind the loading panel
}  // namespace

// ---------------------------------------------------------------- pause and result panels

void GameSystem::Paused() {
  AudioListener::SetPause(true);
  pauseScreen->SetActive(true);
  buttonClickedSound->Play();
  Time::SetTimeScale(kPausedTimeScale);
}

// Undoes Paused step by step, except that sound returns only when the stored Music value is 0;
// with another value the listener stays paused.
void GameSystem::OnResumePressed() {
  buttonClickedSound->Play();
  Time::SetTimeScale(1);
  pauseScreen->SetActive(false);
  if (Settings::GetInt(ProgressKeys::Music) == 0) AudioListener::SetPause(false);
}

void GameSystem::OnRestart() {
  // Must come before CallLater: at the paused scale the 3 s delay would last about 3000 real
  // seconds.
  Time::SetTimeScale(1);
  LoadingPanel->SetActive(true);
  // The method is looked up by this string, so a rename of OnRestartPressed has to change it too.
  CallLater("OnRestartPressed", kTransitionDelay);
}

void GameSystem::OnRestartPressed() {
  // Repeats the scale and the panel from OnRestart, so a direct call without the delayed path also
  // loads at normal speed behind the panel.
  Time::SetTimeScale(1);
  LoadingPanel->SetActive(true);
  buttonClickedSound->Play();
  Runtime::Get().LoadSceneInBackground("Gameplay");
}

void GameSystem::GotoHome() {
  Time::SetTimeScale(1);
  LoadingPanel->SetActive(true);
  // The touch controls go off for the wait before the menu loads.
  GameplayHandler::instance->VUICanvas->SetEnabled(false);
  CallLater("OnMenuPressed", kTransitionDelay);
}

// Leaves the time scale and the loading panel alone; on the delayed path GotoHome has already set
// both.
void GameSystem::OnMenuPressed() {
  buttonClickedSound->Play();
  Runtime::Get().LoadSceneInBackground("MenuScene");
}

void GameSystem::OnNext() {
  LoadingPanel->SetActive(true);
  OnNextClick();
  CallLater("OnNextPressed", kTransitionDelay);
}

void GameSystem::OnNextClick() { LoadingPanel->SetActive(true); }

void GameSystem::OnNextPressed() {
  buttonClickedSound->Play();
  GameplayHandler& setup = *GameplayHandler::instance;
  if (::GameTimer* timer = setup.LevelTimer()) timer->SetEnabled(true);
  GData& data = *GData::Instance;
  int next = NextCareerLevel();
  if (next == 0) {
    Runtime::Get().LoadSceneInBackground("MenuScene");
  } else {
    // Set before the load because GameplayHandler::Start in the new scene takes its Level_No from
    // this static in career mode.
    LevelSystemStatics::Career_Level_No = next;
    // Replaying an old level keeps the frontier: with Career_Current_Level 12 and next 5, level 5
    // is played and 12 stays.
    data.Career_Current_Level = std::max(data.Career_Current_Level, next);
    Runtime::Get().LoadSceneInBackground("Gameplay");
  }
  // Runs for both branches and after the frontier may have moved, so a raised value is part of
  // what is saved.
  data.SavaGameData();
}

// ---------------------------------------------------------------- combat buttons

void GameSystem::OnPunchPress() { anim->SetTrigger(Rng::Range(0, 2) == 1 ? "punchR" : "punchL"); }

void GameSystem::OnKickPressed() { anim->SetTrigger(Rng::Range(0, 2) == 1 ? "kickR" : "kickL"); }

void GameSystem::OnSpecialAttackPressed() {
  anim->SetTrigger("SpecialAttack");
  specialAttackPressed = true;
  StartSequence(SpecialAttack());
}

// The burst is copied where the hero stands at the press. The strike follows 1.1 s later, and its
// crack uses the hero's position at that moment, which is why the position is read twice.
Sequence GameSystem::SpecialAttack() {
  Vec3 at = Player->GetTransform().Position();
  Instantiate(Effect->GetGameObject(), at, Quat::Identity());
  co_await Wait(1.1f);
  // The hero must carry a KillEverything; this flag hands the strike over to it.
  SceneLookup::Required(Player->GetComponent<KillEverything>()).attack = true;
  Cracks->GetTransform().SetPosition(Player->GetTransform().Position());
  Effect->Play();
  Cracks->SetActive(true);
  Attack = true;
}

// ---------------------------------------------------------------- bars

void GameSystem::UpdateHealthBar(float currentHealth) {
  // With a total of 170, a health of 85 fills half the bar.
  PlayerHealthBar->SetFillAmount(currentHealth / totalHealth_player);
  hitSound->Play();
  // 29 starts the heartbeat; exactly 30, or 0 when the hero is dead, stops it.
  if (currentHealth > 0 && currentHealth < 30)
    heartBeatSound->Play();  // restarts on every hit
  else
    heartBeatSound->Stop();
}

void GameSystem::HeroHealthChanged(float power) { UpdateHealthBar(power); }

void GameSystem::EnemyRewardEarned(int amount) { reward = Money::Add(reward, amount); }

void GameSystem::RewardBalanceChanged(int balance) { rewardText->text = std::to_string(balance); }

// The level counts as ended from this call, while the failed panel waits until HeroDeathOver is
// reported.
void GameSystem::HeroDown() {
  gameplayUI->SetActive(false);
  touchControlUI->SetActive(false);
  isLevelEnd = true;
}

void GameSystem::HeroDeathOver() { LevelFailed(); }

void GameSystem::UpdateTimerBar(float time) { timeBar->SetFillAmount(time / totalTime); }

void GameSystem::UpdateTimerBarHandler() { StartSequence(TimerBar()); }

// Keeps its own clock in remTime, separate from GameTimer's finalcountdown. With totalTime 100 the
// bar first moves two seconds after the call, to 0.99, and is empty after 101.
Sequence GameSystem::TimerBar() {
  co_await Wait(1.0f);
  remTime = totalTime;
  while (remTime > 0) {
    co_await Wait(1.0f);
    remTime -= 1;
    UpdateTimerBar(remTime);
    // GameTimer::Step plays the ticking; this only silences it while remTime is 10 or more, and
    // again when it reaches 0.
    if (!(remTime > 0 && remTime < 10)) clockTickingSound->Stop();
  }
  if (!isLevelEnd) clockTickingSound->Stop();
}

void GameSystem::UpdateScore() {
  rewardSound->Play();
  // RewardBalanceChanged writes the stored balance into the same text, so the latest of the two
  // calls decides what is shown.
  rewardText->text = std::to_string(reward);
}

// ---------------------------------------------------------------- revive, leaderboard, feedback

void GameSystem::PlayerAlive() {
  GameplayHandler& setup = *GameplayHandler::instance;
  // The chosen hero and its KitHealth must both exist for a revive.
  KitHealth& health =
      SceneLookup::Required(SceneLookup::Required(setup.SelectedHero()).GetComponent<KitHealth>());
  // Written directly: a revive is not a change the health listeners hear about.
  health.currentHealth = 100;
  health.isDead = false;
  setup.Dead = false;
}

void GameSystem::postScore(int score) {
  if (!GameServices::IsSignedIn()) return;
  if (!scorePosted_) {
    // Captures nothing, so a late answer touches no state of this controller; the result is only
    // logged.
    scorePosted_ = [](bool accepted) {
      Log::Info(kTag, accepted ? "Score post Success" : "Score post Failed");
    };
  }
  GameServices::ReportScore(score, GameConfig::Get(GameConfig::LeaderboardId), scorePosted_);
}

void GameSystem::OnFeedBackClick() { Thankspanel->SetActive(true); }

// OnFeedBackClick leaves the feedback panel as it is when it shows the thanks, so closing has to
// hide both.
void GameSystem::OnFeedBackClose() {
  FeedbackPanel->SetActive(false);
  Thankspanel->SetActive(false);
}

void GameSystem::OnRateUs() {
  GameConfig::OpenPage(GameConfig::GameStorePage);
  FeedbackPanel->SetActive(false);
}

void GameSystem::OnClickOtherGame() { GameConfig::OpenPage(GameConfig::OtherGamePage); }
