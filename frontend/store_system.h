// StoreSystem: the character store. A catalogue of six playable characters on the store stage,
// each with a price, a lock mark, its own hat, four shop hats and four pairs of glasses. The player
// browses (every entry put on display becomes "SelectedPlayer"), buys locked entries with cash,
// dresses the displayed character (one hat and one glasses choice for the whole game, free) and
// selects an owned entry to go on to the level selection.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/per_run.h"
#include "platform/ui.h"

// One catalogue entry; every object is required.
struct Cars {
  std::string CarName;
  Ref<Transform> Car;             // the character model on the stage
  Ref<GameObject> CarProperties;  // its properties display, shown with the model
  int carPrice = 0;               // cash
  bool isPurchased = false;       // set on purchase; ownership itself is "PurchasedCar" + index
  Ref<GameObject> Shades1, Shades2, Shades3, Shades4;
  Ref<GameObject> OriginalHat;
  Ref<GameObject> Hat1, Hat2, Hat3, Hat4;
  Ref<GameObject> Lock;  // shown while the entry is not owned

  static void Describe(ClassInfo<Cars>& c);
};

class StoreSystem : public Behaviour {
 public:
  // The live store, set at creation. The gameplay scene reads the last displayed entry through
  // SelectedIndexForGameplay() once the menu scene is gone.
  static inline SingletonSlot<StoreSystem> instance;

  static constexpr float kNotEnoughCashSeconds = 2.0f;  // how long the short-cash panel shows

  Ref<Text> CarPrice;         // the displayed entry's price, or "Ready" when owned
  std::vector<Cars> myCars;   // exactly six entries
  int SeclectedCarIndex = 0;  // the entry on display
  Ref<Button> buy;            // shown only for entries not owned
  Ref<Button> select;         // interactable only for owned entries
  float _TotalCash = 0;
  Ref<Text> TotalCash;
  Ref<GameObject> notEnoughCash;
  int carIndex = 0;  // where next and previous browse from (direct picks leave it)

  void OnCreate() override;
  void Start() override;   // entry 0 owned; the lock and buy button per "UnlockCar"; cash shown
  void Update() override;  // cash display (trailing the store by one frame)
  void OnDestroy() override;

  void Bike1() { Pick(0); }
  void Bike2() { Pick(1); }
  void Bike3() { Pick(2); }
  void Bike4() { Pick(3); }
  void Bike5() { Pick(4); }
  void Bike6() { Pick(5); }
  void NextCar();  // wraps from the last entry to 0
  void PrevCar();  // wraps from 0 to the last entry
  // Puts entry `index` (0..5) on display and stores it under "SelectedPlayer"; another index is
  // refused with a log line.
  void SelectCar(int index);
  void CarPurChaseCheck();  // buy, select, price and lock widgets of the entry on display
  // Buys the entry on display when its price is at most "TotalCash"; otherwise nothing is bought
  // and the not-enough-cash panel shows for 2 s.
  void PurchaseCar();
  void SelectedCar();  // on to the level selection
  void OnClickBack();  // back to the main panel
  void OnClickOne() { ChooseGlasses(1); }
  void OnClickTwo() { ChooseGlasses(2); }
  void OnClickThree() { ChooseGlasses(3); }
  void OnClickFour() { ChooseGlasses(4); }
  void NoneGlass() { ChooseGlasses(0); }
  void OnClickHat1() { ChooseHat(1); }
  void OnClickHat2() { ChooseHat(2); }
  void OnClickHat3() { ChooseHat(3); }
  void OnClickHat4() { ChooseHat(4); }
  void NoneHat() { ChooseHat(0); }
  void OnReset();           // no glasses, no hat
  void HideNoEnoughCash();  // also cancels its own pending call

  // The entry last on display in this run: the live store's, else the one the last store held
  // when it went; -1 when no store has existed in this run.
  static int SelectedIndexForGameplay();

  static void Describe(ClassInfo<StoreSystem>& c);

 private:
  void Pick(int index);
  // k = 1..4 wears that item, 0 none; stores the four keys and previews on the entry on display.
  void ChooseGlasses(int k);
  void ChooseHat(int k);
  Cars* Displayed();
  // The entry on display when the store was left, for the gameplay scene; none at the start of a run.
  struct Remembered {
    int lastDisplayedIndex = -1;
  };
  static inline PerRunValues<Remembered> remembered_;
};
