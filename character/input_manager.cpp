/*
 * Polls the keys once per frame and turns them into command fields and direct calls, in the order
 * menus, movement, car, actions. With isAI set nothing is read; with control taken away the menu
 * keys still work, while the movement and aim fields keep their last values. Getting into or out
 * of a car takes two steps: HandleCar starts the character's move at once, and a delayed call
 * settles carInteractionFlag here and on the Interaction bridge.
 */
#include "character/input_manager.h"

#include "character/car_buttons.h"
#include "character/cgui.h"
#include "character/character.h"
#include "character/character_interaction.h"
#include "character/interaction.h"
#include "character/skill.h"
#include "common/scene_lookup.h"

namespace {
constexpr float kSwitchDelay = 2;  // seconds from starting to enter or leave until the flags follow

// +1 when only `plus` is held, -1 when only `minus` is, else 0.
float KeyAxis(KeyCode plus, KeyCode minus) {
  const bool p = Input::GetKey(plus), m = Input::GetKey(minus);
  return p == m ? 0.0f : (p ? 1.0f : -1.0f);
}
}  // namespace

void InputManager::OnCreate() {
  // The bindings are fixed: whatever a scene wrote goes.
  const InputManager defaults;
  // Only key bindings are copied; isAI, debugAimOn and the other settings keep what the scene gave
  // them.
  forward = defaults.forward, backward = defaults.backward, right = defaults.right, left = defaults.left;
  sprint = defaults.sprint, Jump = defaults.Jump, aim = defaults.aim;
  startInteraction = defaults.startInteraction, stopInteraction = defaults.stopInteraction;
  shoot = defaults.shoot, disarm = defaults.disarm;
  weaponSlot1 = defaults.weaponSlot1, weaponSlot2 = defaults.weaponSlot2, weaponSlot3 = defaults.weaponSlot3;
  nextFireMode = defaults.nextFireMode, dropItemInHands = defaults.dropItemInHands;
  reloadWeapon = defaults.reloadWeapon, showMenu = defaults.showMenu, hideMenu = defaults.hideMenu;
  useItem = defaults.useItem, showInventory = defaults.showInventory;
}

void InputManager::Update() {
  if (isAI) return;
  ReadMenuKeys();
  if (!isCharacterControllable) return;
  ReadMovement();
  HandleCar();
  ReadActions();
}

void InputManager::ReadMenuKeys() {
  CGUI* gui = character ? character->gui.Get() : nullptr;
  if (!gui) return;
  if (Input::GetKeyDown(showMenu)) gui->ShowIneractionMenu(true);
  if (Input::GetKeyDown(showInventory)) gui->ShowInventory(true);
  if (Input::GetKeyDown(hideMenu)) {
    gui->ShowIneractionMenu(false);
    gui->ShowInventory(false);
  }
}

void InputManager::ReadMovement() {
  vertical = KeyAxis(forward, backward);
  horizontal = KeyAxis(right, left);
  // Tested before scaling: the axes are -1, 0 or 1, so the sum is 0, 1 or 2 and 0.1 cleanly
  // separates standing from moving.
  isMove = vertical * vertical + horizontal * horizontal > 0.1f;
  // The sprint test sees last frame's aim: aiming slows the character from the frame after.
  speedMultiplyer = Input::GetKey(sprint) && !isAim ? kRunSpeed : kWalkSpeed;
  // Each axis is scaled on its own, so forward and right together give the full speed value on
  // both.
  vertical *= speedMultiplyer;
  horizontal *= speedMultiplyer;
  if (debugAimOn) {
    if (Input::GetKeyDown(aim)) isAim = !isAim;
  } else {
    isAim = Input::GetKey(aim);
  }
  isShootHold = Input::GetKey(shoot);
}

void InputManager::HandleCar() {
  Interaction* bridge = Interaction::Instance.Get();
  // A rolling car blocks both entering and leaving. Having no current car counts as standing, so
  // this test alone does not prove there is one.
  if (!bridge || !bridge->CurrentCarStands()) return;
  const bool gamepadY = Input::GetKey(KeyCode::JoystickButton3);
  const bool inCar = CarButtons::InCar();
  // Start and stop share the Return key by default; carInteractionFlag decides which branch a
  // press reaches. EnterFlag alone is enough to start, and it stays set until an interactive
  // object is close, so the attempt repeats each frame until then.
  if ((inCar || gamepadY || bridge->EnterFlag || Input::GetKeyDown(startInteraction)) &&
      !carInteractionFlag) {
    CharacterInteraction* use = character ? character->interaction.Get() : nullptr;
    if (InteractiveObject* door = use ? use->closestInteractiveObject.Get() : nullptr) {
      // Clearing the flag keeps Interaction::Update from placing the rig at the entry pose again
      // while it walks to the door.
      bridge->EnterFlag = false;
      CallLater("Interactionflagtrue", kSwitchDelay);
      character->StartGoToInteraction(door);
    }
  } else if ((!inCar || gamepadY || Input::GetKeyDown(stopInteraction)) && carInteractionFlag) {
    SceneLookup::Required(character.Get()).InterruptInteraction();
    CallLater("Interactionflagfalse", kSwitchDelay);
    // The bridge's flag drops now so that the car is held while the rig climbs out. This
    // component's own flag stays set until the delayed call, which needs it to carry out the swap.
    bridge->carInteractionFlag = false;
  }
}

void InputManager::ReadActions() {
  Character* who = character.Get();
  if (!who) return;
  Skill* skill = who->weaponsController.Get();
  if (Input::GetKeyDown(shoot)) who->Shoot();
  // Weapon keys need a skill, while shooting, fire mode and item use go to the character itself.
  // Slots count from 0, so the key for slot 1 selects index 0.
  if (skill) {
    if (Input::GetKeyDown(disarm)) skill->Disarm();
    if (Input::GetKeyDown(weaponSlot1)) skill->WeaponSlot(0);
    if (Input::GetKeyDown(weaponSlot2)) skill->WeaponSlot(1);
    if (Input::GetKeyDown(weaponSlot3)) skill->WeaponSlot(2);
  }
  if (Input::GetKeyDown(nextFireMode)) who->NextFireMode();
  if (skill && Input::GetKeyDown(dropItemInHands)) skill->DropItemInHands();
  if (skill && Input::GetKeyDown(reloadWeapon)) skill->ReloadWeapon();
  if (Input::GetKeyDown(useItem)) who->UseItem();
}

void InputManager::Interactionflagtrue() {
  carInteractionFlag = true;
  // From here on the bridge treats the rig as seated and lets the car take the player's input.
  if (Interaction* bridge = Interaction::Instance.Get()) bridge->carInteractionFlag = true;
}

void InputManager::Interactionflagfalse() {
  Interaction* bridge = Interaction::Instance.Get();
  // The flag is cleared below, so a second delayed call finds it false and does not repeat the
  // swap. The rig is switched off before the hero is switched on, with the kit told in between.
  if (carInteractionFlag && bridge) {
    if (GameObject* rig = bridge->CarInteractionPlayer.Get()) rig->SetActive(false);
    bridge->ExitCar();
    if (GameObject* hero = bridge->onFootPlayer.Get()) hero->SetActive(true);
  }
  carInteractionFlag = false;
  if (bridge) bridge->carInteractionFlag = false;
}

void InputManager::Describe(ClassInfo<InputManager>& c) {
  c.Inherit<Behaviour>()
      .Field("character", &InputManager::character)
      .Field("vertical", &InputManager::vertical)
      .Field("horizontal", &InputManager::horizontal)
      .Field("isAim", &InputManager::isAim)
      .Field("isMove", &InputManager::isMove)
      .Field("isShootHold", &InputManager::isShootHold)
      .Field("isAI", &InputManager::isAI)
      .Field("debugAimOn", &InputManager::debugAimOn)
      .Field("isCharacterControllable", &InputManager::isCharacterControllable)
      .Field("speedMultiplyer", &InputManager::speedMultiplyer)
      .Field("carInteractionFlag", &InputManager::carInteractionFlag)
      .Op("Interactionflagtrue", &InputManager::Interactionflagtrue)
      .Op("Interactionflagfalse", &InputManager::Interactionflagfalse);
}
REGISTER_CLASS(InputManager);
