// Every screen of the front end, and the level's panels, on the landscape screens the game runs
// on: each shown widget lies inside the screen, and each text fits its rectangle at the size the
// window draws it.
#include <functional>
#include <sstream>

#include "common/text_anim.h"
#include "frontend/level_system.h"
#include "frontend/menu_system.h"
#include "frontend/store_manager.h"
#include "frontend/store_system.h"
#include "platform/kits/minimap.h"
#include "platform/ui.h"
#include "platform/ui_system.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/text_metrics.h"

namespace {
// Opens each view of the game at several screen sizes and compares the rectangles that the UI
// system draws with the screen, and the measured text with its rectangle. Views() pairs a scene
// with the action that brings a view up, and Faults() turns whatever does not fit into text, so an
// empty string is a pass and a failure lists every fault at once. The size is set before the scene
// loads, and the view opens only after a first frame. The hand-drawn minimap gets its own test
// against the HUD widgets.
struct ScreenSize {
  int width, height;
};
// The shapes run from 4:3 (1024x768) through 5:3, 16:9 and 20:9 to 21:9 (2520x1080), so both a
// narrow and a very wide layout are tried.
const ScreenSize kScreens[] = {{1024, 768}, {800, 480}, {1280, 720}, {2400, 1080}, {2520, 1080}};

// One entry of the view table. An entry that leaves out onlyUnder gets null, and then every drawn
// widget of the scene is checked.
struct View {
  const char* name;
  const char* scene;
  std::function<void(Runtime&)> open;  // brings the view up once the scene has run a frame
  const char* onlyUnder = nullptr;     // checks only the widgets below this object
};

// The path must name an object of the active scene that has a Button, since both lookups are
// dereferenced at once.
Button& ButtonAt(Runtime& rt, const char* path) {
  return *rt.ActiveScene()->FindPath(path)->GetComponent<Button>();
}
void Press(Runtime& rt, const char* path) { ButtonAt(rt, path).Press(); }

const std::vector<View>& Views() {
  // Built once and shared by all sizes. The actions look up the scene and the MenuSystem,
  // StoreSystem and similar instances when they run, so they reach the scene that was just loaded
  // and not an earlier one.
  static const std::vector<View> views = {
      {"boot bar", "Boot", [](Runtime&) {}},
      {"loading scene", "LoadingScene", [](Runtime&) {}},
      {"mission menu", "MainMenu", [](Runtime&) {}},
      {"boot privacy", "Boot",
       [](Runtime& rt) { rt.ActiveScene()->FindPath("Canvas/PrivacyPanel")->SetActive(true); }},
      {"main menu", "MenuScene", [](Runtime&) {}},
      {"settings", "MenuScene", [](Runtime& rt) { Press(rt, "Canvas/MenuPanel/Settings"); }},
      {"feedback", "MenuScene", [](Runtime& rt) { Press(rt, "Canvas/MenuPanel/Feedback"); }},
      {"privacy", "MenuScene", [](Runtime& rt) { Press(rt, "Canvas/MenuPanel/Privacy"); }},
      {"quit", "MenuScene", [](Runtime&) { MenuSystem::instance->forQuit(); }},
      {"loading", "MenuScene",
       [](Runtime&) { MenuSystem::instance->PanelActivity(false, false, false, false, true, false); }},
      {"daily reward taken", "MenuScene", [](Runtime& rt) { Press(rt, "Canvas/MenuPanel/DailyReward"); }},
      {"modes", "MenuScene", [](Runtime&) { MenuSystem::instance->ShowLevelSelection(); }},
      {"career", "MenuScene",
       [](Runtime& rt) {
         // The mode choice has to be showing first, as the Career button sits inside the level
         // selection panel.
         MenuSystem::instance->ShowLevelSelection();
         Press(rt, "Canvas/LevelSelectionPanel/Modes/Career");
       }},
      {"mode 2", "MenuScene",
       [](Runtime&) {
         MenuSystem::instance->ShowLevelSelection();
         LevelSystem::instance->OnClickMode2();
       }},
      {"store", "MenuScene", [](Runtime& rt) { Press(rt, "Canvas/MenuPanel/Play"); }},
      {"store, a locked hero", "MenuScene",
       [](Runtime& rt) {
         Press(rt, "Canvas/MenuPanel/Play");
         StoreSystem::instance->Bike6();
       }},
      {"store, short of cash", "MenuScene",
       [](Runtime& rt) {
         Press(rt, "Canvas/MenuPanel/Play");
         StoreSystem::instance->Bike6();
         // Shown directly rather than through a purchase, so the layout check depends on neither
         // the stored cash nor a price.
         StoreSystem::instance->notEnoughCash->SetActive(true);
       }},
      {"hats", "MenuScene",
       [](Runtime& rt) {
         Press(rt, "Canvas/MenuPanel/Play");
         MenuSystem::instance->OnHatsClick();
       }},
      {"glasses", "MenuScene",
       [](Runtime& rt) {
         Press(rt, "Canvas/MenuPanel/Play");
         MenuSystem::instance->OnShadesClick();
       }},
      {"a store message", "MenuScene",
       [](Runtime&) { StoreManager::instance->ShowDialogue("Not Enough Coins!"); }},
      {"the level's screen", "Gameplay", [](Runtime&) {}, "GameScreen"},
      {"the touch controls", "Gameplay", [](Runtime&) {}, "TouchControls"},
      {"pause", "Gameplay",
       [](Runtime& rt) { rt.ActiveScene()->FindPath("Panels/PauseScreen")->SetActive(true); }, "Panels"},
      {"level complete", "Gameplay",
       [](Runtime& rt) { rt.ActiveScene()->FindPath("Panels/LevelCompleteScreen")->SetActive(true); },
       "Panels"},
      {"level failed", "Gameplay",
       [](Runtime& rt) { rt.ActiveScene()->FindPath("Panels/LevelFailedScreen")->SetActive(true); },
       "Panels"},
      {"time up", "Gameplay",
       [](Runtime& rt) { rt.ActiveScene()->FindPath("Panels/LevelFailText")->SetActive(true); }, "Panels"},
  };
  return views;
}

bool Inside(const ScreenRect& r, int width, int height) {
  // Half a pixel of tolerance on each edge absorbs fractions from scaling: on a 1280 wide screen a
  // right edge at 1280.5 passes and one at 1281 does not.
  const float slack = 0.5f;
  return r.x >= -slack && r.y >= -slack && r.x + r.width <= width + slack && r.y + r.height <= height + slack;
}

// Formats a rectangle for failure messages as position, then size, for example "(0, 10) 200 x 50".
std::string Describe(const ScreenRect& r) {
  std::ostringstream out;
  out << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
  return out.str();
}

// What does not fit on this screen, one line per fault.
std::string Faults(Runtime& rt, const View& view, int width, int height) {
  // Texts that a TextAnim moves in and out of the screen are measured only for their width.
  std::vector<const GameObject*> moving;
  for (TextAnim* anim : rt.FindObjectsOfType<TextAnim>(true))
    if (anim->MyText) moving.push_back(anim->MyText.Get());
  // A null root turns the filter below off; otherwise only widgets beneath that object are
  // measured.
  GameObject* root = view.onlyUnder ? rt.ActiveScene()->FindPath(view.onlyUnder) : nullptr;
  std::string faults;
  for (const WidgetDraw& w : rt.GetSystem<UiSystem>()->Widgets()) {
    const GameObject& object = w.graphic->GetGameObject();
    if (root && !object.GetTransform().IsChildOf(&root->GetTransform())) continue;
    bool isMoving = std::find(moving.begin(), moving.end(), &object) != moving.end();
    // Being moved by a TextAnim excuses a text from this bounds check only; its line widths and
    // total height are still checked below.
    if (!isMoving && !Inside(w.rect, width, height))
      faults += object.Path() + " reaches outside the screen: " + Describe(w.rect) + "\n";
    const auto* text = dynamic_cast<const Text*>(w.graphic);
    // Images and other graphics are done after the bounds check, and an empty text has nothing to
    // measure.
    if (!text || text->text.empty()) continue;
    // Converts the font size to screen pixels, the unit of the rectangle: size 30 at scale 1.5 is
    // measured as 45.
    float size = float(text->fontSize) * w.scale;
    int lines = 0;
    std::istringstream in(text->text);
    // Only explicit line breaks split the text, so each line must fit the width without wrapping.
    // A break at the very end adds no line.
    for (std::string line; std::getline(in, line);) {
      ++lines;
      float needed = TextMetrics::LineWidth(line, size, text->bold);
      // One pixel of excess is tolerated: in a 200 px rectangle a line of 201 passes and one of
      // 201.5 is reported.
      if (needed > w.rect.width + 1)
        faults += object.Path() + ": \"" + line + "\" needs " + std::to_string(int(needed)) + " px of " +
                  std::to_string(int(w.rect.width)) + "\n";
    }
    // Each line counts as one font size with no extra spacing: three lines at 20 px need 60 and
    // pass in a rectangle 59 px high or more.
    if (float(lines) * size > w.rect.height + 1)
      faults += object.Path() + ": " + std::to_string(lines) + " lines need " +
                std::to_string(int(lines * size)) + " px of " + std::to_string(int(w.rect.height)) + "\n";
  }
  return faults;
}
}  // namespace

class ScreenLayout : public RuntimeTest {};

TEST_F(ScreenLayout, EveryScreenFitsEveryLandscapeScreen) {
  // The text widths are measured with these fonts, so without them the whole test is skipped,
  // bounds checks included. The minimap test measures no text and runs regardless.
  if (!TextMetrics::Available()) GTEST_SKIP() << "the DejaVu fonts are not installed";
  for (const ScreenSize& screen : kScreens) {
    for (const View& view : Views()) {
      SCOPED_TRACE(std::string(view.name) + " at " + std::to_string(screen.width) + "x" +
                   std::to_string(screen.height));
      Screen::SetSize(screen.width, screen.height);
      // The scene is loaded afresh for each view, so a panel opened for the previous one cannot
      // add its widgets here. A failed load ends the whole test, not just this view.
      ASSERT_EQ(Rt().LoadSceneNow(view.scene).Error(), "");
      Frames(1);
      view.open(Rt());
      RunFor(8);  // panels that pop in and wobble come to rest, the level's objective is typed
      EXPECT_EQ(Faults(Rt(), view, screen.width, screen.height), "");
    }
  }
}

// The minimap is drawn by hand rather than as a widget, so it is measured on its own: inside the
// screen and clear of every HUD widget on the level's screen and touch controls.
TEST_F(ScreenLayout, TheMinimapClearsEveryHudWidgetOnEveryScreen) {
  for (const ScreenSize& screen : kScreens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    Screen::SetSize(screen.width, screen.height);
    ASSERT_EQ(Rt().LoadSceneNow("Gameplay").Error(), "");
    RunFor(1);
    auto* map = Rt().ActiveScene()->FindPath("GameScreen/GameplayUI/Minimap")->GetComponent<Minimap>();
    ScreenRect area = map->ScreenArea();
    EXPECT_TRUE(Inside(area, screen.width, screen.height)) << Describe(area);
    EXPECT_GE(area.width, 90) << "still readable";
    // Only widgets under these two roots count against the map; one that belongs to another root,
    // such as "Panels", may overlap it.
    std::vector<const Transform*> hud;
    for (const char* root : {"GameScreen", "TouchControls"})
      hud.push_back(&Rt().ActiveScene()->FindPath(root)->GetTransform());
    for (const WidgetDraw& w : Rt().GetSystem<UiSystem>()->Widgets()) {
      const GameObject& object = w.graphic->GetGameObject();
      bool onHud = std::any_of(hud.begin(), hud.end(),
                               [&](const Transform* root) { return object.GetTransform().IsChildOf(root); });
      // Two rectangles overlap when each starts before the other ends on both axes. The
      // comparisons are strict, so a widget starting at x = 100 beside a map that ends at 100 only
      // touches it and passes.
      bool overlaps = w.rect.x < area.x + area.width && area.x < w.rect.x + w.rect.width &&
                      w.rect.y < area.y + area.height && area.y < w.rect.y + w.rect.height;
      EXPECT_FALSE(onHud && overlaps)
          << object.Path() << " " << Describe(w.rect) << " under the map " << Describe(area);
    }
  }
}
