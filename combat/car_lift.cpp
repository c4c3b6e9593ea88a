/*
 * Takes a car through offer, lift, carry and throw. Offer and Withdraw set or clear the candidate
 * car and its lifter while nothing is carried. LiftCar takes the car out of physics, hangs it over
 * the lifter's head and tweens it into the carrying pose; the end of that move sets overhead_,
 * which ThrowCar requires before releasing the car. The same flags drive the two buttons, so
 * changes of state are followed by ShowButtons.
 */
#include "combat/car_lift.h"

#include "combat/health_reports.h"
#include "combat/lift_zone.h"
#include "combat/throwing_car_module.h"
#include "common/scene_lookup.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace {
// The lifter's arms go up while it carries a car ("Carrying" in its animation controller).
void ShowCarrying(GameObject* lifter, bool carrying) {
  // Tolerates a null lifter, since Update calls this when the lifter may already be gone.
  if (Animation* animation = lifter ? lifter->GetComponent<Animation>() : nullptr)
    animation->SetBool("Carrying", carrying);
}
}  // namespace

void CarLift::Start() { hud = dynamic_cast<Behaviour*>(SceneLookup::FindBeside<HealthReports>(*this)); }

void CarLift::Update() {
  if (carrying_ && !carToBeLifted) {  // the carried car went with its lifter (the level failed)
    ShowCarrying(lifter_.Get(), false);
    carrying_ = overhead_ = false;
    lifter_ = {};
  }
  // An offer lapses when its lifter leaves play inside the zone (a car ride, the monster form):
  // leaving play ends contacts without an exit report.
  if (!carrying_ && carToBeLifted && (!lifter_ || !lifter_->ActiveInHierarchy())) {
    carToBeLifted = {};
    lifter_ = {};
  }
  // Refreshed every frame because the lifter can become inactive without any call reaching this
  // class.
  ShowButtons();
}

void CarLift::Offer(GameObject& car, GameObject& lifter) {
  // carToBeLifted also names the carried car, so an offer accepted now would make ThrowCar release
  // the wrong one.
  if (carrying_) return;
  carToBeLifted = &car;
  lifter_ = &lifter;
  ShowButtons();
}

void CarLift::Withdraw(const GameObject& car) {
  // Only the car on offer can be withdrawn: if B was offered after A, withdrawing A leaves B's
  // offer standing.
  if (carrying_ || carToBeLifted.Get() != &car) return;
  carToBeLifted = {};
  lifter_ = {};
  ShowButtons();
}

void CarLift::ShowButtons() {
  bool lifterShown = lifter_ && lifter_->ActiveInHierarchy();
  // While the car is still rising neither button shows: it is already carried but not yet
  // overhead.
  liftButton->SetActive(!carrying_ && carToBeLifted && lifterShown);
  throwButton->SetActive(carrying_ && overhead_ && lifterShown);
}

// Walks the car's whole hierarchy and records only colliders that were enabled, so
// RestoreColliders does not switch on any that were off before the lift.
void CarLift::StowColliders(GameObject& car) {
  for (const auto& component : car.Components())
    if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->Enabled()) {
      collider->SetEnabled(false);
      stowed_.emplace_back(collider);
    }
  for (Transform* part : car.GetTransform().Children()) StowColliders(part->GetGameObject());
}

void CarLift::RestoreColliders() {
  for (const Ref<Collider>& collider : stowed_)
    if (Collider* c = collider.Get()) c->SetEnabled(true);
  stowed_.clear();
}

void CarLift::LiftCar() {
  if (carrying_ || !carToBeLifted || !lifter_ || !lifter_->ActiveInHierarchy()) return;
  GameObject& car = *carToBeLifted;
  Transform& hold = liftCarParent->GetTransform();
  hold.SetParent(&lifter_->GetTransform(), false);
  // The hold sits on top of the lifter's head, so a taller body (the monster) carries it higher.
  float headTop = 0;
  // The top is the capsule's centre plus half its height: 0.9 + 1.8 / 2 = 1.8. Without a
  // CharacterController the hold stays at the lifter's origin.
  if (auto* body = lifter_->GetComponent<CharacterController>()) headTop = body->center.y + body->height / 2;
  hold.SetLocalPosition({0, headTop, 0});
  hold.SetLocalRotation({});
  Rigidbody& body = SceneLookup::Required(car.GetComponent<Rigidbody>());
  // Old motion is cleared and the body made kinematic so that the tweens below, not forces, decide
  // the car's pose.
  body.SetVelocity({});
  body.SetAngularVelocity({});
  body.SetKinematic(true);
  stowed_.clear();
  StowColliders(car);
  for (LiftZone* zone : car.GetComponentsInChildren<LiftZone>()) zone->HideMarker();
  // Must be read before the reparenting below; ThrowCar puts the car back under this parent.
  carHome_ = car.GetTransform().Parent();
  car.GetTransform().SetParent(&hold);
  carrying_ = true;
  overhead_ = false;
  ShowCarrying(lifter_.Get(), true);

  const Transform& pose = carTransform->GetTransform();
  Transform& carPose = car.GetTransform();
  // Both tweens aim at a pose local to the hold and last liftSeconds; only the move carries the
  // completion callback.
  Tweens::Play(
      Tweens::LocalRotateTo(carPose, pose.LocalRotation().EulerDegrees(), liftSeconds).SetOwner(this));
  raise_ = Tweens::Play(Tweens::LocalMoveTo(carPose, pose.LocalPosition(), liftSeconds)
                            .SetEase(Ease::OutQuad)
                            .SetOwner(this)
                            .OnComplete([this] {
                              overhead_ = true;
                              ShowButtons();
                            }));
  if (AudioSource* sound = liftSound.Get()) sound->Play();
  ShowButtons();
}

void CarLift::ThrowCar() {
  // Waiting for overhead_ keeps a throw from starting while the raise tween is still moving the
  // car.
  if (!carrying_ || !overhead_ || !carToBeLifted) return;
  GameObject& car = *carToBeLifted;
  // Along the camera's facing, level with the ground; the lifter's facing when the camera looks
  // straight down.
  Vec3 facing = lifter_->GetTransform().Forward();
  if (Camera* view = Camera::Main()) facing = view->GetTransform().Forward();
  facing = Vec3{facing.x, 0, facing.z};
  if (facing.Length() < 1e-3f) facing = lifter_->GetTransform().Forward();
  // Normalised after flattening, so the camera's pitch does not weaken the throw: (0.6, -0.8, 0)
  // becomes (0.6, 0, 0), then (1, 0, 0).
  facing = facing.Normalized();

  car.GetTransform().SetParent(carHome_.Get());
  liftCarParent->GetTransform().SetParent(nullptr);
  RestoreColliders();
  Rigidbody& body = SceneLookup::Required(car.GetComponent<Rigidbody>());
  // The body returns to physics before it gets its launch velocity, which then carries it on.
  body.SetKinematic(false);
  body.SetVelocity(facing * throwSpeed + Vec3::Up() * throwRise);
  if (auto* module = car.GetComponent<ThrowingCarModule>()) module->thisCarIsThrown = true;
  if (AudioSource* sound = throwSound.Get()) sound->Play();
  ShowCarrying(lifter_.Get(), false);

  // Cleared last, because the facing, the car's release and the lowering of the arms above still
  // need the lifter and the car.
  carrying_ = overhead_ = false;
  carToBeLifted = {};
  lifter_ = {};
  ShowButtons();
}

void CarLift::Describe(ClassInfo<CarLift>& c) {
  c.Inherit<Behaviour>()
      .Field("hud", &CarLift::hud)
      .Field("carToBeLifted", &CarLift::carToBeLifted)
      .Field("carTransform", &CarLift::carTransform)
      .Field("liftCarParent", &CarLift::liftCarParent)
      .Field("liftButton", &CarLift::liftButton)
      .Field("throwButton", &CarLift::throwButton)
      .Field("liftSound", &CarLift::liftSound)
      .Field("throwSound", &CarLift::throwSound)
      .Field("liftSeconds", &CarLift::liftSeconds)
      .Field("throwSpeed", &CarLift::throwSpeed)
      .Field("throwRise", &CarLift::throwRise)
      .Op("LiftCar", &CarLift::LiftCar)
      .Op("ThrowCar", &CarLift::ThrowCar);
}
REGISTER_CLASS(CarLift);
