#include "character/car_physics.h"

#include <algorithm>
#include <cmath>

#include "character/character.h"
#include "character/character_interaction.h"
#include "character/character_ragdoll_controller.h"
#include "common/scene_lookup.h"
#include "platform/input.h"
#include "platform/kits/car_engine_sound.h"

namespace {
constexpr float kHeightStep = 0.1f;  // metres per frame with Left Shift or Left Control held
constexpr float kTurnRate = 3;       // per second, divided by the turning time constant

float WaterDensity() { return CarPhysics::waterDensity; }
}  // namespace

void CarPhysics::OnCreate() {
  // The weight of the medium the body displaces: its volume (mass over density) in water.
  Rigidbody* body = GetComponent<Rigidbody>();
  float mass = body ? body->mass : 0;
  localArchimedesForce = {0, mass / density * std::fabs(Physics::Gravity().y) * waterDensity, 0};
  engineOn = false;
  isMove = false;
  horizontalForward = {};
}

void CarPhysics::StartEngine() { SetEngine(true); }

void CarPhysics::OffEngine() { SetEngine(false); }

void CarPhysics::SetEngine(bool on) {
  engineOn = on;
  drivingController->controlled = on;
  // A car may go without engine sounds; the switch itself does not depend on them.
  if (auto* sound = drivingController->GetComponent<CarEngineSound>()) {
    if (on)
      sound->StartEngine();
    else
      sound->StopEngine();
  }
  headlights->SetActive(on);
  if (lamps) lamps->SetLit(on);
}

Rigidbody& CarPhysics::Body() {
  // Looked up once rather than every frame: every car on the street has this behaviour.
  if (!body_) body_ = GetComponent<Rigidbody>();
  return SceneLookup::Required(body_.Get());
}

void CarPhysics::Update() {
  Rigidbody& body = Body();
  const Transform& pose = body.GetTransform();
  if (visual) visual->SetPositionAndRotation(pose.Position(), pose.Rotation());
  if (!engineOn) return;

  if (Input::GetKeyDown(KeyCode::F) && hoverAllowed) floatingCar = !floatingCar;
  if (Input::GetKeyDown(KeyCode::Space)) body.AddForce(jumpForce);
  if (!floatingCar) return;
  Hover(body);
  PushByKeys(body);
  TurnToHeading(body);
}

void CarPhysics::Hover(Rigidbody& body) {
  float height = levitationHeight;
  RaycastHit hit;
  if (!Physics::Raycast(body.GetTransform().Position(), Vec3{0, -1, 0}, hit, kInfinity, uint32_t(mask)))
    return;
  if (!(hit.distance < height)) return;
  // Deeper below the hover height lifts harder; the first term brakes all motion near the ground.
  float k = std::clamp((height - hit.distance) / height, 0.0f, 1.0f);
  body.AddForce(body.Velocity() * -body.mass + localArchimedesForce * std::sqrt(k));
}

void CarPhysics::PushByKeys(Rigidbody& body) {
  bool w = Input::GetKey(KeyCode::W), a = Input::GetKey(KeyCode::A), d = Input::GetKey(KeyCode::D),
       s = Input::GetKey(KeyCode::S), up = Input::GetKey(KeyCode::LeftShift),
       down = Input::GetKey(KeyCode::LeftControl);
  if (!(w || a || d || s || up || down)) {
    isMove = false;  // the heading keeps its last value
    return;
  }
  isMove = true;
  const Transform& t = body.GetTransform();
  if (w) body.AddForce(t.Forward() * forceMultiplyer);
  if (a) body.AddForce(t.Right() * -forceMultiplyer);
  if (d) body.AddForce(t.Right() * forceMultiplyer);
  if (s) body.AddForce(t.Forward() * -forceMultiplyer);
  if (up) levitationHeight += kHeightStep;
  if (down) levitationHeight -= kHeightStep;
  levitationHeight = std::max(levitationHeight, 0.0f);
  Vec3 heading = cameraController->GetTransform().Forward();
  heading.y = 0;
  horizontalForward = heading;
}

void CarPhysics::TurnToHeading(Rigidbody& body) {
  Transform& t = body.GetTransform();
  Vec3 forward = t.Forward().Normalized();
  Vec3 heading = horizontalForward.Length() > 0 ? horizontalForward.Normalized() : Vec3{};
  // Facing the heading turns slowest (1); facing away fastest (0.2).
  rotateSmoothness = (Dot(forward, heading) + 1.5f) / 2.5f;
  float blend = std::min(Time::DeltaTime() * kTurnRate / rotateSmoothness, 1.0f);
  Vec3 next = Lerp(forward, horizontalForward, blend);
  // A blend that cancels the direction out (no heading yet, or straight behind) leaves none to face.
  if (next.Length() < 1e-4f) return;
  t.SetForward(next);
}

void CarPhysics::OnCollisionEnter(const Collision& collision) {
  auto* struck = collision.GetGameObject().GetComponent<CharacterInteraction>();
  if (!struck) return;
  Rigidbody& body = Body();
  if (body.Speed() > fatalSpeed) struck->character->ragdoll->killTrigger = true;
}

void CarPhysics::Describe(ClassInfo<CarPhysics>& c) {
  c.Inherit<Behaviour>()
      .Field("visual", &CarPhysics::visual)
      .Field("engineOn", &CarPhysics::engineOn)
      .Field("cameraController", &CarPhysics::cameraController)
      .Field("mask", &CarPhysics::mask)
      .StaticProperty("waterDensity", &WaterDensity)
      .Field("density", &CarPhysics::density)
      .Field("localArchimedesForce", &CarPhysics::localArchimedesForce)
      .Field("forceMultiplyer", &CarPhysics::forceMultiplyer)
      .Field("rotateSmoothness", &CarPhysics::rotateSmoothness)
      .Field("levitationHeight", &CarPhysics::levitationHeight)
      .Field("isMove", &CarPhysics::isMove)
      .Field("horizontalForward", &CarPhysics::horizontalForward)
      .Field("fatalSpeed", &CarPhysics::fatalSpeed)
      .Field("floatingCar", &CarPhysics::floatingCar)
      .Field("jumpForce", &CarPhysics::jumpForce)
      .Field("drivingController", &CarPhysics::drivingController)
      .Field("headlights", &CarPhysics::headlights)
      .Field("lamps", &CarPhysics::lamps)
      .Field("hoverAllowed", &CarPhysics::hoverAllowed)
      .Op("StartEngine", &CarPhysics::StartEngine)
      .Op("OffEngine", &CarPhysics::OffEngine);
}
REGISTER_CLASS(CarPhysics);
