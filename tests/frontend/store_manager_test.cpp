// The store list on a small scene of its own: starting values, buying with fractional prices,
// messages, the daily reward and selecting an owned entry.
#include "frontend/store_manager.h"

#include "frontend/local_day.h"
#include "frontend/menu_system.h"
#include "platform/base/settings.h"
#include "tests/support/runtime_fixture.h"

namespace {
// A menu controller with the panels it switches, and a store list of three entries priced
// 0, `price1` and 50.
std::string StoreListScene(float price1) {
  // References are written as an object path, or as path:Component for a component.
  // "StoreElements" names the Stage object on MenuSystem but the list of entries on StoreManager.
  // All three stage models start inactive, so one found active was switched on by the code under
  // test. std::to_string writes six decimals, which holds prices such as 2.25 exactly.
  return R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Menu"}, {"name": "Levels", "active": false}, {"name": "Settings", "active": false},
      {"name": "Quit", "active": false}, {"name": "Loading", "active": false}, {"name": "Store"},
      {"name": "Cash", "components": [{"type": "Text"}]}, {"name": "Cash2", "components": [{"type": "Text"}]},
      {"name": "Music", "components": [{"type": "Image"}]},
      {"name": "Name", "components": [{"type": "Text"}]}, {"name": "Price", "components": [{"type": "Text"}]},
      {"name": "Picture", "components": [{"type": "Image"}]},
      {"name": "BuyButton", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Lock", "components": [{"type": "Image"}]},
      {"name": "Dialogue", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
      {"name": "Reward", "components": [{"type": "Image"}, {"type": "Button"}],
       "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]},
    {"name": "Stage", "children": [{"name": "E0", "active": false}, {"name": "E1", "active": false},
                                   {"name": "E2", "active": false}]},
    {"name": "Controller", "components": [
      {"type": "MenuSystem", "MainCamera": "Cam:Camera", "MenuPanel": "Canvas/Menu",
       "LevelSelectionPanel": "Canvas/Levels", "SettingPanel": "Canvas/Settings", "QuitPanel": "Canvas/Quit",
       "LoadingPanel": "Canvas/Loading", "StorePanel": "Canvas/Store", "TotalCash": "Canvas/Cash:Text",
       "TotalCash2": "Canvas/Cash2:Text", "Musicdbtn": "Canvas/Music:Image", "StoreElements": "Stage",
       "MusicOnOff": ["sprite:frontend/music_on", "sprite:frontend/music_off"]},
      {"type": "StoreManager", "TotalCash": "Canvas/Cash:Text", "_NameText": "Canvas/Name:Text",
       "_PriceText": "Canvas/Price:Text", "_Attributes": "Canvas/Picture:Image", "btnBuy": "Canvas/BuyButton:Button",
       "LockImage": "Canvas/Lock:Image", "BuyImage": "sprite:frontend/buy", "NextImage": "sprite:frontend/next",
       "_DialoguePanel": "Canvas/Dialogue", "dailyRewardButton": "Canvas/Reward:Button",
       "dailyRewardLabel": "Canvas/Reward/Label:Text",
       "StoreElements": [
         {"_Name": "Rookie", "_Price": 0, "Props": "sprite:frontend/coin", "_Element": "Stage/E0"},
         {"_Name": "Runner", "_Price": )" +
         std::to_string(price1) + R"(, "Props": "sprite:frontend/lock", "_Element": "Stage/E1"},
         {"_Name": "Boxer", "_Price": 50, "Props": "sprite:frontend/buy", "_Element": "Stage/E2"}]}]}]})";
}
}  // namespace

// Loads the small scene and reaches the list through its static instance, so the helpers follow
// the new list when a test calls Open again. Settings carry over from one Open to the next, and
// the tests use that to prepare cash and ownership.
class StoreList : public RuntimeTest {
 protected:
  void Open(float price1 = 40) {
    LoadScene(StoreListScene(price1));
    Frames(1);
  }
  StoreManager& List() { return *StoreManager::instance; }
  std::string Message() { return List()._DialoguePanel->GetComponentInChildren<Text>(true)->text; }
  bool MessageShown() { return List()._DialoguePanel->ActiveSelf(); }
};

TEST_F(StoreList, StartCreatesTheStartingValuesOnlyWhenAbsent) {
  Open();
  // The default of -1 would show through if the start had not written the key.
  EXPECT_EQ(Settings::GetInt("TotalCash", -1), 100);
  EXPECT_EQ(Settings::GetInt("SelectedPlayer", -1), 0);
  EXPECT_EQ(List()._NameText->text, "Rookie");
  EXPECT_TRUE(Find("Stage/E0")->ActiveSelf());
  EXPECT_FALSE(List().isBuy) << "entry 0 is always owned";

  // With both keys present, the second start must leave them alone, even though 7 is less than the
  // starting 100.
  Settings::SetInt("TotalCash", 7);
  Settings::SetInt("SelectedPlayer", 2);
  Open();
  EXPECT_EQ(Settings::GetInt("TotalCash"), 7);
  EXPECT_EQ(Settings::GetInt("SelectedPlayer"), 2);
}

TEST_F(StoreList, NextAndPreviousWrapAndShowOneEntry) {
  Open();
  // Three entries have places 0 to 2, so one step back from 0 lands on 2.
  List().Previous();
  EXPECT_EQ(List().Index, 2);
  EXPECT_EQ(List()._NameText->text, "Boxer");
  EXPECT_EQ(List()._PriceText->text, "50");
  EXPECT_TRUE(Find("Stage/E2")->ActiveSelf());
  EXPECT_FALSE(Find("Stage/E0")->ActiveSelf());
  EXPECT_TRUE(List().isBuy);
  // An entry not yet owned shows the lock and gives the button its buy picture.
  EXPECT_TRUE(List().LockImage->Enabled());
  EXPECT_EQ(List().btnBuy->GetComponent<Image>()->SpriteName(), "frontend/buy");
  List().Next();
  EXPECT_EQ(List().Index, 0);
  EXPECT_FALSE(Find("Stage/E2")->ActiveSelf());
}

TEST_F(StoreList, FractionalPricesKeepTheFractionInMemoryAndStoreRoundedHalfToEven) {
  struct Case {
    float price;
    float inMemory;
    int stored;
  };
  // Cash 100 each time: 100 - 0.5 = 99.5 (stored 100), 100 - 1.5 = 98.5 (stored 98), 100 - 2.25 = 97.75 (98).
  const Case cases[] = {{0.5f, 99.5f, 100}, {1.5f, 98.5f, 98}, {2.25f, 97.75f, 98}, {100.0f, 0.0f, 0}};
  // 99.5 and 98.5 are ties and go to the even neighbours 100 and 98, while 97.75 simply goes to
  // the nearest, 98. The last case has a price equal to the cash, which still buys and leaves 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    Settings::SetInt("TotalCash", 100);
    // The case before has bought entry 1. Without this the entry would open as owned, and Buy
    // would select it instead of taking the price.
    Settings::DeleteKey("PlayerLock1");
    Open(c.price);
    List().Next();
    List().Buy();
    EXPECT_FLOAT_EQ(List()._TotalCash, c.inMemory);
    EXPECT_EQ(Settings::GetInt("TotalCash"), c.stored);
    EXPECT_EQ(Settings::GetInt("PlayerLock1"), 1);
    EXPECT_FALSE(List().isBuy) << "the entry now reads as owned";
    EXPECT_EQ(Message(), "Purchased!");
  }
}

TEST_F(StoreList, ShortCashChangesNoKeyAndSaysSoForThreeSeconds) {
  // One coin below the price of 50, the closest amount that must be refused.
  Settings::SetInt("TotalCash", 49);
  Open();
  List().Previous();  // Boxer, 50
  List().Buy();
  EXPECT_EQ(Settings::GetInt("TotalCash"), 49);
  EXPECT_EQ(Settings::GetInt("PlayerLock2"), 0);
  EXPECT_TRUE(MessageShown());
  EXPECT_EQ(Message(), "Not Enough Coins!");
  RunFor(2);
  List().Buy();  // a new message gets its full three seconds
  // The first message alone would end at 3 s. The second starts at 2 s and ends at 5 s, so the
  // panel is still up at 4 s and gone at 5.1 s.
  RunFor(2);
  EXPECT_TRUE(MessageShown());
  RunFor(1.1);
  EXPECT_FALSE(MessageShown());
}

TEST_F(StoreList, DailyRewardPaysOncePerLocalDay) {
  Open();
  Button& button = *Get<Button>("Canvas/Reward");
  Text& label = *Get<Text>("Canvas/Reward/Label");
  EXPECT_TRUE(button.interactable);
  EXPECT_EQ(label.text, "Daily reward +200");
  struct Press {
    const char* today;
    int cashAfter;
  };
  // Two presses on one day, a clock set back, then the next day.
  const Press presses[] = {
      {"2026-12-24", 300}, {"2026-12-24", 300}, {"2026-12-23", 300}, {"2026-12-25", 500}};
  // The starting 100 becomes 300 with the first press. The repeat and the earlier date pay
  // nothing, and the 25th, later than the last paid day, brings 500.
  for (const Press& p : presses) {
    SCOPED_TRACE(p.today);
    LocalDay::Pin(p.today);
    List().DailyReward();
    EXPECT_EQ(Settings::GetInt("TotalCash"), p.cashAfter);
    // The button and its label are checked after a frame, not straight after the press.
    Frames(1);
    EXPECT_FALSE(button.interactable);
    EXPECT_EQ(label.text, "Next reward tomorrow");
  }
  EXPECT_EQ(Settings::GetString("DailyReward"), "false");
  EXPECT_EQ(Settings::GetString("DailyRewardDay"), "2026-12-25");
  EXPECT_EQ(List().TotalCash->text, "500");
  LocalDay::Pin("2026-12-26");
  // Nothing is pressed here: a frame on the new day is enough to enable the button again.
  Frames(1);
  EXPECT_TRUE(button.interactable) << "a menu left open past midnight offers the next reward";
  // A damaged stored day does not hold the reward back.
  Settings::SetString("DailyRewardDay", "someday");
  // The reward of the 26th has not been taken, so 500 + 200 = 700. Compared as plain text,
  // "someday" would rank after any date that starts with a digit and would block the payment.
  List().DailyReward();
  EXPECT_EQ(Settings::GetInt("TotalCash"), 700);
}

TEST_F(StoreList, SelectingAnOwnedEntryGoesOnToTheLevelSelection) {
  Open();
  List().Buy();  // entry 0: owned, so the button selects
  EXPECT_EQ(Settings::GetInt("SelectedPlayer", -1), 0);
  // Selecting closes the store panel and hides the stage models along with it, and no message
  // appears.
  EXPECT_TRUE(Find("Canvas/Levels")->ActiveSelf());
  EXPECT_FALSE(Find("Canvas/Store")->ActiveSelf());
  EXPECT_FALSE(Find("Stage")->ActiveSelf());
  EXPECT_FALSE(MessageShown());
}

TEST_F(StoreList, AnEmptyListStillKeepsTheStartingValuesAndTheDailyReward) {
  // This scene has no MenuSystem and leaves most references of the list unset, so start, browsing
  // and buying must all cope without them.
  LoadScene(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Cash", "components": [{"type": "Text"}]}, {"name": "Dialogue", "active": false}]},
    {"name": "List", "components": [{"type": "StoreManager", "TotalCash": "Canvas/Cash:Text",
      "_DialoguePanel": "Canvas/Dialogue", "StoreElements": []}]}]})");
  Frames(2);
  // With no entries there is no index to wrap to and nothing to buy, so both calls must leave the
  // cash alone.
  List().Next();
  List().Buy();
  List().DailyReward();
  // The 100 created at start plus the daily 200, with nothing taken by Buy.
  EXPECT_EQ(Settings::GetInt("TotalCash"), 300);
  EXPECT_FALSE(MessageShown());
}
