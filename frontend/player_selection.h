// PlayerSelection: the mission menu's card carousel. One of six character cards shows at a time;
// the left and right buttons step through them and hide at the two ends.
#pragma once

#include <vector>

#include "platform/engine.h"

class PlayerSelection : public Behaviour {
 public:
  static constexpr int kCards = 6;

  std::vector<Ref<GameObject>> Characters;  // the cards, in carousel order
  int characterNo = 1;                      // the card shown, 1 to 6
  Ref<GameObject> leftBtn, rightBtn;
  Ref<GameObject> MenuWallet;  // the wallet display, shown when the screen starts

  void Start() override;   // back to card 1; the wallet shown
  void Update() override;  // only card `characterNo` shown; the buttons follow the position
  void leftBtnPressed();   // one card back, unless on the first
  void rightBtnPressed();  // one card on, unless on the last

  static void Describe(ClassInfo<PlayerSelection>& c);

 private:
  void ShowOnly(int cardNo);
};
