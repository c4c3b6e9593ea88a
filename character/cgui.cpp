/*
 * Keeps the flags of the in-game menus and ties them to control of the character. Both menu calls
 * end in SwitchControl, so opening a menu takes control away and closing it gives control back.
 * With no character linked, only the flags change.
 */
#include "character/cgui.h"

#include "character/character.h"
#include "character/interactive_object.h"

void CGUI::OnCreate() { guiAudio = GetGameObject().GetComponent<AudioSource>(); }

void CGUI::SwitchControl(bool switcher) {
  if (character) character->SwitchControl(switcher);
}

void CGUI::ShowIneractionMenu(bool show) {
  // showMainMenu starts true, so neither menu call has any effect until it is cleared.
  if (showMainMenu) return;
  showIneractionMenu = show;
  showInventory = false;
  SwitchControl(!show);
}

// Passing false also closes an open interaction menu, since that flag is cleared either way.
void CGUI::ShowInventory(bool show) {
  if (showMainMenu) return;
  showIneractionMenu = false;
  showInventory = show;
  SwitchControl(!show);
}

void CGUI::PlayFailSound() {
  if (guiAudio) guiAudio->PlayOneShot(failSound);
}

void CGUI::Describe(ClassInfo<CGUI>& c) {
  c.Inherit<Behaviour>()
      .Field("character", &CGUI::character)
      .Field("showIneractionMenu", &CGUI::showIneractionMenu)
      .Field("showInventory", &CGUI::showInventory)
      .Field("showMainMenu", &CGUI::showMainMenu)
      .Field("screenCoefficientX", &CGUI::screenCoefficientX)
      .Field("screenCoefficientY", &CGUI::screenCoefficientY)
      .Field("activeInteractiveObject", &CGUI::activeInteractiveObject)
      .Field("failSound", &CGUI::failSound)
      .Field("buildSound", &CGUI::buildSound)
      .Field("guiAudio", &CGUI::guiAudio)
      .Op("SwitchControl", &CGUI::SwitchControl)
      .Op("ShowIneractionMenu", &CGUI::ShowIneractionMenu)
      .Op("ShowInventory", &CGUI::ShowInventory)
      .Op("PlayFailSound", &CGUI::PlayFailSound);
}
REGISTER_CLASS(CGUI);
