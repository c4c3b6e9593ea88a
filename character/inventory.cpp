/*
 * Keeps the item list, the occupied volume and the selected consumable in step. Adding and
 * removing do the shared bookkeeping here, then call the item's own hook, where a kind can enter
 * or leave its category lists. Using the selection drains it and removes it once spent.
 */
#include "character/inventory.h"

#include <algorithm>

#include "character/character.h"

void Item::Describe(ClassInfo<Item>& c) {
  c.Inherit<Behaviour>()
      .Field("amountLeft", &Item::amountLeft)
      .Field("visualIndex", &Item::visualIndex)
      .Field("volume", &Item::volume);
}
REGISTER_CLASS(Item);

void Inventory::AddItem(Item* item) {
  if (!item) return;
  occupiedVolume += item->volume;
  items.emplace_back(item);
  item->AddToInventory(*this);
  // Checked after the hook, which may have just added the item to consumableItems. Only a sole
  // consumable is selected here, so picking up a second one leaves the selection alone.
  if (consumableItems.size() == 1 && consumableItems[0]) {
    selectedItem = consumableItems[0];
    selectedItemVisualIndex = consumableItems[0]->visualIndex;
  }
}

void Inventory::RemoveItem(Item* item) {
  if (!item) return;
  occupiedVolume -= item->volume;
  auto at = std::find(items.begin(), items.end(), Ref<Item>(item));
  if (at != items.end()) items.erase(at);
  item->RemoveFromInventory(*this);
}

void Inventory::UseSelectedItem() {
  Item* item = selectedItem.Get();
  if (!item) return;
  item->amountLeft -= 0.2f;
  // Repeated float subtraction may not land exactly on zero, so anything under 0.01 counts as
  // spent: 1, 0.8, 0.6, 0.4, 0.2, then about 0 on the fifth use.
  if (item->amountLeft >= 0.01f) return;
  RemoveItem(item);
  // Relies on the item's RemoveFromInventory hook having taken it out of consumableItems; a spent
  // item still at the front would be selected again.
  if (consumableItems.empty() || !consumableItems[0]) {
    selectedItem = nullptr;
  } else {
    selectedItem = consumableItems[0];
    selectedItemVisualIndex = consumableItems[0]->visualIndex;
  }
}

void Inventory::Describe(ClassInfo<Inventory>& c) {
  c.Inherit<Behaviour>()
      .Field("character", &Inventory::character)
      .Field("maxVolume", &Inventory::maxVolume)
      .Field("occupiedVolume", &Inventory::occupiedVolume)
      .Field("selectedItemVisualIndex", &Inventory::selectedItemVisualIndex)
      .Field("selectedItem", &Inventory::selectedItem)
      .Field("items", &Inventory::items)
      .Field("consumableItems", &Inventory::consumableItems)
      .Field("apples", &Inventory::apples)
      .Field("bottles", &Inventory::bottles)
      .Field("flints", &Inventory::flints)
      .Field("twigs", &Inventory::twigs)
      .Field("axes", &Inventory::axes)
      .Field("picks", &Inventory::picks)
      .Field("craftItems", &Inventory::craftItems)
      .Op("UseSelectedItem", &Inventory::UseSelectedItem);
}
REGISTER_CLASS(Inventory);
