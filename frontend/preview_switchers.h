// HatsController and ShadesController: preview switchers that show one of four hats or glasses on
// a display model, storing nothing. Kept together: each is four references and five buttons.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

// Shows `chosen` (1..4) of the four pieces and hides the others; 0 hides all four.
void ShowOneOfFour(const Ref<GameObject> (&pieces)[4], int chosen);

class HatsController : public Behaviour {
 public:
  Ref<GameObject> Hat1, Hat2, Hat3, Hat4;

  void OnClickOne() { Show(1); }  // hat 1 only
  void OnClickTwo() { Show(2); }
  void OnClickThree() { Show(3); }
  void OnClickFour() { Show(4); }
  void None() { Show(0); }  // all four hidden

  static void Describe(ClassInfo<HatsController>& c);

 private:
  void Show(int chosen);
};

class ShadesController : public Behaviour {
 public:
  Ref<GameObject> Shades1, Shades2, Shades3, Shades4;

  void OnClickOne() { Show(1); }  // glasses 1 only
  void OnClickTwo() { Show(2); }
  void OnClickThree() { Show(3); }
  void OnClickFour() { Show(4); }
  void None() { Show(0); }  // all four hidden

  static void Describe(ClassInfo<ShadesController>& c);

 private:
  void Show(int chosen);
};
