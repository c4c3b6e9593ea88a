// The character store on the real menu scene: ownership, buying, browsing, hats and glasses, and
// leaving for the level selection.
#include "frontend/store_system.h"

#include "platform/base/settings.h"
#include "tests/frontend/menu_test_support.h"

// Browses, buys and dresses characters in the real menu scene, and checks the models on display
// together with the keys in Settings. OpenStore has to come first, since the store exists only
// once its stage is active and has run a frame. Bike1 to Bike6 pick entries 0 to 5 directly, while
// NextCar and PrevCar step from a position of their own. The entry on display goes into
// "SelectedPlayer" even when locked, and ownership is kept apart in the "PurchasedCar" keys. The
// last test follows both through a relaunch into a level.
class CharacterStore : public MenuSceneTest {
 protected:
  // Opens the menu and the store (the stage starts with its first frame).
  void OpenStore() {
    OpenMenu();
    Menu().OnclickPlay();
    Frames(1);
    ASSERT_TRUE(StoreSystem::instance);
  }
  StoreSystem& Store() { return *StoreSystem::instance; }
  Cars& Entry(int i) { return Store().myCars.at(size_t(i)); }
  int Shown() {  // the one entry whose model is active, -1 if not exactly one
    int shown = -1;
    for (int i = 0; i < int(Store().myCars.size()); ++i) {
      if (!Entry(i).Car->GetGameObject().ActiveSelf()) continue;
      // A second active model makes the result -1, so the checks on Shown also prove that the
      // previous model was hidden.
      if (shown != -1) return -1;
      shown = i;
    }
    return shown;
  }
};

TEST_F(CharacterStore, FirstStartOwnsEntryZeroWhichShowsReady) {
  OpenStore();
  EXPECT_EQ(Store().myCars.size(), 6u);
  EXPECT_EQ(Settings::GetInt("PurchasedCar0"), 1);
  Frames(1);  // the store's display trails the store by a frame
  EXPECT_EQ(Store().TotalCash->text, "100") << "the store list created the starting cash";
  Store().Bike1();
  EXPECT_EQ(Store().CarPrice->text, "Ready");
  EXPECT_TRUE(Store().select->interactable);
  EXPECT_FALSE(Store().buy->GetGameObject().ActiveSelf());
  EXPECT_FALSE(Entry(0).Lock->ActiveSelf());
  EXPECT_EQ(Settings::GetInt("UnlockCar"), 1);
}

TEST_F(CharacterStore, BrowsingALockedEntryStillSelectsItForGameplay) {
  OpenStore();
  Store().Bike3();
  EXPECT_EQ(Shown(), 2);
  EXPECT_EQ(Settings::GetInt("SelectedPlayer", -1), 2);
  EXPECT_EQ(Store().CarPrice->text, std::to_string(Entry(2).carPrice));
  // A locked entry swaps the controls: select is disabled and buy is visible, the reverse of an
  // owned one.
  EXPECT_FALSE(Store().select->interactable);
  EXPECT_TRUE(Store().buy->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Entry(2).Lock->ActiveSelf());
  EXPECT_TRUE(Entry(2).CarProperties->ActiveSelf());
  EXPECT_FALSE(Entry(0).CarProperties->ActiveSelf());
}

TEST_F(CharacterStore, BuyingWithCashEqualToThePriceLeavesZero) {
  OpenStore();
  Store().Bike2();
  int price = Entry(1).carPrice;
  ASSERT_GT(price, 0);
  // The cash is set after the store has opened, so the purchase must work from the stored amount
  // and not from one read at start.
  Settings::SetInt("TotalCash", price);
  Store().PurchaseCar();
  EXPECT_EQ(Settings::GetInt("TotalCash", -1), 0);
  EXPECT_EQ(Settings::GetInt("PurchasedCar1"), 1);
  EXPECT_TRUE(Entry(1).isPurchased);
  EXPECT_EQ(Store().CarPrice->text, "Ready");
  // No frame runs after the purchase, so PurchaseCar itself has to refresh the texts and the
  // select button.
  EXPECT_EQ(Store().TotalCash->text, "0");
  EXPECT_TRUE(Store().select->interactable);
}

TEST_F(CharacterStore, ShortCashBuysNothingAndShowsTheNoticeForTwoSeconds) {
  OpenStore();
  Store().Bike6();
  // One coin below the price, the closest amount that must be refused.
  Settings::SetInt("TotalCash", Entry(5).carPrice - 1);
  Store().PurchaseCar();
  EXPECT_EQ(Settings::GetInt("TotalCash"), Entry(5).carPrice - 1);
  EXPECT_EQ(Settings::GetInt("PurchasedCar5"), 0);
  EXPECT_TRUE(Store().notEnoughCash->ActiveSelf());
  RunFor(2.1);
  EXPECT_FALSE(Store().notEnoughCash->ActiveSelf());
}

TEST_F(CharacterStore, NextAndPreviousWrapAndBrowseFromTheirOwnPosition) {
  OpenStore();
  Store().PrevCar();  // from 0 back to the last entry
  EXPECT_EQ(Shown(), 5);
  Store().NextCar();  // from the last entry on to 0
  EXPECT_EQ(Shown(), 0);
  Store().Bike4();  // a direct pick leaves the browsing position at 0
  EXPECT_EQ(Shown(), 3);
  Store().NextCar();
  // Entry 3 is on display, but the step goes from position 0, so entry 1 comes next and not entry
  // 4.
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(Settings::GetInt("SelectedPlayer"), 1);
}

TEST_F(CharacterStore, PickingAnEntryOutsideTheCatalogueIsRefused) {
  OpenStore();
  Store().Bike2();
  // Six entries have places 0 to 5, so 6 is the first one outside. The refusal keeps both the
  // display and the stored choice at entry 1.
  Store().SelectCar(6);
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(Settings::GetInt("SelectedPlayer"), 1);
  EXPECT_TRUE(Log::CapturedContains("SelectCar(6)"));
}

TEST_F(CharacterStore, HatAndNoHatOnTheDisplayedEntry) {
  OpenStore();
  Store().Bike5();
  Cars& e = Entry(4);
  Store().OnClickHat2();
  EXPECT_FALSE(e.OriginalHat->ActiveSelf());
  EXPECT_TRUE(e.Hat2->ActiveSelf());
  EXPECT_FALSE(e.Hat1->ActiveSelf() || e.Hat3->ActiveSelf() || e.Hat4->ActiveSelf());
  // The key carries the number of the hat and not of the entry.
  EXPECT_EQ(Settings::GetInt("Hat2"), 1);
  Store().NoneHat();
  EXPECT_TRUE(e.OriginalHat->ActiveSelf());
  EXPECT_FALSE(e.Hat2->ActiveSelf());
  // The default of -1 shows that the keys are written as 0, not left absent.
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(Settings::GetInt("Hat" + std::to_string(k), -1), 0) << k;
}

TEST_F(CharacterStore, GlassesChoiceKeepsOneKeyAndResetClearsBoth) {
  OpenStore();
  Store().OnClickThree();
  // Choosing the first glasses has to clear the key and the model of the third, so only one pair
  // is worn.
  Store().OnClickOne();
  EXPECT_EQ(Settings::GetInt("Glass1"), 1);
  EXPECT_EQ(Settings::GetInt("Glass3"), 0);
  EXPECT_TRUE(Entry(0).Shades1->ActiveSelf());
  EXPECT_FALSE(Entry(0).Shades3->ActiveSelf());
  // A hat is put on first, so that the reset has both a hat and glasses to clear.
  Store().OnClickHat4();
  Store().OnReset();
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(Settings::GetInt("Glass" + std::to_string(k), -1), 0) << k;
    EXPECT_EQ(Settings::GetInt("Hat" + std::to_string(k), -1), 0) << k;
  }
  EXPECT_FALSE(Entry(0).Shades1->ActiveSelf());
  EXPECT_TRUE(Entry(0).OriginalHat->ActiveSelf());
}

TEST_F(CharacterStore, SelectGoesOnToTheLevelSelectionAndBackReturnsToTheMenu) {
  OpenStore();
  Store().Bike1();
  Store().SelectedCar();
  EXPECT_EQ(Panels(), "001000");
  EXPECT_TRUE(Menu().MainCamera->Enabled());
  EXPECT_EQ(Settings::GetInt("SelectedCar", -1), 0);

  OpenStore();
  Store().OnClickBack();
  EXPECT_EQ(Panels(), "100000");
  EXPECT_TRUE(Menu().MainCamera->Enabled());
}

TEST_F(CharacterStore, TheLastDisplayedEntryOutlivesTheMenuScene) {
  EXPECT_EQ(StoreSystem::SelectedIndexForGameplay(), -1);
  OpenStore();
  Store().Bike4();
  // Loading an empty scene destroys the store, so the index must be held outside the instance.
  // Entry 3 is still known afterwards.
  ASSERT_EQ(Rt().LoadSceneFromJson("Elsewhere", Json::parse(R"({"objects": []})")), "");
  EXPECT_FALSE(StoreSystem::instance);
  EXPECT_EQ(StoreSystem::SelectedIndexForGameplay(), 3);
}

// Browsing puts a locked entry under "SelectedPlayer"; a relaunch that goes straight on to a level
// must not play it. An entry that was bought stays the choice.
TEST_F(CharacterStore, ALevelStartsWithAnOwnedHeroAfterARelaunch) {
  const std::pair<bool, const char*> cases[] = {{false, "Hero0"}, {true, "Hero2"}};
  for (const auto& [bought, hero] : cases) {
    SCOPED_TRACE(hero);
    OpenStore();
    // Writes the same key that a purchase sets, so this case needs no cash.
    if (bought) Settings::SetInt("PurchasedCar2", 1);
    Store().Bike3();
    EXPECT_EQ(Settings::GetInt("SelectedPlayer"), 2);
    // Settings outlive the restart, so "SelectedPlayer" is still 2 when the store opens again,
    // whether or not entry 2 is owned.
    Restart();
    OpenStore();
    EXPECT_FALSE(Entry(0).Lock->ActiveSelf());
    EXPECT_TRUE(Store().select->interactable) << "the entry on display is checked at store start";
    Store().SelectedCar();
    ASSERT_EQ(Rt().LoadSceneNow("Gameplay").Error(), "");
    Frames(1);
    // Without the purchase the stored 2 falls back to the owned entry 0, and Hero0 plays. With it
    // the 2 stays, and Hero2 plays.
    EXPECT_EQ(Settings::GetInt("SelectedPlayer"), bought ? 2 : 0);
    EXPECT_TRUE(Find(hero)->ActiveSelf());
    Restart();
    // Takes the ownership back, so that it does not reach beyond this case.
    Settings::SetInt("PurchasedCar2", 0);
  }
}
