#include "combat/traffic_carry.h"

#include <algorithm>
#include <cmath>

#include "platform/animation_culling.h"
#include "platform/kits/car_bumper.h"
#include "platform/per_run.h"
#include "platform/rendering.h"

namespace {
constexpr float kCarriedAccel = 3;   // m/s² of a carried car gathering speed
constexpr float kBrakeDecel = 4;     // m/s² of gentle slowing before a turn
constexpr float kTightestTurn = 6;   // metres: the smallest turning circle radius
constexpr float kStopDecel = 8;      // m/s² it stops with for someone in its way
constexpr float kGapKept = 1.5f;     // metres it stops short of them
constexpr float kLookEvery = 0.08f;  // seconds between looks ahead
constexpr float kLookMargin = 3;     // metres looked past its stopping distance and a look's travel
// The sphere round a car's origin that may show on screen: the body and the shadow it casts.
constexpr float kSightRadius = 12;

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// The main camera's view, taken once a frame for all the carried cars.
struct Sight {
  uint64_t frame = ~uint64_t(0);
  Ref<Camera> camera;
  ViewVolume view;
};
PerRunValues<Sight> sight;

bool MaySee(Vec3 centre) {
  Camera* eye = Camera::Main();
  if (!eye) return false;
  if (sight.frame != Time::FrameCount() || sight.camera.Get() != eye) {
    sight.frame = Time::FrameCount();
    sight.camera = eye;
    sight.view = ViewVolume::Of(*eye);
  }
  return sight.view.Sees(centre, kSightRadius);
}
}  // namespace

void TrafficCarry::Begin(const Transform& car, Vec3 velocity) {
  Vec3 forward = Flat(car.Forward());
  heading_ = forward.Length() > 0.01f ? forward.Normalized() : Vec3::Forward();
  speed_ = std::max(0.0f, Dot(velocity, heading_));
  turnRate_ = 0;
  rideHeight_ = car.Position().y;
  gathered_ = 0;
  gapAhead_.reset();
  untilLook_ = 0;
  // Cars spread over the streets take their unseen strides on different steps.
  Vec3 at = car.Position();
  unseenSteps_ = int(std::fabs(at.x) + std::fabs(at.z)) % kUnseenStride;
}

bool TrafficCarry::StepDue(const Transform& car, float dt) {
  gathered_ += dt;
  if (MaySee(car.Position()) || ++unseenSteps_ >= kUnseenStride) {
    unseenSteps_ = 0;
    return true;
  }
  return false;
}

void TrafficCarry::LookOut(const CarController& controller, float dt) {
  // Between looks whoever was seen is taken to stand still, and the gap to them shrinks as the
  // car drives on; a look reaches past where the car could stop before the next one.
  untilLook_ -= dt;
  if (untilLook_ > 0) return;
  untilLook_ = kLookEvery;
  float reach = speed_ * speed_ / (2 * kStopDecel) + speed_ * (kLookEvery + dt) + kLookMargin;
  gapAhead_ = WalkerAhead(controller, controller.Footprint(), reach);
}

void TrafficCarry::Move(Transform& car, const CarController& controller, Vec3 aim, float wantedMs) {
  float dt = gathered_;
  gathered_ = 0;
  if (dt <= 0) return;
  speed_ = MoveTowards(speed_, wantedMs, (wantedMs > speed_ ? kCarriedAccel : kBrakeDecel) * dt);
  // Short of a walker in its way it slows as braking would, or at once where it must (nobody is
  // near enough to see it), and waits for them to go.
  LookOut(controller, dt);
  if (gapAhead_) {
    float room = std::max(0.0f, *gapAhead_ - kGapKept);
    speed_ = std::min({speed_, std::sqrt(2 * kStopDecel * room), room / dt});
  }
  // A pursuit of the aim: the curve that meets it, no tighter than the car can turn.
  Vec3 at = car.Position();
  Vec3 toAim = Flat(aim - at);
  turnRate_ = 0;
  if (toAim.Length() > 0.5f) {
    float error = SignedAngleDegrees(heading_, toAim, Vec3::Up()) * kDegToRad;
    float curvature = 2 * std::sin(error) / toAim.Length();
    float most = 1 / kTightestTurn;
    turnRate_ = speed_ * Clamp(curvature, -most, most);
  }
  heading_ = Flat(Quat::AngleAxis(turnRate_ * dt * kRadToDeg, Vec3::Up()) * heading_).Normalized();
  at += heading_ * (speed_ * dt);
  if (gapAhead_) *gapAhead_ -= speed_ * dt;
  car.SetPositionAndRotation({at.x, rideHeight_, at.z}, Quat::LookRotation(heading_));
}
