// The framework character's input: turns keys, mouse buttons and the gamepad's Y button into the
// character's command values, opens and closes the GUI menus, and walks the character into and
// out of the current car for the car-entry bridge. The bindings are fixed at creation.
#pragma once

#include "platform/engine.h"
#include "platform/input.h"

class Character;

class InputManager : public Behaviour {
 public:
  // Bindings, set at creation whatever the scene holds.
  KeyCode forward = KeyCode::W, backward = KeyCode::S, right = KeyCode::D, left = KeyCode::A;
  KeyCode sprint = KeyCode::LeftShift;
  KeyCode Jump = KeyCode::Space;  // read, no action
  KeyCode aim = KeyCode::Mouse1;
  KeyCode startInteraction = KeyCode::Return, stopInteraction = KeyCode::Return;
  KeyCode shoot = KeyCode::Mouse0;
  KeyCode disarm = KeyCode::F;
  KeyCode weaponSlot1 = KeyCode::Alpha1, weaponSlot2 = KeyCode::Alpha2, weaponSlot3 = KeyCode::Alpha3;
  KeyCode nextFireMode = KeyCode::V;
  KeyCode dropItemInHands = KeyCode::G;
  KeyCode reloadWeapon = KeyCode::R;
  KeyCode showMenu = KeyCode::C, hideMenu = KeyCode::X;
  KeyCode useItem = KeyCode::BackQuote;
  KeyCode showInventory = KeyCode::Tab;

  Ref<Character> character;
  float vertical = 0;    // forward command in the animation's speed units (1.522809 walk)
  float horizontal = 0;  // sideways command, same units
  bool isAim = false;
  bool isMove = false;
  bool isShootHold = false;
  bool isAI = false;                    // designer-set: no input at all, no GUI
  bool debugAimOn = false;              // the aim key toggles; aiming survives control switches
  bool isCharacterControllable = true;  // the user's input produces commands
  float speedMultiplyer = 1.522809f;    // walking 1.522809, running 5.204679
  bool carInteractionFlag = false;      // the rig is seated in the car

  // Delayed calls, 2 seconds after the rig starts entering / leaving.
  void Interactionflagtrue();
  void Interactionflagfalse();

  void OnCreate() override;
  void Update() override;
  static void Describe(ClassInfo<InputManager>& c);

 private:
  void ReadMenuKeys();
  void ReadMovement();
  void HandleCar();
  void ReadActions();
};
