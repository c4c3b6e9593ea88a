// The framework character's in-game GUI state: which menu is open, the highlighted interactive
// object and the two interface sounds. Opening a menu takes control from the character.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"

class Character;
class InteractiveObject;

class CGUI : public Behaviour {
 public:
  Ref<Character> character;
  bool showIneractionMenu = false;
  bool showInventory = false;
  bool showMainMenu = true;  // the pause menu is shown
  float screenCoefficientX = 1, screenCoefficientY = 1;
  Ref<InteractiveObject> activeInteractiveObject;
  SoundAsset failSound;       // an interaction was refused
  SoundAsset buildSound;      // crafted or equipped
  Ref<AudioSource> guiAudio;  // found on its own object at creation

  void SwitchControl(bool switcher);
  // Open or close one menu (the other closes); an open menu takes control from the character.
  // Ignored while the pause menu is shown.
  void ShowIneractionMenu(bool show);
  void ShowInventory(bool show);
  void PlayFailSound();
  void OnCreate() override;
  static void Describe(ClassInfo<CGUI>& c);
};
