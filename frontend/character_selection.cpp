/*
 * Drives one character card from stored state: Update reads the ownership flag and the wallet
 * every frame and shows or hides the card's parts to match. The buttons write to that same state,
 * so a purchase made on one card reaches the others through their next Update.
 */
#include "frontend/character_selection.h"

#include "platform/base/settings.h"
#include "progress/constants.h"
#include "progress/game_dataa.h"
#include "progress/money.h"

namespace {
constexpr std::string_view kTag = "CharacterSelection";
}

std::string CharacterSelection::Key() const { return ProgressKeys::Card(GetGameObject().Name()); }

void CharacterSelection::Update() {
  cash = GameDataa::GetRewardCoin();
  if (Settings::GetInt(Key()) != 0) {
    Select->SetActive(true);
    BuyBtn->SetActive(false);
    PriceText->SetActive(false);
    Locked->SetActive(false);
  } else {
    BuyBtn->SetActive(true);
    // A wallet equal to the price is enough: at 500 for a price of 500 the lock is hidden and
    // BuyBtnPressed goes through.
    Locked->SetActive(cash < price);
    Select->SetActive(false);
  }
  // Once per change rather than every frame, so the log stays readable.
  bool shortOfCash = cash < price;
  if (shortOfCash && !shortLogged_) Log::Info(kTag, "Not Enough cash");
  shortLogged_ = shortOfCash;
}

void CharacterSelection::BuyBtnPressed() {
  // The wallet is read afresh, since another card may have spent from it after this card's last
  // Update.
  cash = GameDataa::GetRewardCoin();
  if (cash < price) {
    Log::Info(kTag, "Not Enough price");
    return;
  }
  Settings::SetInt(Key(), 1);
  GameDataa::SetRewardCoin(Money::Spend(cash, price));
  // Repeats what Update shows for an owned card, so the card changes at once on the press.
  BuyBtn->SetActive(false);
  PriceText->SetActive(false);
  Select->SetActive(true);
}

void CharacterSelection::SelectPressed() {
  Constants::selectedCharacter = PlayerIndex;
  MissionSelectionScreen->SetActive(true);
  PlayerSelectionScreen->SetActive(false);
}

void CharacterSelection::Describe(ClassInfo<CharacterSelection>& c) {
  c.Inherit<Behaviour>()
      .Field("BuyBtn", &CharacterSelection::BuyBtn)
      .Field("PriceText", &CharacterSelection::PriceText)
      .Field("Locked", &CharacterSelection::Locked)
      .Field("Select", &CharacterSelection::Select)
      .Field("PlayerSelectionScreen", &CharacterSelection::PlayerSelectionScreen)
      .Field("MissionSelectionScreen", &CharacterSelection::MissionSelectionScreen)
      .Field("PlayerIndex", &CharacterSelection::PlayerIndex)
      .Field("price", &CharacterSelection::price)
      .Field("cash", &CharacterSelection::cash)
      .Op("BuyBtnPressed", &CharacterSelection::BuyBtnPressed)
      .Op("SelectPressed", &CharacterSelection::SelectPressed);
}
REGISTER_CLASS(CharacterSelection);
