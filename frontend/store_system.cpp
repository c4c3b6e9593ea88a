/*
 * Runs a character store in which stored settings, not the catalogue entries, decide ownership,
 * cash and dress. Direct picks and next or previous steps both end in SelectCar, which switches
 * the display and then has CarPurChaseCheck set the price, lock and buttons; a purchase ends in
 * the same check. These steps share SeclectedCarIndex, so it must be set before the check runs.
 * When the store is destroyed, that index moves to remembered_, where SelectedIndexForGameplay
 * finds it.
 */
#include "frontend/store_system.h"

#include "common/text_format.h"
#include "frontend/menu_system.h"
#include "platform/base/settings.h"
#include "progress/money.h"
#include "progress/progress_keys.h"

namespace {
constexpr std::string_view kTag = "StoreSystem";
}  // namespace

void Cars::Describe(ClassInfo<Cars>& c) {
  c.Field("CarName", &Cars::CarName)
      .Field("Car", &Cars::Car)
      .Field("CarProperties", &Cars::CarProperties)
      .Field("carPrice", &Cars::carPrice)
      .Field("isPurchased", &Cars::isPurchased)
      .Field("Shades1", &Cars::Shades1)
      .Field("Shades2", &Cars::Shades2)
      .Field("Shades3", &Cars::Shades3)
      .Field("Shades4", &Cars::Shades4)
      .Field("OriginalHat", &Cars::OriginalHat)
      .Field("Hat1", &Cars::Hat1)
      .Field("Hat2", &Cars::Hat2)
      .Field("Hat3", &Cars::Hat3)
      .Field("Hat4", &Cars::Hat4)
      .Field("Lock", &Cars::Lock);
}

void StoreSystem::OnCreate() { instance = this; }

// The identity test matters because OnCreate always takes the slot over: an older store that goes
// after a newer one was created must not overwrite the remembered entry.
void StoreSystem::OnDestroy() {
  // The gameplay scene dresses its hero after this store is gone.
  if (instance.Get() == this) remembered_.lastDisplayedIndex = SeclectedCarIndex;
}

int StoreSystem::SelectedIndexForGameplay() {
  return instance ? instance->SeclectedCarIndex : remembered_.lastDisplayedIndex;
}

// The pointer leads into myCars, so it holds only until that vector is resized. Callers treat null
// as nothing to display.
Cars* StoreSystem::Displayed() {
  if (SeclectedCarIndex < 0 || size_t(SeclectedCarIndex) >= myCars.size()) {
    Log::Error(kTag, "no catalogue entry " + std::to_string(SeclectedCarIndex) + " (the catalogue has " +
                         std::to_string(myCars.size()) + ")");
    return nullptr;
  }
  return &myCars[size_t(SeclectedCarIndex)];
}

void StoreSystem::Start() {
  if (Settings::GetInt(ProgressKeys::UnlockCar) == 1) {
    if (Cars* shown = Displayed()) shown->Lock->SetActive(false);
    buy->GetGameObject().SetActive(false);
  }
  // Entry 0 is marked as owned before CarPurChaseCheck runs below, so a first run that opens on it
  // shows "Ready" instead of a price.
  Settings::SetInt(ProgressKeys::PurchasedCar(0), 1);
  _TotalCash = float(Settings::GetInt(ProgressKeys::TotalCash));
  TotalCash->text = FloatText(_TotalCash);
  // "UnlockCar" tells only that some owned entry was once on display; the entry on display now
  // gets its own lock, price and buttons.
  CarPurChaseCheck();
}

void StoreSystem::Update() {
  TotalCash->text = FloatText(_TotalCash);
  _TotalCash = float(Settings::GetInt(ProgressKeys::TotalCash));
}

void StoreSystem::SelectCar(int index) {
  if (index < 0 || size_t(index) >= myCars.size()) {
    // The cast to int comes before the subtraction, so an empty catalogue logs 0..-1 and not a
    // wrapped unsigned number.
    Log::Error(kTag, "SelectCar(" + std::to_string(index) + "): the catalogue has entries 0.." +
                         std::to_string(int(myCars.size()) - 1));
    return;
  }
  SeclectedCarIndex = index;
  for (size_t i = 0; i < myCars.size(); ++i) {
    bool shown = int(i) == index;
    myCars[i].Car->GetGameObject().SetActive(shown);
    myCars[i].CarProperties->SetActive(shown);
    // GameSystem::Start reads this key to choose the level's hero, so browsing alone already
    // changes it.
    if (shown) Settings::SetInt(ProgressKeys::SelectedPlayer, index);
  }
  CarPurChaseCheck();
}

void StoreSystem::Pick(int index) {
  SelectCar(index);
  Log::Info(kTag, "picked entry " + std::to_string(index));
}

void StoreSystem::NextCar() {
  int count = int(myCars.size());
  // With six entries, 4 goes to 5 and 5 to 0; an empty catalogue gives 0, which SelectCar refuses.
  // The step starts from carIndex, so after Bike4 with carIndex still 0 the next entry is 1, not
  // 4.
  carIndex = carIndex >= count - 1 ? 0 : carIndex + 1;
  SelectCar(carIndex);
}

void StoreSystem::PrevCar() {
  int count = int(myCars.size());
  // With six entries, 1 goes to 0 and 0 to 5; an empty catalogue gives -1, which SelectCar
  // refuses.
  carIndex = carIndex <= 0 ? count - 1 : carIndex - 1;
  SelectCar(carIndex);
}

void StoreSystem::CarPurChaseCheck() {
  Cars* shown = Displayed();
  if (!shown) return;
  // The stored key decides, not isPurchased, so purchases from earlier runs count as well.
  if (Settings::GetInt(ProgressKeys::PurchasedCar(SeclectedCarIndex)) == 1) {
    select->interactable = true;
    buy->GetGameObject().SetActive(false);
    CarPrice->text = "Ready";
    shown->Lock->SetActive(false);
    Settings::SetInt(ProgressKeys::UnlockCar, 1);
  } else {
    select->interactable = false;
    buy->GetGameObject().SetActive(true);
    CarPrice->text = std::to_string(shown->carPrice);
    shown->Lock->SetActive(true);
  }
}

// Ownership is not tested here: CarPurChaseCheck hides the buy button for owned entries, and that
// keeps an entry from being paid for twice.
void StoreSystem::PurchaseCar() {
  Cars* shown = Displayed();
  if (!shown) return;
  // The stored balance is read afresh because _TotalCash is only a display copy. A price equal to
  // the cash passes: with 500 in hand, 500 buys and 501 does not.
  int cash = Settings::GetInt(ProgressKeys::TotalCash);
  if (shown->carPrice > cash) {
    notEnoughCash->SetActive(true);
    // Cancelling first restarts the 2 s: tries at 0 s and 1.5 s hide the panel at 3.5 s, not at 2
    // s.
    CancelCall("HideNoEnoughCash");
    CallLater("HideNoEnoughCash", kNotEnoughCashSeconds);
    return;
  }
  Log::Info(kTag,
            "bought entry " + std::to_string(SeclectedCarIndex) + " for " + std::to_string(shown->carPrice));
  Settings::SetInt(ProgressKeys::PurchasedCar(SeclectedCarIndex), 1);
  int left = Money::Spend(cash, shown->carPrice);
  Settings::SetInt(ProgressKeys::TotalCash, left);
  shown->isPurchased = true;
  TotalCash->text = std::to_string(left);
  // Runs after the ownership key is stored, so the buy button goes and select becomes usable at
  // once.
  CarPurChaseCheck();
}

// Needs a live MenuSystem. The entry goes under "SelectedCar", a key apart from the
// "SelectedPlayer" that SelectCar writes.
void StoreSystem::SelectedCar() {
  MenuSystem& menu = *MenuSystem::instance;
  menu.LevelSelectionPanel->SetActive(true);
  menu.StorePanel->SetActive(false);
  Settings::SetInt(ProgressKeys::SelectedCar, SeclectedCarIndex);
  Log::Info(kTag, "selected entry " + std::to_string(SeclectedCarIndex));
  menu.MainCamera->SetEnabled(true);
}

void StoreSystem::OnClickBack() {
  MenuSystem& menu = *MenuSystem::instance;
  menu.StorePanel->SetActive(false);
  menu.MenuPanel->SetActive(true);
  menu.MainCamera->SetEnabled(true);
}

void StoreSystem::ChooseGlasses(int k) {
  // One pass sets the chosen key and clears the others: k = 3 stores 0, 0, 1, 0 and k = 0 stores
  // four zeros. It comes before the Displayed check, so the choice is kept even when there is no
  // entry to preview it on.
  for (int i = 1; i <= 4; ++i) Settings::SetInt(ProgressKeys::Glass(i), i == k ? 1 : 0);
  Cars* shown = Displayed();
  if (!shown) return;
  const Ref<GameObject> glasses[] = {shown->Shades1, shown->Shades2, shown->Shades3, shown->Shades4};
  for (int i = 1; i <= 4; ++i) glasses[i - 1]->SetActive(i == k);
}

void StoreSystem::ChooseHat(int k) {
  for (int i = 1; i <= 4; ++i) Settings::SetInt(ProgressKeys::Hat(i), i == k ? 1 : 0);
  Cars* shown = Displayed();
  if (!shown) return;
  // The character's own hat has no key: four zeros stand for it.
  shown->OriginalHat->SetActive(k == 0);
  const Ref<GameObject> hats[] = {shown->Hat1, shown->Hat2, shown->Hat3, shown->Hat4};
  for (int i = 1; i <= 4; ++i) hats[i - 1]->SetActive(i == k);
}

void StoreSystem::OnReset() {
  NoneGlass();
  NoneHat();
}

void StoreSystem::HideNoEnoughCash() {
  notEnoughCash->SetActive(false);
  // If the panel is closed before its 2 s are up, the delayed call would otherwise stay pending.
  CancelCall("HideNoEnoughCash");
}

void StoreSystem::Describe(ClassInfo<StoreSystem>& c) {
  c.Inherit<Behaviour>()
      .Static("instance", &instance)
      .Field("CarPrice", &StoreSystem::CarPrice)
      .Field("myCars", &StoreSystem::myCars)
      .Field("SeclectedCarIndex", &StoreSystem::SeclectedCarIndex)
      .Field("buy", &StoreSystem::buy)
      .Field("select", &StoreSystem::select)
      .Field("_TotalCash", &StoreSystem::_TotalCash)
      .Field("TotalCash", &StoreSystem::TotalCash)
      .Field("notEnoughCash", &StoreSystem::notEnoughCash)
      .Field("carIndex", &StoreSystem::carIndex)
      .Op("Bike1", &StoreSystem::Bike1)
      .Op("Bike2", &StoreSystem::Bike2)
      .Op("Bike3", &StoreSystem::Bike3)
      .Op("Bike4", &StoreSystem::Bike4)
      .Op("Bike5", &StoreSystem::Bike5)
      .Op("Bike6", &StoreSystem::Bike6)
      .Op("NextCar", &StoreSystem::NextCar)
      .Op("PrevCar", &StoreSystem::PrevCar)
      .Op("SelectCar", &StoreSystem::SelectCar)
      .Op("CarPurChaseCheck", &StoreSystem::CarPurChaseCheck)
      .Op("PurchaseCar", &StoreSystem::PurchaseCar)
      .Op("SelectedCar", &StoreSystem::SelectedCar)
      .Op("OnClickBack", &StoreSystem::OnClickBack)
      .Op("OnClickOne", &StoreSystem::OnClickOne)
      .Op("OnClickTwo", &StoreSystem::OnClickTwo)
      .Op("OnClickThree", &StoreSystem::OnClickThree)
      .Op("OnClickFour", &StoreSystem::OnClickFour)
      .Op("NoneGlass", &StoreSystem::NoneGlass)
      .Op("OnClickHat1", &StoreSystem::OnClickHat1)
      .Op("OnClickHat2", &StoreSystem::OnClickHat2)
      .Op("OnClickHat3", &StoreSystem::OnClickHat3)
      .Op("OnClickHat4", &StoreSystem::OnClickHat4)
      .Op("NoneHat", &StoreSystem::NoneHat)
      .Op("OnReset", &StoreSystem::OnReset)
      .Op("HideNoEnoughCash", &StoreSystem::HideNoEnoughCash);
}
REGISTER_CLASS(StoreSystem);
