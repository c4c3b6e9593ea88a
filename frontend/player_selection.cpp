/*
 * Keeps one card number and draws from it: the buttons only move `characterNo`, and the next
 * Update shows the matching card and arrows.
 */
#include "frontend/player_selection.h"

// Cards count from 1 and the list from 0, so card 3 is Characters[2]; a number beyond the list
// hides every card.
void PlayerSelection::ShowOnly(int cardNo) {
  for (size_t i = 0; i < Characters.size(); ++i) Characters[i]->SetActive(int(i) + 1 == cardNo);
}

void PlayerSelection::Start() {
  characterNo = 1;
  ShowOnly(1);
  MenuWallet->SetActive(true);
}

void PlayerSelection::Update() {
  ShowOnly(characterNo);
  leftBtn->SetActive(characterNo > 1);
  rightBtn->SetActive(characterNo < kCards);
}

void PlayerSelection::leftBtnPressed() {
  if (characterNo > 1) --characterNo;
}

void PlayerSelection::rightBtnPressed() {
  // The bound is kCards, not the list's size, so the list needs six entries.
  if (characterNo <= kCards - 1) ++characterNo;
}

void PlayerSelection::Describe(ClassInfo<PlayerSelection>& c) {
  c.Inherit<Behaviour>()
      .Field("Characters", &PlayerSelection::Characters)
      .Field("characterNo", &PlayerSelection::characterNo)
      .Field("leftBtn", &PlayerSelection::leftBtn)
      .Field("rightBtn", &PlayerSelection::rightBtn)
      .Field("MenuWallet", &PlayerSelection::MenuWallet)
      .Op("leftBtnPressed", &PlayerSelection::leftBtnPressed)
      .Op("rightBtnPressed", &PlayerSelection::rightBtnPressed);
}
REGISTER_CLASS(PlayerSelection);
