// The framework character's item container: everything held, the selected consumable that the
// use animation consumes a fifth of per use, and the per-kind lists beside it. Items are scene
// behaviours; the inventory holds references to them.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

class Character;
class Inventory;

// A held thing. The base kind belongs to no category list; the kinds override where they go.
class Item : public Behaviour {
 public:
  float amountLeft = 1;  // what is left of a consumable
  int visualIndex = 0;   // which hand-held model shows it
  float volume = 0;

  virtual std::string GetDescription() { return ""; }
  virtual std::string GetDitailedDescription() { return ""; }
  virtual void AddToInventory(Inventory& /*inventory*/) {}
  virtual void RemoveFromInventory(Inventory& /*inventory*/) {}
  virtual bool canCraft(Character& /*character*/) { return false; }
  virtual bool CheckAvailability(Inventory& /*inventory*/) { return true; }
  static void Describe(ClassInfo<Item>& c);
};

class Inventory : public Behaviour {
 public:
  Ref<Character> character;
  float maxVolume = 0;       // nominal capacity; not enforced
  float occupiedVolume = 0;  // sum of the volumes added minus those removed
  int selectedItemVisualIndex = 0;
  Ref<Item> selectedItem;
  std::vector<Ref<Item>> items;
  std::vector<Ref<Item>> consumableItems;
  std::vector<Ref<Item>> apples, bottles, flints, twigs, axes, picks;
  std::vector<Ref<Item>> craftItems;  // one recipe item per craftable kind

  void AddItem(Item* item);
  void RemoveItem(Item* item);
  // Takes a fifth of the selected consumable; one used up leaves and the next is selected.
  void UseSelectedItem();
  static void Describe(ClassInfo<Inventory>& c);
};
