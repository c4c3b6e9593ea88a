/*
 * Turns commands into a heading and animation parameters every frame, and links the character's
 * parts to each other. OnCreate must come first, because it finds the parts and makes the nodes
 * that Update relies on. Update then reads commands, writes parameters, turns the model and
 * refreshes the camera's zoom and the aim angle. The flags canControl and followPhysics, which
 * CharacterInteraction switches, decide where the commands come from. Requests such as shooting or
 * interacting are handed on to the skill or the interaction part.
 */
#include "character/character.h"

#include <cmath>

#include "character/animator_events.h"
#include "character/animator_movement.h"
#include "character/camera_controller.h"
#include "character/cgui.h"
#include "character/character_interaction.h"
#include "character/character_ragdoll_controller.h"
#include "character/ik_controller.h"
#include "character/input_manager.h"
#include "character/inventory.h"
#include "character/skill.h"
#include "common/scene_lookup.h"
#include "platform/kits/car_controller.h"

namespace {
// Made once at start-up, because these parameters are set on every Update.
const NameId kIsAim = NameId::Of("IsAim");
const NameId kIsMove = NameId::Of("IsMove");
const NameId kIsArmed = NameId::Of("IsArmed");
const NameId kIsReloadWeapon = NameId::Of("IsReloadWeapon");
}  // namespace

void Character::OnCreate() {
  GameObject& self = GetGameObject();
  // The animation parts sit on the model's object, the others on the character's own. A part that
  // is not found stays null here, but Update requires the skill, the input and the animator.
  if (Animation* model = animator.Get()) {
    GameObject& modelObject = model->GetGameObject();
    animatorMovement = modelObject.GetComponent<AnimatorMovement>();
    ik = modelObject.GetComponent<IKController>();
    animatorEvents = modelObject.GetComponent<AnimatorEvents>();
  }
  input = self.GetComponent<InputManager>();
  interaction = self.GetComponent<CharacterInteraction>();
  weaponsController = self.GetComponent<Skill>();
  skillFirearmsVariables = self.GetComponent<SkillFirearmsVariables>();
  ragdoll = self.GetComponent<CharacterRagdollController>();
  inventory = self.GetComponent<Inventory>();
  if (weaponsController) weaponsController->skillFirearmsVariables = skillFirearmsVariables;
  if (animatorMovement) {
    animatorMovement->physicsTransform = &GetTransform();
    animatorMovement->body = Body();
  }

  // The back links must be in place before the parts start working: CharacterInteraction, for one,
  // uses its character without a null check.
  if (animatorEvents) animatorEvents->character = this;
  if (animatorMovement) animatorMovement->character = this;
  if (interaction) interaction->character = this;
  if (input) input->character = this;
  if (weaponsController) weaponsController->character = this;
  if (ragdoll) ragdoll->character = this;
  if (gui) gui->character = this;
  if (inventory) inventory->character = this;
  if (ik) ik->character = this;

  // The camera gets this same node, so ReadCommands aims the heading at the point the camera
  // shares.
  cameraTarget = &Runtime::Get().CreateObject("Camera Target")->GetTransform();
  if (cameraController) cameraController->cameraTarget = cameraTarget;
  moveTarget = &Runtime::Get().CreateObject("Move Target")->GetTransform();
  // Kept so that CharacterInteraction can detach the rig root again when it hands the body back.
  originalParent = GetTransform().Parent();
}

// Prefers the collider the physics body names as primary. Without a body it takes one on the
// character's own object, so the result can be null.
Collider* Character::BodyCollider() const {
  Rigidbody* body = Body();
  return body ? body->Primary() : GetGameObject().GetComponent<Collider>();
}

// Picks the source of this frame's commands. With canControl set they are the user's; otherwise,
// with followPhysics set, the character walks to moveTarget. With both off nothing is written, so
// the zeros left by StopCharacter stay in force.
void Character::ReadCommands() {
  Skill& skill = SceneLookup::Required(weaponsController.Get());
  InputManager& commands = SceneLookup::Required(input.Get());
  const Vec3 here = GetTransform().Position();
  if (canControl) {
    skill.SetIsAim(commands.isAim);
    vertical = commands.vertical;
    horizontal = commands.horizontal;
    isMove = commands.isMove;
    // During a reload the hold flag keeps its last value.
    if (!skill.GetIsReloadWeapon()) skill.SetIsShootHold(commands.isShootHold);
    if (CameraController* camera = cameraController.Get()) {
      // When aiming, the heading runs from the body to the camera target, otherwise along the
      // camera's view.
      horizontalForward =
          commands.isAim && cameraTarget ? cameraTarget->Position() - here : camera->GetTransform().Forward();
    }
  } else if (followPhysics) {
    // The user can still aim during the walk, but held fire is forced off.
    skill.SetIsAim(commands.isAim);
    horizontal = 0;
    skill.SetIsShootHold(false);
    vertical = kWalkSpeed;
    isMove = true;
    horizontalForward = moveTarget->Position() - here;
  }
}

// Runs after ReadCommands, which has already checked that the skill exists. Aim is read back from
// the skill rather than the input, so the model shows the state the skill holds.
void Character::WriteParameters() {
  Animation& model = SceneLookup::Required(animator.Get());
  Skill& skill = *weaponsController;
  const float dt = Time::DeltaTime();
  model.SetBool(kIsAim, skill.GetIsAim());
  model.SetFloat("Vertical", vertical, moveDampTime, dt);
  model.SetFloat("Horizontal", horizontal, moveDampTime, dt);
  model.SetBool(kIsMove, isMove);
  if (CarController* car = carController.Get()) model.SetFloat("Steering", car->steer, moveDampTime, dt);
  model.SetFloat("AimAngle", aimAngle, moveDampTime, dt);
  model.SetBool(kIsArmed, skill.GetIsArmed());
  model.SetBool(kIsReloadWeapon, skill.GetIsReloadWeapon());
}

void Character::Update() {
  ReadCommands();
  WriteParameters();
  if (animatorMovement) animatorMovement->Turn();
  if (CameraController* camera = cameraController.Get()) {
    camera->isZoom = weaponsController->GetIsAim();
    const Vec3 view = camera->GetTransform().Forward();
    const Vec3 down = -GetTransform().Up();
    // A level view gives a dot product of 0 and so 90 degrees; looking straight down gives 1 and 0
    // degrees. The clamp keeps a rounding excess such as 1.0000001 from turning acos into NaN.
    // WriteParameters has already run, so the model receives this angle on the next frame.
    aimAngle = std::acos(Clamp(Dot(view.Normalized(), down), -1.0f, 1.0f)) * 57.29578f;
  }
}

// The skill is asked first and can stop the request before the interaction part hears of it.
void Character::StartGoToInteraction(InteractiveObject* interactiveObject) {
  Skill& skill = SceneLookup::Required(weaponsController.Get());
  if (!skill.CheckIfCanStartGoToInteraction()) return;
  skill.StartGoToInteraction();
  SceneLookup::Required(interaction.Get()).StartGoToInteraction(interactiveObject);
}

void Character::InterruptInteraction() { SceneLookup::Required(interaction.Get()).InterruptInteraction(); }

void Character::Shoot() { SceneLookup::Required(weaponsController.Get()).SetShootTrigger(true); }

void Character::NextFireMode() { SceneLookup::Required(weaponsController.Get()).NextFireMode(); }

// Needs a selected item, no armed weapon and an interaction part in its Move state; otherwise the
// call does nothing.
void Character::UseItem() {
  Inventory* items = inventory.Get();
  if (!items || !items->selectedItem || weaponsController->GetIsArmed()) return;
  if (!interaction || interaction->GetState() != CharacterInteraction::State::Move) return;
  Animation& model = SceneLookup::Required(animator.Get());
  model.SetTrigger("UseItem");
  model.SetInt("ItemIndex", items->selectedItemVisualIndex);
  if (ik) ik->lookAtWeightGoal = 0;
}

// Gates the input and the camera, and leaves canControl alone. The stored commands are cleared in
// both directions, because ReadCommands copies them each frame and an old walk command would
// otherwise carry on. Aim survives only while debugAimOn is set.
void Character::SwitchControl(bool switcher) {
  if (cameraController) cameraController->isControllable = switcher;
  InputManager& commands = SceneLookup::Required(input.Get());
  commands.isCharacterControllable = switcher;
  commands.vertical = commands.horizontal = 0;
  commands.isMove = false;
  if (!commands.debugAimOn) commands.isAim = false;
  commands.isShootHold = false;
}

// Clears the character's own copies, not the input's, so with canControl set the next ReadCommands
// fills them again.
void Character::StopCharacter() {
  if (weaponsController) weaponsController->SetIsAim(false);
  isMove = false;
  vertical = horizontal = 0;
  horizontalForward = Vec3::Zero();
}

void Character::Jump() {
  if (Rigidbody* body = Body()) body->AddForce(jumpForce);
}

// Of the public commands, only StartGoToInteraction has no Op entry.
void Character::Describe(ClassInfo<Character>& c) {
  c.Inherit<Behaviour>()
      .Field("animator", &Character::animator)
      .Field("animatorEvents", &Character::animatorEvents)
      .Field("animatorMovement", &Character::animatorMovement)
      .Field("input", &Character::input)
      .Field("interaction", &Character::interaction)
      .Field("weaponsController", &Character::weaponsController)
      .Field("skillFirearmsVariables", &Character::skillFirearmsVariables)
      .Field("ragdoll", &Character::ragdoll)
      .Field("inventory", &Character::inventory)
      .Field("ik", &Character::ik)
      .Field("vertical", &Character::vertical)
      .Field("horizontal", &Character::horizontal)
      .Field("isMove", &Character::isMove)
      .Field("moveDampTime", &Character::moveDampTime)
      .Field("gui", &Character::gui)
      .Field("cameraController", &Character::cameraController)
      .Field("moveTarget", &Character::moveTarget)
      .Field("canControl", &Character::canControl)
      .Field("followPhysics", &Character::followPhysics)
      .Field("horizontalForward", &Character::horizontalForward)
      .Field("cameraCenter", &Character::cameraCenter)
      .Field("cameraTarget", &Character::cameraTarget)
      .Field("aimAngle", &Character::aimAngle)
      .Field("carController", &Character::carController)
      .Field("footPlacementLayer", &Character::footPlacementLayer)
      .Field("footOffset", &Character::footOffset)
      .Field("targetTransform", &Character::targetTransform)
      .Field("rotateSmoothnessAim", &Character::rotateSmoothnessAim)
      .Field("jumpForce", &Character::jumpForce)
      .Field("originalParent", &Character::originalParent)
      .Field("ItemsInHand", &Character::ItemsInHand)
      .Field("leftHandIKTarget", &Character::leftHandIKTarget)
      .Field("rightHandIKTarget", &Character::rightHandIKTarget)
      .Op("InterruptInteraction", &Character::InterruptInteraction)
      .Op("Shoot", &Character::Shoot)
      .Op("NextFireMode", &Character::NextFireMode)
      .Op("UseItem", &Character::UseItem)
      .Op("SwitchControl", &Character::SwitchControl)
      .Op("StopCharacter", &Character::StopCharacter)
      .Op("Jump", &Character::Jump);
}
REGISTER_CLASS(Character);
