// CharacterSelection: one character card of the mission menu's carousel. A card not yet owned
// shows its price and a buy button (and its lock while the wallet cannot pay); an owned card shows
// its select button, which records the character and moves on to the mission selection.
//
// Ownership lives under "P" + the card's object name (the card named "1" is always owned: the
// menu stores "P1" at every start); the wallet is "TotalReward".
#pragma once

#include <string>

#include "platform/engine.h"

class CharacterSelection : public Behaviour {
 public:
  Ref<GameObject> BuyBtn, PriceText, Locked, Select;
  Ref<GameObject> PlayerSelectionScreen, MissionSelectionScreen;
  int PlayerIndex = 0;  // written to the selection state on select
  int price = 0;        // in the wallet's units
  int cash = 0;         // the wallet as last read

  // Owned: select shown; buy, price and lock hidden. Not owned: buy shown, the lock shown exactly
  // while the wallet is below the price, select hidden.
  void Update() override;
  // Takes the price from the wallet and makes the card owned; with too little in the wallet
  // nothing changes.
  void BuyBtnPressed();
  // Records `PlayerIndex` as the chosen character; player selection -> mission selection.
  void SelectPressed();

  static void Describe(ClassInfo<CharacterSelection>& c);

 private:
  std::string Key() const;
  bool shortLogged_ = false;  // "Not Enough cash" is written once per stretch of too little cash
};
