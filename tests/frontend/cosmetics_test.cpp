// Cosmetics on a hero model: the stored hat and glasses choice every frame, the skin of the
// store's last displayed entry, and the preview switchers.
#include "frontend/preview_switchers.h"
#include "frontend/skin_controller.h"
#include "frontend/store_system.h"
#include "platform/base/settings.h"
#include "tests/frontend/menu_test_support.h"

namespace {
// A hero wearing the shared headwear template, with a PlayerManager over it and a skin switcher.
const char* kHero = R"({"objects": [
  {"name": "Hero", "components": [
     {"type": "SkinnedMeshRenderer", "mesh": "mesh:capsule", "materials": ["material:frontend/face"]},
     {"type": "SkinController", "Skins": ["material:frontend/skin0", "material:frontend/skin1",
       "material:frontend/skin2", "material:frontend/skin3", "material:frontend/skin4", "material:frontend/skin5"]},
     {"type": "PlayerManager", "RealHat": "Hero/Headwear/OriginalHat",
      "Hat1": "Hero/Headwear/Hat1", "Hat2": "Hero/Headwear/Hat2", "Hat3": "Hero/Headwear/Hat3", "Hat4": "Hero/Headwear/Hat4",
      "Glass1": "Hero/Headwear/Shades1", "Glass2": "Hero/Headwear/Shades2",
      "Glass3": "Hero/Headwear/Shades3", "Glass4": "Hero/Headwear/Shades4"}],
   "children": [{"template": "CosmeticHeadwear0", "name": "Headwear", "position": [0, 1.7, 0]}]}]})";
}  // namespace

// Reads what the hero wears from the active flags of the headwear objects, so a test has to load
// kHero before calling Worn(). The digits follow a fixed order: in "000100000" the fourth is hat
// 3, and in "100000100" the first is the own hat and the seventh is glasses 2.
class Cosmetics : public MenuSceneTest {
 protected:
  // "1" for each shown piece: own hat, hats 1..4, glasses 1..4 ("10000 0000" without the space).
  std::string Worn() {
    std::string out = Find("Hero/Headwear/OriginalHat")->ActiveSelf() ? "1" : "0";
    for (int k = 1; k <= 4; ++k)
      out += Find("Hero/Headwear/Hat" + std::to_string(k))->ActiveSelf() ? '1' : '0';
    for (int k = 1; k <= 4; ++k)
      out += Find("Hero/Headwear/Shades" + std::to_string(k))->ActiveSelf() ? '1' : '0';
    return out;
  }
};

TEST_F(Cosmetics, TheStoredChoiceDressesTheHeroEveryFrame) {
  struct Case {
    const char* name;
    std::vector<std::string> keysAtOne;
    std::string worn;
  };
  // Hats and glasses are chosen independently, and a chosen hat replaces the own hat. With Hat1
  // and Hat4 both at one, only hat 4 shows.
  const Case cases[] = {
      {"fresh install: own hat, no glasses", {}, "100000000"},
      {"hat 3 only", {"Hat3"}, "000100000"},
      {"glasses 2 with the own hat", {"Glass2"}, "100000100"},
      {"hat 1 and glasses 4", {"Hat1", "Glass4"}, "010000001"},
      {"two hat keys: the later wins", {"Hat1", "Hat4"}, "000010000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Settings carry over from one case to the next, so all eight keys go back to 0 first;
    // otherwise hat 3 of the second case would still be chosen in the third. A stored 0 counts as
    // no choice.
    for (int k = 1; k <= 4; ++k) {
      Settings::SetInt("Hat" + std::to_string(k), 0);
      Settings::SetInt("Glass" + std::to_string(k), 0);
    }
    for (const std::string& key : c.keysAtOne) Settings::SetInt(key, 1);
    // Loaded anew for each case, because without a hat choice the hats stay as they are and would
    // show the previous case's result.
    LoadScene(kHero);
    Frames(1);
    EXPECT_EQ(Worn(), c.worn);
  }
}

TEST_F(Cosmetics, TheChosenHatIsRestoredWhateverElseSwitchesIt) {
  Settings::SetInt("Hat3", 1);
  LoadScene(kHero);
  Frames(1);
  // Puts both hats in the wrong state after the choice was already applied once. Only code that
  // applies it again on a later frame, not just at start, can bring hat 3 back.
  Find("Hero/Headwear/OriginalHat")->SetActive(true);
  Find("Hero/Headwear/Hat3")->SetActive(false);
  Frames(1);
  EXPECT_EQ(Worn(), "000100000");
}

TEST_F(Cosmetics, NoHatChoiceLeavesTheDesignedHats) {
  LoadScene(kHero);
  Find("Hero/Headwear/Hat2")->SetActive(true);  // a designer's choice on this model
  // With no hat key set, the own hat and hat 2 both stay on, which gives "101000000": hats are
  // switched only when one is chosen.
  Frames(2);
  EXPECT_EQ(Worn(), "101000000");
}

TEST_F(Cosmetics, SkinFollowsTheStoresLastDisplayedEntry) {
  OpenMenu();
  Menu().OnclickPlay();
  Frames(1);
  // Displays the third entry, which is index 2 counted from zero, and so the third material in the
  // hero's skin list.
  StoreSystem::instance->Bike3();
  // The hero is loaded only after the store's scene has been replaced, so the displayed entry has
  // to outlive the store object for the skin to follow it.
  LoadScene(kHero);  // the menu scene is gone
  Frames(1);
  EXPECT_EQ(Get<SkinController>("Hero")->Index, 2);
  EXPECT_EQ(Get<SkinnedMeshRenderer>("Hero")->materials.at(0).name, "frontend/skin2");
}

TEST_F(Cosmetics, WithoutAStoreInTheRunTheModelKeepsItsMaterial) {
  LoadScene(kHero);
  Frames(1);
  // With no displayed entry to follow, the material from the scene stays rather than falling back
  // to skin 0, and the log says why.
  EXPECT_EQ(Get<SkinnedMeshRenderer>("Hero")->materials.at(0).name, "frontend/face");
  EXPECT_TRUE(Log::CapturedContains("no store has run yet"));
}

TEST_F(Cosmetics, PreviewSwitchersShowOneOfFourOrNone) {
  // Both switchers point at the same four objects, so one string shows the effect of either.
  LoadScene(R"({"objects": [
    {"name": "Preview", "components": [
      {"type": "HatsController", "Hat1": "Preview/A", "Hat2": "Preview/B", "Hat3": "Preview/C", "Hat4": "Preview/D"},
      {"type": "ShadesController", "Shades1": "Preview/A", "Shades2": "Preview/B", "Shades3": "Preview/C",
       "Shades4": "Preview/D"}],
     "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}]}]})");
  auto shown = [&] {
    std::string s;
    for (const char* n : {"Preview/A", "Preview/B", "Preview/C", "Preview/D"})
      s += Find(n)->ActiveSelf() ? '1' : '0';
    return s;
  };
  Get<HatsController>("Preview")->OnClickThree();
  EXPECT_EQ(shown(), "0010");
  // C is still on from the hats switcher. Getting "1000" shows that a click also turns the other
  // three off, whoever turned them on.
  Get<ShadesController>("Preview")->OnClickOne();
  EXPECT_EQ(shown(), "1000");
  // Clears A, which the other switcher had shown: None turns off all four objects, not just its
  // own last pick.
  Get<HatsController>("Preview")->None();
  EXPECT_EQ(shown(), "0000");
}
