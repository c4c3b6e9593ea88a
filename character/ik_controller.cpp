/*
 * Eases the head and hand weights toward their goals each frame and passes the results to the
 * animation during its IK pass. Callers set goals and attach the hand targets to nodes;
 * AfterUpdate moves the weights and OnIkPass applies them, so poses fade instead of snapping. Feet
 * are different: their weights come straight from animation parameters and their targets from a
 * ray to the ground. The arm and aim poses need character to be set before they are called.
 */
#include "character/ik_controller.h"

#include <algorithm>

#include "character/character.h"
#include "character/skill.h"

namespace {
// Snaps a hand target onto the node it should hold and keeps it there.
void HoldOn(Transform* target, Transform* onto) {
  // With either node null the target keeps its earlier parent and pose.
  if (!target || !onto) return;
  // Parenting with a zero local pose lets the target follow the node without a copy each frame.
  target->SetParent(onto, false);
  target->SetLocalPosition(Vec3::Zero());
  target->SetLocalRotation(Quat::Identity());
}
}  // namespace

void IKController::OnCreate() {
  animator = GetGameObject().GetComponent<Animation>();
  lookAtTarget = &Runtime::Get().CreateObject("Look At Target")->GetTransform();
  lookAtWeightGoal = 1;
}

void IKController::AfterUpdate() {
  // Share of the remaining gap closed this frame. With 0.1 s and a 0.02 s frame t is 0.2, so a
  // weight going from 0 to 1 reads 0.2, then 0.36. The cap at 1 stops a long frame from
  // overshooting the goal.
  const float t = std::min(Time::DeltaTime() / handsWeightTime, 1.0f);
  lookAtWeight += (lookAtWeightGoal - lookAtWeight) * t;
  rightHandWeight += (rightHandWeightGoal - rightHandWeight) * t;
  leftHandWeight += (leftHandWeightGoal - leftHandWeight) * t;
  Character* who = character.Get();
  if (who && who->cameraTarget && lookAtTarget) {
    lookAtTarget->SetPosition(Lerp(lookAtTarget->Position(), who->cameraTarget->Position(), t));
  }
}

void IKController::OnIkPass(int /*layer*/) {
  Animation* model = animator.Get();
  Character* who = character.Get();
  if (!model || !who) return;
  if (lookAtTarget) {
    model->SetLookAtWeight(lookAtWeight);
    model->SetLookAtPosition(lookAtTarget->Position());
  }
  leftFootWeight = model->GetFloat("leftFootWeight");
  rightFootWeight = model->GetFloat("rightFootWeight");
  PlaceFoot(*model, IkLimb::LeftFoot, leftFootWeight);
  PlaceFoot(*model, IkLimb::RightFoot, rightFootWeight);

  const auto reach = [&](IkLimb hand, float weight, Transform* target) {
    if (!target) return;
    model->SetIkPositionWeight(hand, weight);
    model->SetIkRotationWeight(hand, weight);
    model->SetIkPosition(hand, target->Position());
    model->SetIkRotation(hand, target->Rotation());
  };
  reach(IkLimb::RightHand, rightHandWeight, who->rightHandIKTarget.Get());
  reach(IkLimb::LeftHand, leftHandWeight, who->leftHandIKTarget.Get());
}

void IKController::PlaceFoot(Animation& model, IkLimb foot, float weight) {
  model.SetIkPositionWeight(foot, weight);
  model.SetIkRotationWeight(foot, weight);
  const Vec3 animated = model.IkPosition(foot);
  RaycastHit hit;
  const auto layers = static_cast<uint32_t>(character->footPlacementLayer);
  // The ray starts one unit above the animated foot and is two long, so it finds ground up to one
  // unit above or below it. Without a hit the foot keeps its animated goal.
  if (!Physics::Raycast(animated + Vec3::Up(), -Vec3::Up(), hit, 2, layers, TriggerQuery::Ignore)) return;
  model.SetIkPosition(foot, hit.point + character->footOffset);
  Vec3 along = model.IkRotation(foot) * Vec3::Forward();
  // Removes the part of the foot's forward that points along the ground normal, leaving a
  // direction in the slope. Forward (0, 0, 1) on normal (0, 0.8, -0.6) gives (0, 0.48, 0.64), toes
  // up the slope.
  along = along - hit.normal * Dot(along, hit.normal);
  // A forward almost parallel to the normal leaves no usable direction, so the animated rotation
  // stays.
  if (along.LengthSquared() > 1e-8f) model.SetIkRotation(foot, Quat::LookRotation(along, hit.normal));
}

void IKController::EngageArmPose() {
  Skill* skill = character->weaponsController.Get();
  if (!skill || skill->GetWeaponIndex() != 0) return;
  leftHandWeightGoal = 1;
  HoldOn(character->leftHandIKTarget.Get(), skill->GetCurrentFirearmLeftHandArmed());
}

// Zeroes the weight as well as the goal, so the left hand lets go at once rather than fading.
void IKController::DisengageArmPose() { leftHandWeight = leftHandWeightGoal = 0; }

void IKController::EngageAim() {
  Skill* skill = character->weaponsController.Get();
  if (!skill) return;
  rightHandWeightGoal = 1;
  HoldOn(character->rightHandIKTarget.Get(), skill->GetRightHandAim());
  leftHandWeightGoal = 1;
  HoldOn(character->leftHandIKTarget.Get(), skill->GetLeftHandAim());
  lookAtWeightGoal = 0;
}

void IKController::DisengageAim() {
  // For weapon index 0 this moves the left hand from the aim node back to the armed node and keeps
  // its goal at 1. Index 1 is ignored there and gets its left hand released below.
  EngageArmPose();
  rightHandWeightGoal = 0;
  lookAtWeightGoal = 1;
  Skill* skill = character->weaponsController.Get();
  if (skill && skill->GetWeaponIndex() == 1) leftHandWeightGoal = 0;
}

void IKController::Describe(ClassInfo<IKController>& c) {
  c.Inherit<Behaviour>()
      .Field("character", &IKController::character)
      .Field("lookAtTarget", &IKController::lookAtTarget)
      .Field("lookAtWeight", &IKController::lookAtWeight)
      .Field("lookAtWeightGoal", &IKController::lookAtWeightGoal)
      .Field("rightHandWeight", &IKController::rightHandWeight)
      .Field("rightHandWeightGoal", &IKController::rightHandWeightGoal)
      .Field("leftHandWeight", &IKController::leftHandWeight)
      .Field("leftHandWeightGoal", &IKController::leftHandWeightGoal)
      .Field("handsWeightTime", &IKController::handsWeightTime)
      .Field("footPosL", &IKController::footPosL)
      .Field("footPosR", &IKController::footPosR)
      .Field("leftFootWeight", &IKController::leftFootWeight)
      .Field("rightFootWeight", &IKController::rightFootWeight)
      // The arm poses are not operations: clip events of the same name go to the skill.
      .Op("SetLookAtWeight", &IKController::SetLookAtWeight);
}
REGISTER_CLASS(IKController);
