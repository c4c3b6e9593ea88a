// The level's on-screen buttons as a thumb meets them: the buttons that can be up at the same time
// never cover one another, on a 16:9 screen and on the taller phones, each action wears an icon of
// its own, the minimap keeps out from over the panels, the panels keep their buttons on a card, and
// the level's texts keep off the hero and under the panels that stop play.
#include <set>
#include <sstream>

#include "platform/rendering.h"
#include "platform/ui.h"
#include "tests/level/gameplay_fixture.h"
#include "tests/support/text_metrics.h"

namespace {
struct ScreenSize {
  int width, height;
};
const ScreenSize kScreens[] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {2400, 1080}, {2520, 1080}};

constexpr const char* kUi = "GameScreen/GameplayUI/";
// Sets of buttons that can show together. Lift and Throw take turns in one place (the throw
// follows the lift under the same thumb), as the monster and hero switches do.
const std::vector<std::vector<std::string>> kTogether = {
    {"GameScreen/GameplayUI/PauseButton", "GameScreen/GameplayUI/Transform1",
     "GameScreen/GameplayUI/PunchButton", "GameScreen/GameplayUI/ShootButton",
     "GameScreen/GameplayUI/LiftButton", "GameScreen/GameplayUI/KickButton",
     "GameScreen/GameplayUI/SpecialButton", "TouchControls/Controls/JumpButton", "TouchControls/CarEnter"},
    {"GameScreen/GameplayUI/PauseButton", "GameScreen/GameplayUI/Transform2",
     "GameScreen/GameplayUI/PunchButton", "GameScreen/GameplayUI/ShootButton",
     "GameScreen/GameplayUI/ThrowButton", "GameScreen/GameplayUI/KickButton",
     "GameScreen/GameplayUI/SpecialButton", "TouchControls/Controls/JumpButton", "TouchControls/CarEnter"},
    {"GameScreen/GameplayUI/PauseButton", "TouchControls/CarControls/Left", "TouchControls/CarControls/Right",
     "TouchControls/CarControls/Throttle", "TouchControls/CarControls/Brake",
     "TouchControls/CarControls/Handbrake", "TouchControls/CarExit"},
};

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}  // namespace

class HudButtons : public GameplayScene {
 protected:
  ScreenRect Rect(const std::string& path) { return Get<RectTransform>(path)->ScreenRectangle(); }
};

TEST_F(HudButtons, ButtonsShownTogetherNeverCoverOneAnother) {
  for (const ScreenSize& screen : kScreens) {
    Screen::SetSize(screen.width, screen.height);
    Restart();
    Load(1);
    Frames(1);
    for (const auto& group : kTogether) {
      for (const std::string& path : group) Find(path)->SetActive(true);
      std::ostringstream faults;
      for (size_t i = 0; i < group.size(); ++i) {
        for (size_t j = i + 1; j < group.size(); ++j)
          if (Overlap(Rect(group[i]), Rect(group[j]))) faults << group[i] << " covers " << group[j] << "\n";
        ScreenRect r = Rect(group[i]);
        if (r.x < 0 || r.y < 0 || r.x + r.width > screen.width || r.y + r.height > screen.height)
          faults << group[i] << " leaves the screen\n";
      }
      EXPECT_EQ(faults.str(), "") << screen.width << "x" << screen.height;
    }
  }
}

// The kill counter at its widest, two digits on both sides, is drawn whole beside the skull and
// on its badge: the text's rectangle holds the line and keeps clear of the icon, and the minimap
// beside the badge leaves it uncovered.
TEST_F(HudButtons, TheWidestEnemyCounterFitsBesideItsSkull) {
  if (!TextMetrics::Available()) GTEST_SKIP() << "the DejaVu fonts are not installed";
  const std::string text = std::string(kUi) + "EnemiesText";
  for (const ScreenSize& screen : kScreens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    Screen::SetSize(screen.width, screen.height);
    Restart();
    Load(10);
    Frames(2);
    Text* counter = Get<Text>(text);
    counter->text = "Enemies: 99/99";
    ScreenRect line = Rect(text), icon = Rect(std::string(kUi) + "EnemiesIcon");
    ScreenRect badge = Rect(std::string(kUi) + "EnemiesBadge");
    float scale = line.width / Get<RectTransform>(text)->sizeDelta.x;
    EXPECT_LE(TextMetrics::LineWidth(counter->text, float(counter->fontSize) * scale, counter->bold),
              line.width);
    EXPECT_FALSE(Overlap(line, icon)) << "the count runs into the skull";
    EXPECT_GE(line.x, badge.x);
    EXPECT_LE(line.x + line.width, badge.x + badge.width) << "the count runs off its badge";
    for (const GuiDraw& map : Gui::Draws()) {  // GUI rectangles count y from the top
      ScreenRect drawn{map.rect.x, float(screen.height) - map.rect.y - map.rect.height, map.rect.width,
                       map.rect.height};
      EXPECT_FALSE(Overlap(badge, drawn)) << "the minimap covers the counter";
    }
  }
}

// The objective is typed over the level as it opens, and "Reach the safe place!" shows once the
// enemies are down: above the hero's head, not across it, and clear of the minimap beside it,
// whichever career level and screen.
TEST_F(HudButtons, LevelTextsShowAboveTheHeroAndClearOfTheMinimap) {
  for (const ScreenSize& screen : {kScreens[0], kScreens[std::size(kScreens) - 1]}) {
    for (int level : {1, 9}) {
      SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + ", level " +
                   std::to_string(level));
      Screen::SetSize(screen.width, screen.height);
      Restart();
      Load(level);
      Frames(10);  // the camera has settled behind the hero
      ASSERT_TRUE(Shown("Panels/ObjectivePanel"));
      Find("Panels/HomeTextPanel")->SetActive(true);
      Vec3 head =
          Camera::Main()->WorldToScreenPoint(Find("Hero0")->GetTransform().Position() + Vec3{0, 1.8f, 0});
      ASSERT_FALSE(Gui::Draws().empty());
      for (const char* text : {"Panels/ObjectivePanel/ObjectiveText", "Panels/HomeTextPanel/HomeText"}) {
        ScreenRect line = Rect(text);
        EXPECT_GT(line.y, head.y) << text << " runs across the hero";
        for (const GuiDraw& map : Gui::Draws()) {  // GUI rectangles count y from the top
          ScreenRect drawn{map.rect.x, float(screen.height) - map.rect.y - map.rect.height, map.rect.width,
                           map.rect.height};
          EXPECT_FALSE(Overlap(line, drawn)) << text << " runs under the minimap";
        }
      }
    }
  }
}

// Widgets draw in the order of the tree: the pause, result and loading panels come after the
// objective's, so that pausing while it is typed shows the pause card whole and undimmed.
TEST_F(HudButtons, ThePanelsThatStopPlayCoverTheObjective) {
  Load(1);
  Frames(1);
  int objective = Find("Panels/ObjectivePanel")->GetTransform().SiblingIndex();
  for (const char* panel : {"Panels/PauseScreen", "Panels/LevelCompleteScreen", "Panels/LevelFailedScreen",
                            "Panels/LoadingPanel", "Panels/Fader"})
    EXPECT_GT(Find(panel)->GetTransform().SiblingIndex(), objective) << panel;
}

TEST_F(HudButtons, EachActionWearsItsOwnIcon) {
  Load(1);
  Frames(1);
  std::set<std::string> seen;
  for (const char* button : {"PunchButton", "KickButton", "SpecialButton", "ShootButton", "LiftButton",
                             "ThrowButton", "Transform1", "Transform2", "PauseButton"}) {
    std::string icon = Get<Image>(std::string(kUi) + button + "/Icon")->SpriteName();
    EXPECT_TRUE(seen.insert(icon).second) << button << " reuses " << icon;
  }
  EXPECT_TRUE(seen.insert(Get<Image>("TouchControls/Controls/JumpButton/Icon")->SpriteName()).second);
  EXPECT_TRUE(seen.insert(Get<Image>("TouchControls/CarEnter/Icon")->SpriteName()).second)
      << "the car's own icon belongs to getting in";
}

// The minimap is drawn after every widget: over a panel it would show through the pause, the
// results and the loading screens, so it stands down while one is up.
TEST_F(HudButtons, TheMinimapStandsDownWhileAPanelCoversTheHud) {
  Load(1);
  Frames(2);
  EXPECT_FALSE(Gui::Draws().empty()) << "the map draws over the level";
  for (const char* panel : {"Panels/PauseScreen", "Panels/LevelCompleteScreen", "Panels/LoadingPanel"}) {
    Find(panel)->SetActive(true);
    Frames(1);
    EXPECT_TRUE(Gui::Draws().empty()) << panel;
    Find(panel)->SetActive(false);
  }
  Frames(1);
  EXPECT_FALSE(Gui::Draws().empty()) << "back once the panel has gone";
}

// The pause, result and feedback panels stand on a card of their own: each button wears a button
// face, lies whole on the card and covers no other, on every screen, so none sits over the dimmed
// touch controls around it.
TEST_F(HudButtons, PanelButtonsStandOnTheirCard) {
  auto inside = [](const ScreenRect& r, const ScreenRect& card) {
    return r.x >= card.x && r.y >= card.y && r.x + r.width <= card.x + card.width &&
           r.y + r.height <= card.y + card.height;
  };
  for (const ScreenSize& screen : kScreens) {
    Screen::SetSize(screen.width, screen.height);
    Restart();
    Load(1);
    Frames(1);
    for (const char* panel : {"Panels/PauseScreen", "Panels/LevelCompleteScreen", "Panels/LevelFailedScreen",
                              "Panels/FeedbackPanel", "Panels/ThanksPanel"}) {
      SCOPED_TRACE(std::string(panel) + " at " + std::to_string(screen.width) + "x" +
                   std::to_string(screen.height));
      Find(panel)->SetActive(true);
      ASSERT_NE(Find(std::string(panel) + "/Box"), nullptr) << "the panel has no card";
      ScreenRect card = Rect(std::string(panel) + "/Box");
      std::vector<std::pair<std::string, ScreenRect>> buttons;
      for (Transform* child : Find(panel)->GetTransform().Children()) {
        GameObject& object = child->GetGameObject();
        if (!object.GetComponent<Button>()) continue;
        std::string path = std::string(panel) + "/" + object.Name();
        EXPECT_NE(Get<Image>(path)->SpriteName(), "") << path << " is a bare rectangle";
        EXPECT_TRUE(inside(Rect(path), card)) << path << " leaves its card";
        for (const auto& [other, rect] : buttons)
          EXPECT_FALSE(Overlap(Rect(path), rect)) << path << " covers " << other;
        buttons.emplace_back(path, Rect(path));
      }
      EXPECT_GE(buttons.size(), 1u);
      EXPECT_TRUE(card.x >= 0 && card.y >= 0 && card.x + card.width <= screen.width &&
                  card.y + card.height <= screen.height)
          << "the card leaves the screen";
      Find(panel)->SetActive(false);
    }
  }
}
