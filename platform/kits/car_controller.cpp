#include "platform/kits/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/car_bumper.h"
#include "platform/kits/car_controls.h"
#include "platform/physics_system.h"

namespace {
constexpr std::string_view kTag = "CarController";
constexpr float kKmhPerMs = 3.6f;
constexpr float kUpsideDownBelow = 0.4f;  // the body's up axis against the world's: tipped over
constexpr float kGearTop = 40;            // km/h each gear covers before the next
constexpr float kIdleRevs = 0.15f;
constexpr float kStraight = 1e-3f;  // steering input and wheel angle (degrees) that count as none
}  // namespace

void CarWheel::Describe(ClassInfo<CarWheel>& c) {
  c.Field("position", &CarWheel::position)
      .Field("steers", &CarWheel::steers)
      .Field("driven", &CarWheel::driven)
      .Field("mesh", &CarWheel::mesh);
}

float CarController::TopSpeed() const { return torqueCurve.empty() ? 0 : torqueCurve.back().x; }

float CarController::EngineForceAt(float kmh) const {
  if (torqueCurve.empty() || kmh >= torqueCurve.back().x) return 0;
  if (kmh <= torqueCurve.front().x) return torqueCurve.front().y;
  for (size_t i = 1; i < torqueCurve.size(); ++i) {
    Vec2 a = torqueCurve[i - 1], b = torqueCurve[i];
    if (kmh <= b.x) return b.x > a.x ? Lerp(a.y, b.y, (kmh - a.x) / (b.x - a.x)) : b.y;
  }
  return 0;
}

void CarController::Park() {
  throttle = 0;
  steer = 0;
  brake = 0;  // a held brake at a standstill would mean reverse
  handbrake = true;
}

void CarController::OnEnable() { body_ = GetGameObject().GetComponent<Rigidbody>(); }

void CarController::OnDisable() { car_.Clear(); }

bool CarController::EnsureVehicle() {
  PhysicsSystem* physics = PhysicsOfRuntime();
  // A kinematic car (carried, or held) keeps its wheels for when it drives again.
  if (physics && body_ && body_->isKinematic) return false;
  Collider* primary = physics && body_ && body_->Enabled() ? body_->Primary() : nullptr;
  // A car whose body left the world (its collider out of play) lets its wheels go with it.
  if (!primary) {
    car_.Clear();
    return false;
  }
  phys::BodyId chassis = physics->BodyOf(*primary);
  if (car_.IsOn(chassis)) return true;
  if (chassis.IsNull() || wheels.empty()) return false;
  RaycastSuspension s;
  s.stiffness = suspensionStiffness;
  s.relaxationDamping = suspensionDamping;
  s.compressionDamping = suspensionDamping * 0.75f;
  s.frictionSlip = tyreGrip;
  std::vector<RaycastWheelSetup> setup;
  for (const CarWheel& w : wheels)
    setup.push_back({w.position, wheelRadius, suspensionRest, suspensionTravel, w.steers});
  if (!car_.Build(physics->World(), chassis, setup, s)) return false;
  footprint_ = FootprintOf(*this);
  // The wheels look through the car's own parts (its trigger volumes, its body panels).
  std::vector<phys::BodyId> parts;
  for (Collider* c : GetGameObject().GetComponentsInChildren<Collider>())
    if (c != body_->Primary())
      if (phys::BodyId id = physics->BodyOf(*c); !id.IsNull()) parts.push_back(id);
  car_.SetIgnored(parts);
  return true;
}

bool CarController::IsLeftAlone() const {
  return !controlled && throttle <= 0 && brake <= 0 && std::fabs(steer) < kStraight &&
         std::fabs(steerNow_) < kStraight;
}

void CarController::FixedStep() {
  if (!EnsureVehicle()) return;
  float dt = Time::DeltaTime();
  if (controlled) ReadPlayer();
  // A parked car costs nothing while it sleeps: no wheel rays, no vehicle step. The body sleeps
  // by the physics engine's rule, so anything that touches or moves it wakes it. A car on its
  // side or roof stays awake to right itself.
  bool alone = IsLeftAlone();
  if (!alone || Dot(GetTransform().Up(), Vec3::Up()) < kUpsideDownBelow)
    car_.Wake();
  else if (!car_.IsAwake())
    return ReportAsleep();
  Drive(dt);
  int pushing = gear > 0 && throttle > 0 ? 1 : gear < 0 && brake > 0 ? -1 : 0;
  shoves_.Add(ShoveCharactersFromPath(*this, footprint_, car_.ForwardSpeedKmh() / kKmhPerMs, pushing, dt));
  car_.Update(dt);
  HoldRoll();
  RightIfFlipped(dt);
  Report();
}

void CarController::ReportAsleep() {
  speed = 0;
  skid = 0;
  engineSpeed = kIdleRevs;
  flippedFor_ = 0;
}

void CarController::ReadPlayer() {
  if (!controls) controls = CarControls::Current();
  CarControls* input = controls.Get();
  if (!input) return;
  throttle = input->Throttle();
  brake = input->Brake();
  steer = input->Steer();
  handbrake = input->Handbrake();
}

void CarController::Drive(float dt) {
  float forwardKmh = car_.ForwardSpeedKmh();
  float absKmh = std::fabs(forwardKmh);
  float gas = Clamp01(throttle), stop = Clamp01(brake);
  // The gear changes only at a standstill, toward the pedal held alone.
  if (absKmh <= kStandingSpeed) {
    if (gear > 0 && stop > 0 && gas == 0) gear = -1;
    if (gear < 0 && gas > 0 && stop == 0) gear = 1;
  }
  float pull = gear > 0 ? gas : stop;  // the pedal that drives in this gear
  float hold = gear > 0 ? stop : gas;  // the one that brakes
  float engine = 0;
  if (gear > 0)
    engine = pull * EngineForceAt(std::max(0.0f, forwardKmh));
  else if (-forwardKmh < reverseSpeed)
    engine = -pull * reverseForce;

  // Full brake stops the car from top speed within brakeDistance: v² / 2d of deceleration.
  float topMs = TopSpeed() / kKmhPerMs;
  float mass = body_->mass;
  float brakeTotal = brakeDistance > 0 ? mass * topMs * topMs / (2 * brakeDistance) : 0;
  float brakeForce = hold * brakeTotal;
  if (pull == 0 && hold == 0) brakeForce = rollingResistance;
  // The handbrake of a standing car holds it on every wheel.
  if (handbrake && pull == 0 && absKmh <= kStandingSpeed) brakeForce = brakeTotal;

  int driven = 0;
  for (const CarWheel& w : wheels) driven += w.driven;
  float maxSteer = Lerp(steerAngle, steerAngleAtTopSpeed, Clamp01(absKmh / std::max(1.0f, TopSpeed())));
  steerNow_ = MoveTowards(steerNow_, Clamp(steer, -1.0f, 1.0f) * maxSteer, steerSpeed * dt);

  for (int i = 0; i < int(wheels.size()); ++i) {
    const CarWheel& w = wheels[size_t(i)];
    bool rear = !w.steers;
    float wheelBrake = brakeForce / float(wheels.size());
    if (handbrake && rear) wheelBrake += handbrakeForce * 0.5f;
    float wheelEngine = w.driven && driven > 0 && !(handbrake && rear) ? engine / float(driven) : 0;
    car_.SetWheelInput(i, wheelEngine, wheelBrake, w.steers ? steerNow_ * kDegToRad : 0);
    car_.SetWheelGrip(i, handbrake && rear ? handbrakeGrip : tyreGrip);
  }

  // Air holds the car back by the square of its speed.
  Vec3 v = body_->Velocity();
  if (float ms = v.Length(); ms > 0.1f) body_->AddForce(v * (-airDrag * ms));
}

void CarController::HoldRoll() {
  // An anti-roll bar per axle: the more compressed side is pushed up, the other pulled down.
  Transform& t = GetTransform();
  for (size_t i = 0; i + 1 < wheels.size(); i += 2) {
    RaycastWheelState a = car_.WheelContact(int(i)), b = car_.WheelContact(int(i + 1));
    if (!a.onGround && !b.onGround) continue;
    float force = (a.compression - b.compression) * 2 * suspensionTravel * antiRoll;
    Vec3 up = t.Up();
    car_.PushChassis(up * force, t.TransformPoint(wheels[i].position));
    car_.PushChassis(up * -force, t.TransformPoint(wheels[i + 1].position));
  }
}

void CarController::RightIfFlipped(float dt) {
  Transform& t = GetTransform();
  bool tipped = Dot(t.Up(), Vec3::Up()) < kUpsideDownBelow;
  bool resting = body_->Speed() < 2 && body_->AngularVelocity().Length() < 1;
  flippedFor_ = tipped && resting ? flippedFor_ + dt : 0;
  if (flippedFor_ < selfRightDelay) return;
  flippedFor_ = 0;
  Vec3 forward = t.Forward();
  forward.y = 0;
  if (forward.Length() < 0.01f) forward = t.Up() * -1.0f, forward.y = 0;
  if (forward.Length() < 0.01f) forward = Vec3::Forward();
  t.SetPositionAndRotation(t.Position() + Vec3::Up() * (wheelRadius + suspensionRest + 0.5f),
                           Quat::LookRotation(forward.Normalized()));
  body_->SetVelocity({});
  body_->SetAngularVelocity({});
  Log::Info(kTag, GetGameObject().Name() + " was on its side and is put back on its wheels");
}

void CarController::Report() {
  speed = std::fabs(car_.ForwardSpeedKmh());
  float slide = 0;
  for (int i = 0; i < car_.WheelCount(); ++i) {
    RaycastWheelState w = car_.WheelContact(i);
    if (w.onGround) slide = std::max(slide, 1 - w.grip);
  }
  skid = Clamp01(slide);
  float within =
      gear > 0 ? std::fmod(speed, kGearTop) / kGearTop : Clamp01(speed / std::max(1.0f, reverseSpeed));
  float pedal = std::max(Clamp01(throttle), gear < 0 ? Clamp01(brake) : 0.0f);
  engineSpeed = Clamp01(kIdleRevs + (1 - kIdleRevs) * within * (0.6f + 0.4f * pedal));
}

void CarController::AfterUpdate() {
  // Asleep or carried kinematically, the car's wheels keep the pose they were last given on it.
  if (!car_.IsBuilt() || !car_.IsAwake() || !body_ || body_->isKinematic) return;
  for (int i = 0; i < int(wheels.size()) && i < car_.WheelCount(); ++i) {
    Transform* mesh = wheels[size_t(i)].mesh.Get();
    if (!mesh) continue;
    RaycastWheelState w = car_.Wheel(i);
    mesh->SetPositionAndRotation(w.position, w.rotation);
  }
}

void CarController::Describe(ClassInfo<CarController>& c) {
  c.Inherit<Behaviour>()
      .Field("wheels", &CarController::wheels)
      .Field("wheelRadius", &CarController::wheelRadius)
      .Field("suspensionRest", &CarController::suspensionRest)
      .Field("suspensionTravel", &CarController::suspensionTravel)
      .Field("suspensionStiffness", &CarController::suspensionStiffness)
      .Field("suspensionDamping", &CarController::suspensionDamping)
      .Field("tyreGrip", &CarController::tyreGrip)
      .Field("antiRoll", &CarController::antiRoll)
      .Field("torqueCurve", &CarController::torqueCurve)
      .Field("reverseForce", &CarController::reverseForce)
      .Field("reverseSpeed", &CarController::reverseSpeed)
      .Field("brakeDistance", &CarController::brakeDistance)
      .Field("handbrakeForce", &CarController::handbrakeForce)
      .Field("handbrakeGrip", &CarController::handbrakeGrip)
      .Field("rollingResistance", &CarController::rollingResistance)
      .Field("airDrag", &CarController::airDrag)
      .Field("steerAngle", &CarController::steerAngle)
      .Field("steerAngleAtTopSpeed", &CarController::steerAngleAtTopSpeed)
      .Field("steerSpeed", &CarController::steerSpeed)
      .Field("selfRightDelay", &CarController::selfRightDelay)
      .Field("controlled", &CarController::controlled)
      .Field("controls", &CarController::controls)
      .Field("throttle", &CarController::throttle)
      .Field("steer", &CarController::steer)
      .Field("brake", &CarController::brake)
      .Field("handbrake", &CarController::handbrake)
      .Field("speed", &CarController::speed)
      .Field("gear", &CarController::gear)
      .Field("engineSpeed", &CarController::engineSpeed)
      .Field("skid", &CarController::skid)
      .Op("Park", &CarController::Park)
      .Op("IsStanding", &CarController::IsStanding)
      .Op("IsAsleep", &CarController::IsAsleep);
}
REGISTER_CLASS(CarController);
