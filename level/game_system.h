// GameSystem: the level controller. Runs one level of the gameplay scene from its first frame to
// its end: the enemies counter, the career win rule, the cash reward, the series' progress and the
// save file, the pause, level-complete and level-failed panels and their buttons, the combat
// buttons, the health and timer bars, and the leaderboard report.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "combat/health_reports.h"
#include "combat/level_flow.h"
#include "combat/special_attack_state.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/per_run.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "progress/level_content.h"

class GameSystem : public Behaviour, public HealthReports, public SpecialAttackState, public LevelFlow {
 public:
  // The controller of the current gameplay scene; taken at creation when empty or destroyed.
  static inline SingletonSlot<GameSystem> Instance;

  // --- panels ---
  Ref<GameObject> pauseScreen;
  Ref<GameObject> levelFailedScreen;
  Ref<GameObject> levelCompleteScreen;
  Ref<GameObject> FeedbackPanel;
  Ref<GameObject> Thankspanel;
  Ref<GameObject> LoadingPanel;   // shown during transitions; other parts show it too
  Ref<GameObject> LevelFailText;  // banner at the start of the time-up sequence
  Ref<GameObject> nextButton;     // Next on the level-complete panel; shown when a next level has content

  // --- sounds ---
  Ref<AudioSource> completeSound;  // the win jingle
  Ref<AudioSource> failSound;      // the lose jingle
  Ref<AudioSource> rewardSound;
  Ref<AudioSource> hitSound;
  Ref<AudioSource> clockTickingSound;  // played by the level timer in the last ten seconds
  Ref<AudioSource> heartBeatSound;     // low health
  Ref<AudioSource> buttonClickedSound;
  Ref<AudioSource> gameplaySound;  // background loop

  // --- on-screen controls, hidden when the hero dies ---
  Ref<GameObject> gameplayUI;
  Ref<GameObject> touchControlUI;

  Ref<GameObject> Player;  // the chosen hero, taken at start

  // --- bars and texts ---
  Ref<Image> PlayerHealthBar;
  Ref<Image> timeBar;
  float totalTime = 100;           // seconds a full timer bar stands for, > 0
  float remTime = 0;               // seconds left on the timer bar
  float totalHealth_player = 170;  // health a full health bar stands for, > 0
  Ref<Text> No_of_enemies;         // "Enemies: killed/total"
  int reward = 0;                  // points gathered in this level (kills, level bonus)
  int levelReward = 0;             // bonus for finishing the level

  // --- special attack ---
  Ref<GameObject> Cracks;                // ground crack placed under the hero
  bool Attack = false;                   // a special attack has struck
  std::vector<MaterialAsset> SkySeries;  // skies of career levels 1-10, 11-20, 21-30, 31-40
  Ref<ParticleEffect> Effect;            // burst: copied at the hero, then played itself

  // --- level-complete panel ---
  float _TotalCash = 0;        // "TotalCash" as read on the last frame
  float _CompleteCash = 1000;  // reward figure shown on the panel
  Ref<Text> TotalCash;
  Ref<Text> CompleteCash;

  bool _isOpenWorld = false;          // the level belongs to the open-world series
  bool specialAttackPressed = false;  // cleared by the special-attack cool-down display
  bool& SpecialAttackPressed() override { return specialAttackPressed; }
  bool isLevelEnd = false;  // the level has ended (set by the set-up's End and by the hero's death)
  Ref<Text> rewardText;     // in-level wallet figure

  void OnCreate() override;
  void Start() override;
  void Update() override;

  // --- level end ---
  void LevelComplete();
  void LevelFailed();
  void Failed();         // starts the time-up sequence
  Sequence ShowPanel();  // the time-up sequence, for the caller to start

  // --- combat buttons ---
  void OnPunchPress();
  void OnKickPressed();
  void OnSpecialAttackPressed();

  // --- panel buttons (each waits 3 s behind the loading panel where the name says so) ---
  void Paused();
  void OnResumePressed();
  void OnRestart();
  void OnRestartPressed();
  void GotoHome();
  void OnMenuPressed();
  void OnNext();
  void OnNextClick();
  // The level after the one won when it has content (the frontier never lowers), else the menu.
  void OnNextPressed();

  // --- bars ---
  // Health bar fill = currentHealth / totalHealth_player; the hit sound; the heartbeat below 30.
  void UpdateHealthBar(float currentHealth);
  void UpdateTimerBar(float time);  // fill = time / totalTime
  void UpdateTimerBarHandler();     // starts the one-second timer-bar sequence
  void UpdateScore();

  // --- what the fighters' health reports (HealthReports) ---
  void HeroHealthChanged(float power) override;     // UpdateHealthBar
  void EnemyRewardEarned(int amount) override;      // adds to reward
  void RewardBalanceChanged(int balance) override;  // rewardText shows the stored balance
  void HeroDown() override;                         // hides the on-screen controls; isLevelEnd
  void HeroDeathOver() override;                    // LevelFailed

  // --- what mission points and pursuers ask of the level (LevelFlow) ---
  void CompleteLevel() override { LevelComplete(); }
  void FadeScreen() override;  // the scene's fader
  void ShowLoadingPanel() override { LoadingPanel->SetActive(true); }

  void PlayerAlive();         // revives the hero: kit health 100, not dead, no notification
  void postScore(int score);  // leaderboard report (the "leaderboardId" setting) when signed in
  void OnFeedBackClick();
  void OnFeedBackClose();
  void OnRateUs();          // the game's store page (the "gameStorePage" setting)
  void OnClickOtherGame();  // another game's store page (the "otherGamePage" setting)

  static void Describe(ClassInfo<GameSystem>& c);

 private:
  // The hero picked by "SelectedPlayer" from the set-up's list; nullptr when absent or destroyed.
  GameObject* SelectedHero() const;
  void AdvanceProgress();
  void StopCountdown();
  // Stops the level's loops, plays `jingle` and pauses all audio once it has played (in real
  // time, so a paused or slowed game still hears it out).
  void EndWithJingle(AudioSource& jingle);
  Sequence PauseAudioAfter(float seconds);
  LevelContent::Survey Content() const;  // of the set-up's level lists
  // The career level Next plays: the one after the level won, when it has content; 0 when none.
  int NextCareerLevel() const;
  Sequence SpecialAttack();
  Sequence TimerBar();

  Ref<Animation> anim;
  bool isFailed = false;                   // a time-up sequence is running
  bool IsComplete = false;                 // the per-frame win rule has fired
  bool isLost = false;                     // the level has failed: kills that count after it win nothing
  std::function<void(bool)> scorePosted_;  // made once, reused by every report
};
