// The mission menu's mission buttons and 40-level grid on the real "MainMenu" scene: what opens
// from the stored counters, the current-level mark, a level's choice, and damaged counters.
#include "frontend/level_index.h"
#include "frontend/mission_selection.h"
#include "platform/base/settings.h"
#include "platform/ui.h"
#include "platform/ui_system.h"
#include "progress/constants.h"
#include "tests/frontend/mission_menu_support.h"

class MissionGrid : public MissionMenuTest {
 protected:
  // Stores the counters (a negative value leaves the key absent), opens the menu and walks to the
  // level grid of mission 1, so the mission and level lists start.
  void OpenWith(int missions, int levels) {
    if (missions >= 0) Settings::SetInt("currentMission", missions);
    if (levels >= 0) Settings::SetInt("currentLevel", levels);
    OpenMissionMenu();
    M().MissionSelectionScreen->SetActive(true);
    Frames(1);
    M().OnMissionPressed(1);
    Frames(1);
  }
  MissionSelection& Missions() { return *Get<MissionSelection>("Canvas/MissionSelectionScreen"); }
  LevelIndex& Levels() { return *Get<LevelIndex>("Canvas/LevelSelectionScreen"); }
  // Per button: 'o' usable with its lock hidden, 'x' not usable with its lock shown, '?' mixed.
  static char State(GameObject& button, size_t lockChild) {
    bool usable = button.GetComponent<Button>()->interactable;
    bool locked = button.GetTransform().GetChild(lockChild)->GetGameObject().ActiveSelf();
    return usable && !locked ? 'o' : !usable && locked ? 'x' : '?';
  }
  std::string MissionStates() {
    std::string out;
    for (const Ref<GameObject>& b : Missions().levelsContent) out += State(*b, 0);
    return out;
  }
  std::string LevelStates() {
    std::string out;
    for (const Ref<GameObject>& b : Levels().levels) out += State(*b, 1);
    return out;
  }
  // Indexes of the level buttons that show the current-level mark.
  std::vector<int> Marked() {
    std::vector<int> out;
    for (size_t i = 0; i < Levels().levels.size(); ++i)
      if (Levels().levels[i]->GetTransform().GetChild(0)->GetGameObject().ActiveSelf()) out.push_back(int(i));
    return out;
  }
  static std::string Open(int open, int total) {
    return std::string(open, 'o') + std::string(total - open, 'x');
  }
};

TEST_F(MissionGrid, CountersOpenTheFirstButtonsAndMarkTheLastOpenLevel) {
  struct Case {
    int missions, levels;  // stored; -1: absent
    int missionsOpen, levelsOpen;
  };
  const Case cases[] = {{-1, -1, 1, 1}, {2, 15, 2, 15}, {4, 40, 4, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.missions << " missions, " << c.levels << " levels");
    Restart();
    OpenWith(c.missions, c.levels);
    ASSERT_EQ(Levels().levels.size(), 40u);
    EXPECT_EQ(MissionStates(), Open(c.missionsOpen, 4));
    EXPECT_EQ(LevelStates(), Open(c.levelsOpen, 40));
    EXPECT_EQ(Marked(), std::vector<int>{c.levelsOpen - 1});
  }
}

TEST_F(MissionGrid, ALevelButtonRecordsItsNumberWithinTheMissionAndLoadsTheLoadingScene) {
  OpenWith(2, 15);
  M().OnBackBtnPressed("LevelSelection");
  M().OnMissionPressed(2);
  Frames(1);
  // Mission 2's fifth button is entry (2 - 1) * 10 + (5 - 1) = 14 of the grid: open and current.
  GameObject& button = *Levels().levels[14];
  EXPECT_EQ(button.GetTransform().Parent()->Parent()->GetGameObject().Name(), "Mission2");
  ASSERT_EQ(Rt().GetSystem<UiSystem>()->Click(button).Error(), "");
  EXPECT_EQ(Constants::selectedLevel, 5);
  EXPECT_EQ(Constants::selectedMission, 2);
  Frames(1);
  EXPECT_EQ(Rt().ActiveScene()->Name(), "LoadingScene");
}

TEST_F(MissionGrid, CountersBeyondTheListsAreLimitedToThemWithOneErrorLine) {
  struct Case {
    int missions, levels;
    const char* missionStates;
    int levelsOpen;
  };
  // Written straight into the store (the accessors refuse such values).
  const Case cases[] = {{9, 99, "oooo", 40}, {0, 0, "xxxx", 0}, {-3, -3, "xxxx", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.missions << " missions, " << c.levels << " levels");
    Restart();
    Log::ClearCaptured();
    Settings::SetInt("currentMission", c.missions);
    Settings::SetInt("currentLevel", c.levels);
    OpenWith(-1, -1);
    EXPECT_EQ(MissionStates(), c.missionStates);
    EXPECT_EQ(LevelStates(), Open(c.levelsOpen, 40));
    EXPECT_EQ(Marked(), c.levelsOpen ? std::vector<int>{39} : std::vector<int>{});
    EXPECT_EQ(Log::CapturedContains("stored mission count"), c.missions != 0);
  }
}
