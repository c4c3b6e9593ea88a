// The level controller's life: registration, start, the per-frame win rule, and the three ways a
// level ends (complete, time up, failed). Buttons, combat and bars are in game_system_controls.cpp.
#include "level/game_system.h"

#include "common/scene_lookup.h"
#include "common/text_format.h"
#include "level/game_timer.h"
#include "level/gameplay_handler.h"
#include "level/ui_manager.h"
#include "platform/base/settings.h"
#include "progress/constants.h"
#include "progress/g_data.h"
#include "progress/game_manager.h"
#include "progress/level_selection_state.h"
#include "progress/money.h"
#include "progress/progress_keys.h"

namespace {
constexpr int kLevelReward = 1000;
constexpr int kLastCareerLevel = 10;  // the menu's career panel has ten level buttons

GameMode CurrentMode() { return GameManager::Instance ? GameManager::Instance->Game_Mode : GameMode::Career; }
}  // namespace

void GameSystem::OnCreate() { Instance.ClaimIfEmpty(this); }

GameObject* GameSystem::SelectedHero() const {
  GameplayHandler* setup = GameplayHandler::instance.Get();
  return setup ? setup->SelectedHero() : nullptr;
}

void GameSystem::Start() {
  Time::SetTimeScale(1);
  GameplayHandler& setup = SceneLookup::Required(SceneLookup::FindBeside<GameplayHandler>(*this));
  size_t index = size_t(Settings::GetInt(ProgressKeys::SelectedPlayer));
  Player = index < setup.Player.size() ? setup.Player[index] : Ref<GameObject>();
  anim = Player->GetComponent<Animation>();

  // Skies go by the career number, whatever the mode; other numbers keep the scene's sky.
  int levelNo = LevelSystemStatics::Career_Level_No;
  if (levelNo >= 1 && levelNo <= 40) {
    size_t series = size_t((levelNo - 1) / 10);
    if (series < SkySeries.size()) RenderSettings::SetSkybox(SkySeries[series]);
  }
  if (CurrentMode() == GameMode::OpenWorld) _isOpenWorld = true;
  isLevelEnd = false;
  if (Settings::GetInt(ProgressKeys::Music) == 0) AudioListener::SetPause(false);
}

void GameSystem::Update() {
  No_of_enemies->text =
      "Enemies: " + std::to_string(Constants::enemiesKilled) + "/" + std::to_string(Constants::totalEnemies);
  _TotalCash = float(Settings::GetInt(ProgressKeys::TotalCash));
  // A level without content was never played: it must not pay or advance.
  GameplayHandler* setup = GameplayHandler::instance.Get();
  bool levelSetUp = setup && setup->IsPlayable();
  if (Constants::totalEnemies == Constants::enemiesKilled && !IsComplete && !isLost && !_isOpenWorld &&
      levelSetUp) {
    LevelComplete();
    IsComplete = true;
  }
}

void GameSystem::EndWithJingle(AudioSource& jingle) {
  gameplaySound->Stop();
  clockTickingSound->Stop();
  heartBeatSound->Stop();
  jingle.Play();
  const AudioClip* clip = LoadAudioClip(jingle.clip);
  StartSequence(PauseAudioAfter(clip ? clip->Length() : 0));
}

Sequence GameSystem::PauseAudioAfter(float seconds) {
  co_await WaitRealtime(seconds);
  AudioListener::SetPause(true);
}

void GameSystem::LevelComplete() {
  EndWithJingle(*completeSound);
  levelFailedScreen->SetActive(false);
  LoadingPanel->SetActive(false);
  levelCompleteScreen->SetActive(true);
  if (GameObject* next = nextButton.Get()) next->SetActive(NextCareerLevel() > 0);
  StopCountdown();

  AdvanceProgress();
  Money::AddToStored(ProgressKeys::TotalCash, kLevelReward);
  // The balance read on the last frame: the panel shows it before this reward.
  TotalCash->text = FloatText(_TotalCash);
  CompleteCash->text = FloatText(_CompleteCash);
  GData::Instance->SavaGameData();
}

LevelContent::Survey GameSystem::Content() const {
  GameplayHandler* setup = GameplayHandler::instance.Get();
  return setup ? setup->Content() : LevelContent::Survey();
}

int GameSystem::NextCareerLevel() const {
  if (CurrentMode() != GameMode::Career) return 0;  // the open world's mission flow moves on itself
  int next = LevelSystemStatics::Career_Level_No + 1;
  return next <= kLastCareerLevel && Content().HasContent(GameMode::Career, next) ? next : 0;
}

// The frontier only rises, one level past the won frontier level, and never past the last level
// that has something to play. The level number stays on the level won, so Restart replays it.
void GameSystem::AdvanceProgress() {
  GData& data = *GData::Instance;
  LevelContent::Survey content = Content();
  if (CurrentMode() == GameMode::Career) {
    int won = LevelSystemStatics::Career_Level_No;
    int next = won + 1;
    if (won == data.Career_Current_Level && next <= data.Career_Level &&
        content.HasContent(GameMode::Career, next))
      data.Career_Current_Level = next;
    return;
  }
  // The open world goes on with the level after the one won, and after its last level with level
  // 1; the frontier rises only past the won frontier level.
  int& openNo = LevelSystemStatics::OpenWorld_Level_No;
  int next = openNo + 1;
  bool nextPlayable = next <= data.OpenWorld_Level && content.HasContent(GameMode::OpenWorld, next);
  if (openNo == data.Open_Current_Level && nextPlayable) data.Open_Current_Level = next;
  openNo = nextPlayable ? next : 1;
}

// An ended level keeps no countdown: left running, it would start the time-up over the level's
// panel (the banner covering its buttons, the failure jingle again).
void GameSystem::StopCountdown() {
  if (GameplayHandler* setup = GameplayHandler::instance.Get())
    if (::GameTimer* timer = setup->LevelTimer()) timer->SetEnabled(false);
}

void GameSystem::FadeScreen() { SceneLookup::Required(UIManager::Instance.Get()).ScreenFader(); }

void GameSystem::Failed() { StartSequence(ShowPanel()); }

Sequence GameSystem::ShowPanel() {
  if (isFailed) co_return;
  isFailed = true;
  LevelFailText->SetActive(true);
  co_await Wait(3.0f);
  LevelFailText->SetActive(false);
  LoadingPanel->SetActive(true);
  co_await Wait(3.0f);
  co_await Wait(1.0f);
  LevelFailed();
}

void GameSystem::LevelFailed() {
  isLost = true;
  EndWithJingle(*failSound);
  LoadingPanel->SetActive(false);
  GameplayHandler::instance->VUICanvas->SetEnabled(false);
  levelFailedScreen->SetActive(true);
  StopCountdown();
  // A second failure finds the hero already gone; the remaining steps still run.
  if (GameObject* hero = SelectedHero()) Destroy(hero);
  isFailed = false;
}

void GameSystem::Describe(ClassInfo<GameSystem>& c) {
  c.Inherit<Behaviour>()
      .Static("Instance", &Instance)
      .Field("pauseScreen", &GameSystem::pauseScreen)
      .Field("levelFailedScreen", &GameSystem::levelFailedScreen)
      .Field("levelCompleteScreen", &GameSystem::levelCompleteScreen)
      .Field("FeedbackPanel", &GameSystem::FeedbackPanel)
      .Field("Thankspanel", &GameSystem::Thankspanel)
      .Field("LoadingPanel", &GameSystem::LoadingPanel)
      .Field("LevelFailText", &GameSystem::LevelFailText)
      .Field("nextButton", &GameSystem::nextButton)
      .Field("completeSound", &GameSystem::completeSound)
      .Field("failSound", &GameSystem::failSound)
      .Field("rewardSound", &GameSystem::rewardSound)
      .Field("hitSound", &GameSystem::hitSound)
      .Field("clockTickingSound", &GameSystem::clockTickingSound)
      .Field("heartBeatSound", &GameSystem::heartBeatSound)
      .Field("buttonClickedSound", &GameSystem::buttonClickedSound)
      .Field("gameplaySound", &GameSystem::gameplaySound)
      .Field("gameplayUI", &GameSystem::gameplayUI)
      .Field("touchControlUI", &GameSystem::touchControlUI)
      .Field("Player", &GameSystem::Player)
      .Field("PlayerHealthBar", &GameSystem::PlayerHealthBar)
      .Field("timeBar", &GameSystem::timeBar)
      .Field("totalTime", &GameSystem::totalTime)
      .Field("remTime", &GameSystem::remTime)
      .Field("totalHealth_player", &GameSystem::totalHealth_player)
      .Field("No_of_enemies", &GameSystem::No_of_enemies)
      .Field("reward", &GameSystem::reward)
      .Field("levelReward", &GameSystem::levelReward)
      .Field("Cracks", &GameSystem::Cracks)
      .Field("Attack", &GameSystem::Attack)
      .Field("SkySeries", &GameSystem::SkySeries)
      .Field("Effect", &GameSystem::Effect)
      .Field("_TotalCash", &GameSystem::_TotalCash)
      .Field("_CompleteCash", &GameSystem::_CompleteCash)
      .Field("TotalCash", &GameSystem::TotalCash)
      .Field("CompleteCash", &GameSystem::CompleteCash)
      .Field("_isOpenWorld", &GameSystem::_isOpenWorld)
      .Field("specialAttackPressed", &GameSystem::specialAttackPressed)
      .Field("isLevelEnd", &GameSystem::isLevelEnd)
      .Field("rewardText", &GameSystem::rewardText)
      .Op("LevelComplete", &GameSystem::LevelComplete)
      .Op("LevelFailed", &GameSystem::LevelFailed)
      .Op("Failed", &GameSystem::Failed)
      .Op("OnPunchPress", &GameSystem::OnPunchPress)
      .Op("OnKickPressed", &GameSystem::OnKickPressed)
      .Op("OnSpecialAttackPressed", &GameSystem::OnSpecialAttackPressed)
      .Op("Paused", &GameSystem::Paused)
      .Op("OnResumePressed", &GameSystem::OnResumePressed)
      .Op("OnRestart", &GameSystem::OnRestart)
      .Op("OnRestartPressed", &GameSystem::OnRestartPressed)
      .Op("GotoHome", &GameSystem::GotoHome)
      .Op("OnMenuPressed", &GameSystem::OnMenuPressed)
      .Op("OnNext", &GameSystem::OnNext)
      .Op("OnNextClick", &GameSystem::OnNextClick)
      .Op("OnNextPressed", &GameSystem::OnNextPressed)
      .Op("UpdateHealthBar", &GameSystem::UpdateHealthBar)
      .Op("UpdateTimerBar", &GameSystem::UpdateTimerBar)
      .Op("UpdateTimerBarHandler", &GameSystem::UpdateTimerBarHandler)
      .Op("UpdateScore", &GameSystem::UpdateScore)
      .Op("PlayerAlive", &GameSystem::PlayerAlive)
      .Op("postScore", &GameSystem::postScore)
      .Op("OnFeedBackClick", &GameSystem::OnFeedBackClick)
      .Op("OnFeedBackClose", &GameSystem::OnFeedBackClose)
      .Op("OnRateUs", &GameSystem::OnRateUs)
      .Op("OnClickOtherGame", &GameSystem::OnClickOtherGame);
}
REGISTER_CLASS(GameSystem);
