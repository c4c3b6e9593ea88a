/*
 * Runs the store: browsing its entries, buying or selecting one, and paying the daily reward. Next
 * and Previous move Index and note the entry they leave in OldIndex; ShowStoreElement then swaps
 * the display, and CheckBuyStatus decides whether the main button buys or selects. Buy follows
 * that decision through isBuy, so the flag must be current before it runs. The progress store
 * keeps the balance as a whole number and _TotalCash is a float copy reread on every update, so a
 * change that is not written back is lost.
 */
#include "frontend/store_manager.h"

#include <cmath>
#include <limits>

#include "common/text_format.h"
#include "frontend/local_day.h"
#include "frontend/menu_system.h"
#include "platform/base/settings.h"
#include "progress/money.h"
#include "progress/progress_keys.h"

namespace {
constexpr std::string_view kTag = "StoreManager";
// The amount is spelled out here as well as in kDailyReward; change both together.
constexpr const char* kDailyRewardReady = "Daily reward +200";
constexpr const char* kDailyRewardTomorrow = "Next reward tomorrow";

// A float balance as the whole number the store keeps, within the store's integer range.
int StoredCash(double value) {
  constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // The clamp comes before the cast because converting an out-of-range double to int is undefined:
  // 3e9 becomes 2147483647. fmax also turns NaN into the lower limit.
  return int(std::fmin(std::fmax(value, lo), hi));
}
}  // namespace

void StoreElementProperties::Describe(ClassInfo<StoreElementProperties>& c) {
  c.Field("_Name", &StoreElementProperties::_Name)
      .Field("_Price", &StoreElementProperties::_Price)
      .Field("Props", &StoreElementProperties::Props)
      .Field("_Element", &StoreElementProperties::_Element);
}

void StoreManager::OnCreate() { instance = this; }

void StoreManager::Start() {
  _TotalCash = float(Settings::GetInt(ProgressKeys::TotalCash));
  TotalCash->text = FloatText(_TotalCash);
  ShowStoreElement();
  // The key's presence is tested, not its value, so a balance spent down to 0 is not topped up
  // again.
  if (!Settings::HasKey(ProgressKeys::TotalCash)) Settings::SetInt(ProgressKeys::TotalCash, kStartingCash);
  if (!Settings::HasKey(ProgressKeys::SelectedPlayer)) Settings::SetInt(ProgressKeys::SelectedPlayer, 0);
}

void StoreManager::Update() {
  if (Index == 0 && !StoreElements.empty()) {
    SetButtonLook(NextImage);
    LockImage->SetEnabled(false);
  }
  // The text is set before the balance is reread, so a change made elsewhere in the progress store
  // appears one update later.
  TotalCash->text = FloatText(_TotalCash);
  _TotalCash = float(Settings::GetInt(ProgressKeys::TotalCash));
  ShowDailyRewardState();  // a menu left open past midnight offers the next reward
}

void StoreManager::SetButtonLook(const SpriteAsset& look) { btnBuy->GetComponent<Image>()->SetSprite(look); }

void StoreManager::HideStoreElement() {
  // Only the entry in OldIndex is hidden, so Next and Previous must set it before they move Index.
  if (HasEntry(OldIndex)) StoreElements[size_t(OldIndex)]._Element->SetActive(false);
  _NameText->text.clear();
  _PriceText->text.clear();
}

void StoreManager::ShowStoreElement() {
  if (!HasEntry(Index)) return;  // an empty list has nothing to show
  // Hiding must come first: it clears both texts, and in a one-entry list OldIndex equals Index,
  // so hiding last would switch off the entry just shown.
  HideStoreElement();
  const StoreElementProperties& entry = StoreElements[size_t(Index)];
  _NameText->text = entry._Name;
  _PriceText->text = FloatText(entry._Price);
  _Attributes->SetSprite(entry.Props);
  entry._Element->SetActive(true);
  CheckBuyStatus();
}

void StoreManager::CheckBuyStatus() {
  // A PlayerLock value of 1 means bought, despite the name: Buy writes it after payment. Entry 0
  // never needs buying.
  if (Settings::GetInt(ProgressKeys::PlayerLock(Index)) == 1 || Index == 0) {
    SetButtonLook(NextImage);
    LockImage->SetEnabled(false);
    isBuy = false;
  } else {
    SetButtonLook(BuyImage);
    LockImage->SetEnabled(true);
    isBuy = true;
  }
}

void StoreManager::Next() {
  if (StoreElements.empty()) return;
  OldIndex = Index;
  // Both directions wrap: with six entries, Next from 5 gives 0 and Previous from 0 gives 5.
  Index = size_t(Index) + 1 >= StoreElements.size() ? 0 : Index + 1;
  ShowStoreElement();
}

void StoreManager::Previous() {
  if (StoreElements.empty()) return;
  OldIndex = Index;
  Index = Index <= 0 ? int(StoreElements.size()) - 1 : Index - 1;
  ShowStoreElement();
}

void StoreManager::Buy() {
  if (!HasEntry(Index)) return;
  float price = StoreElements[size_t(Index)]._Price;
  if (isBuy && _TotalCash >= price) {
    // With 500 in cash and a price of 200.5, 299.5 remains and is stored as 300, which the next
    // Update reads back into the copy.
    _TotalCash = std::fmax(0.0f, _TotalCash - price);
    TotalCash->text = FloatText(_TotalCash);
    // Rounded to nearest, halves to the even neighbour (the default rounding mode).
    Settings::SetInt(ProgressKeys::TotalCash, StoredCash(std::nearbyint(double(_TotalCash))));
    Settings::SetInt(ProgressKeys::PlayerLock(Index), 1);
    // Redrawn after the unlock is written, since CheckBuyStatus reads it back; the same button
    // then selects the entry.
    ShowStoreElement();
    ShowDialogue("Purchased!");
  } else if (isBuy) {
    Log::Info(kTag, "Not Enough Coins!");
    ShowDialogue("Not Enough Coins!");
  } else {
    Settings::SetInt(ProgressKeys::SelectedPlayer, Index);
    // The menu controller must be alive here, since its panels are switched directly.
    MenuSystem& menu = *MenuSystem::instance;
    menu.LevelSelectionPanel->SetActive(true);
    menu.StorePanel->SetActive(false);
    menu.StoreElements->SetActive(false);
    Log::Info(kTag, "selected entry " + std::to_string(Index));
  }
}

void StoreManager::BackToMenu() { MenuSystem::instance->MainMunuCalling(); }

bool StoreManager::DailyRewardReady() const {
  // Dates are compared as text, so this relies on LocalDay giving strings whose alphabetical order
  // is date order. The same day, or a clock moved back, offers no reward.
  std::string last = Settings::GetString(ProgressKeys::DailyRewardDay);
  // A damaged entry is no date at all: it does not hold the reward back.
  return !LocalDay::IsDate(last) || LocalDay::Today() > last;
}

void StoreManager::ShowDailyRewardState() {
  bool ready = DailyRewardReady();
  // Button and label are optional and tested separately, so a scene may have either one alone.
  if (Button* button = dailyRewardButton.Get()) button->interactable = ready;
  if (Text* label = dailyRewardLabel.Get()) label->text = ready ? kDailyRewardReady : kDailyRewardTomorrow;
}

void StoreManager::DailyReward() {
  // The day is tested again here, so a second call on the same day pays nothing even if the button
  // is still usable.
  if (!DailyRewardReady()) {
    Log::Info(kTag, "the daily reward was taken today; the next one is ready tomorrow");
    ShowDailyRewardState();
    return;
  }
  // Today's date is what makes DailyRewardReady false, so it must be written before the display is
  // refreshed below.
  Settings::SetString(ProgressKeys::DailyRewardDay, LocalDay::Today());
  Settings::SetString(ProgressKeys::DailyReward, "false");
  // The copy shown holds the stored balance, so the sum is made on that and saturates with it.
  _TotalCash = float(Money::Add(StoredCash(std::trunc(double(_TotalCash))), kDailyReward));
  // float(2147483647) rounds up to 2147483648, one past the int range, so the copy goes through
  // StoredCash again instead of a plain cast.
  Settings::SetInt(ProgressKeys::TotalCash, StoredCash(std::trunc(double(_TotalCash))));
  TotalCash->text = FloatText(_TotalCash);
  ShowDailyRewardState();
}

void StoreManager::ShowDialogue(std::string msg) {
  // Ends the previous message's wait; otherwise it would close the shared panel too early under
  // the new message.
  StopAllSequences();
  StartSequence(Dialogue(std::move(msg)));
}

// The message is taken by value so that it lives in the coroutine's own frame and does not depend
// on the caller's string.
Sequence StoreManager::Dialogue(std::string msg) {
  _DialoguePanel->SetActive(true);
  _DialoguePanel->GetComponentInChildren<Text>(true)->text = msg;
  co_await Wait(kMessageSeconds);
  _DialoguePanel->SetActive(false);
}

void StoreManager::Describe(ClassInfo<StoreManager>& c) {
  c.Inherit<Behaviour>()
      .Static("instance", &instance)
      .Field("_TotalCash", &StoreManager::_TotalCash)
      .Field("Index", &StoreManager::Index)
      .Field("OldIndex", &StoreManager::OldIndex)
      .Field("isBuy", &StoreManager::isBuy)
      .Field("TotalCash", &StoreManager::TotalCash)
      .Field("_NameText", &StoreManager::_NameText)
      .Field("_PriceText", &StoreManager::_PriceText)
      .Field("_Attributes", &StoreManager::_Attributes)
      .Field("btnBuy", &StoreManager::btnBuy)
      .Field("LockImage", &StoreManager::LockImage)
      .Field("BuyImage", &StoreManager::BuyImage)
      .Field("NextImage", &StoreManager::NextImage)
      .Field("_DialoguePanel", &StoreManager::_DialoguePanel)
      .Field("dailyRewardButton", &StoreManager::dailyRewardButton)
      .Field("dailyRewardLabel", &StoreManager::dailyRewardLabel)
      .Field("StoreElements", &StoreManager::StoreElements)
      .Op("Next", &StoreManager::Next)
      .Op("Previous", &StoreManager::Previous)
      .Op("Buy", &StoreManager::Buy)
      .Op("BackToMenu", &StoreManager::BackToMenu)
      .Op("DailyReward", &StoreManager::DailyReward)
      .Op("ShowStoreElement", &StoreManager::ShowStoreElement)
      .Op("HideStoreElement", &StoreManager::HideStoreElement)
      .Op("CheckBuyStatus", &StoreManager::CheckBuyStatus)
      .Op("ShowDialogue", &StoreManager::ShowDialogue);
}
REGISTER_CLASS(StoreManager);
