// StoreManager: the store list. Entries with a name, a price, a picture and a display object, one
// buy button that buys a locked entry or, for an owned one, selects it and goes on to the level
// selection, and a message panel for short notices. It also creates the starting cash (100) and
// "SelectedPlayer", and pays the daily reward (200, once per local calendar day).
//
// It sits on the menu controller's object. The list may be empty: the menu then uses it only for
// the starting values, the daily reward and the message panel.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/per_run.h"
#include "platform/ui.h"

// One entry of the list.
struct StoreElementProperties {
  std::string _Name;
  float _Price = 0;          // cash; fractions are kept in memory and rounded when stored
  SpriteAsset Props;         // the entry's picture
  Ref<GameObject> _Element;  // shown while the entry is on display

  static void Describe(ClassInfo<StoreElementProperties>& c);
};

class StoreManager : public Behaviour {
 public:
  // The live store list, set at creation.
  static inline SingletonSlot<StoreManager> instance;

  static constexpr int kStartingCash = 100;
  static constexpr int kDailyReward = 200;
  static constexpr float kMessageSeconds = 3.0f;

  float _TotalCash = 0;  // cash, refreshed every frame and spent by Buy
  int Index = 0;         // the entry on display
  int OldIndex = 0;      // the entry displayed before the last step
  bool isBuy = false;    // true: the button buys; false: it selects
  Ref<Text> TotalCash, _NameText, _PriceText;
  Ref<Image> _Attributes;  // shows the entry's picture
  Ref<Button> btnBuy;      // its image shows BuyImage or NextImage
  Ref<Image> LockImage;
  SpriteAsset BuyImage, NextImage;
  Ref<GameObject> _DialoguePanel;  // with a text widget among its children
  Ref<Button> dailyRewardButton;   // usable while today's reward is unpaid; its label tells when
  Ref<Text> dailyRewardLabel;
  std::vector<StoreElementProperties> StoreElements;

  void OnCreate() override;
  // Cash shown, entry Index on display, then "TotalCash" (100) and "SelectedPlayer" (0) created
  // when absent.
  void Start() override;
  void Update() override;

  void Next();      // wraps from the last entry to 0
  void Previous();  // wraps from 0 to the last entry
  // Buys the entry on display with cash ("Purchased!" or "Not Enough Coins!"), or selects an
  // owned one and goes on to the level selection.
  void Buy();
  void BackToMenu();  // the menu's main panel
  // Once per local calendar day: adds 200 to the cash and stores it (cut to a whole number),
  // "DailyReward" = "false" and today's date under "DailyRewardDay". A day that is not later than
  // the stored one (the same day, or a clock set back) pays nothing.
  void DailyReward();
  bool DailyRewardReady() const;
  void ShowStoreElement();  // entry Index on display, entry OldIndex off
  void HideStoreElement();  // entry OldIndex off, name and price emptied
  void CheckBuyStatus();    // owned ("PlayerLock" + Index, or entry 0): select look; else the buy look
  // The message panel with `msg` for 3 s; a new message stops the running one first.
  void ShowDialogue(std::string msg);

  static void Describe(ClassInfo<StoreManager>& c);

 private:
  Sequence Dialogue(std::string msg);
  bool HasEntry(int index) const { return index >= 0 && size_t(index) < StoreElements.size(); }
  void SetButtonLook(const SpriteAsset& look);
  void ShowDailyRewardState();
};
