#include "platform/kits/car_driver.h"

#include <cmath>

#include "platform/kits/car_lamps.h"
#include "platform/kits/world_probe.h"
#include "platform/physics.h"

namespace {
constexpr float kPassRadius = 8;    // metres from a route point that count as reaching it
constexpr float kRayHeight = 0.7f;  // above the car's origin
constexpr float kBrakeDecel = 6;    // m/s² the driver plans its slowing with
constexpr float kSteerGain = 1.6f;  // steering per radian of heading error

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

void CarDriver::Start() {
  car_ = car ? car.Get() : GetGameObject().GetComponent<CarController>();
  // A driven car shows its lamps.
  if (CarLamps* lamps = car_ ? car_->GetComponent<CarLamps>() : nullptr) lamps->SetLit(true);
  // Start toward the route point nearest ahead of the car.
  if (!car_ || route.size() < 2) return;
  Vec3 at = car_->GetTransform().Position();
  float best = 1e30f;
  for (int i = 0; i < int(route.size()); ++i) {
    float d = Distance(Flat(Point(i)), Flat(at));
    if (d < best) best = d, next_ = i;
  }
  Advance(at);
  laps_ = 0;
}

Vec3 CarDriver::Point(int i) const {
  int n = int(route.size());
  const Transform* t = route[size_t(((i % n) + n) % n)].Get();
  return t ? t->Position() : Vec3{};
}

void CarDriver::Advance(Vec3 at) {
  if (route.size() < 2) return;
  if (Distance(Flat(Point(next_)), Flat(at)) < kPassRadius) {
    next_ = (next_ + 1) % int(route.size());
    if (next_ == 1) ++laps_;
  }
}

Vec3 CarDriver::LookAheadPoint(Vec3 at) const {
  if (target) return target->Position();
  // From the car's place on the leg it drives, lookAhead metres on along the route.
  Vec3 a = Flat(Point(next_ - 1)), b = Flat(Point(next_));
  Vec3 leg = b - a;
  float length = leg.Length();
  float along = length > 0 ? Clamp(Dot(Flat(at) - a, leg / length), 0.0f, length) : 0;
  float left = lookAhead;
  for (int i = 0; i < int(route.size()) + 1; ++i) {
    if (along + left <= length) return a + leg / std::max(length, 1e-3f) * (along + left);
    left -= length - along;
    a = b;
    b = Flat(Point(next_ + i + 1));
    leg = b - a;
    length = leg.Length();
    along = 0;
  }
  return b;
}

float CarDriver::WantedSpeed(Vec3 at) const {
  if (target) {
    float d = Distance(Flat(target->Position()), Flat(at));
    return d <= arriveDistance
               ? 0
               : std::min(cruiseSpeed, 3.6f * std::sqrt(2 * kBrakeDecel * (d - arriveDistance)));
  }
  // The corner at the next point: the sharper it is, the slower the car must be by then.
  Vec3 in = Flat(Point(next_) - Point(next_ - 1)), out = Flat(Point(next_ + 1) - Point(next_));
  if (in.Length() < 1e-3f || out.Length() < 1e-3f) return cruiseSpeed;
  float turn = std::acos(Clamp(Dot(in.Normalized(), out.Normalized()), -1.0f, 1.0f));  // radians
  float cornerKmh = Lerp(cruiseSpeed, cornerSpeed, Clamp01(turn / (kPi / 2)));
  float distance = Distance(Flat(Point(next_)), Flat(at));
  if (distance > slowDownDistance) return cruiseSpeed;
  // Slow enough that braking at kBrakeDecel reaches the corner speed at the point.
  float cornerMs = cornerKmh / 3.6f;
  float reachable = std::sqrt(cornerMs * cornerMs + 2 * kBrakeDecel * std::max(0.0f, distance - kPassRadius));
  return std::min(cruiseSpeed, 3.6f * reachable);
}

bool CarDriver::SomethingAhead(Vec3 at, Vec3 toward) const {
  float ms = car_->speed / 3.6f;
  float reach = obstacleDistance + ms * ms / (2 * kBrakeDecel);
  Vec3 course = Flat(toward - at);
  if (course.Length() < 0.1f) return false;
  // Only what lies before the next turn: the wall beyond a corner is not in the way.
  float untilTurn = target ? Distance(Flat(target->Position()), Flat(at))
                           : Distance(Flat(Point(next_)), Flat(at)) + kPassRadius;
  reach = std::min(reach, std::max(untilTurn, course.Length()));
  Vec3 forward = Flat(car_->GetTransform().Forward()).Normalized();
  Vec3 origin = at + Vec3::Up() * kRayHeight + forward * 2.0f;
  RaycastHit hit;
  return WorldProbe::Raycast(origin, course.Normalized(), reach, &car_->GetGameObject(), hit);
}

void CarDriver::FixedStep() {
  if (!car_ || car_->controlled) return;
  if (!driving || (!target && route.size() < 2)) {
    car_->Park();
    return;
  }
  const Transform& t = car_->GetTransform();
  Vec3 at = t.Position();
  Advance(at);
  Vec3 aim = LookAheadPoint(at);

  // Steer by the angle between the heading and the look-ahead point, positive to the right.
  Vec3 forward = Flat(t.Forward()), toAim = Flat(aim - at);
  float error = toAim.Length() > 0.1f ? SignedAngleDegrees(forward, toAim, Vec3::Up()) * kDegToRad : 0;
  car_->steer = Clamp(error * kSteerGain, -1.0f, 1.0f);

  blocked_ = SomethingAhead(at, aim);
  float wanted = blocked_ ? 0 : WantedSpeed(at);
  float now = car_->speed;
  car_->handbrake = false;
  if (wanted <= 0.5f) {
    car_->throttle = 0;
    car_->brake = now > CarController::kStandingSpeed ? 1 : 0;  // stop; never back away
    car_->handbrake = now <= CarController::kStandingSpeed;
  } else if (now < wanted) {
    car_->throttle = Clamp01((wanted - now) / 10 + 0.3f);
    car_->brake = 0;
  } else {
    car_->throttle = 0;
    car_->brake = Clamp01((now - wanted) / 15);
  }
}

void CarDriver::Describe(ClassInfo<CarDriver>& c) {
  c.Inherit<Behaviour>()
      .Field("car", &CarDriver::car)
      .Field("route", &CarDriver::route)
      .Field("target", &CarDriver::target)
      .Field("cruiseSpeed", &CarDriver::cruiseSpeed)
      .Field("cornerSpeed", &CarDriver::cornerSpeed)
      .Field("lookAhead", &CarDriver::lookAhead)
      .Field("slowDownDistance", &CarDriver::slowDownDistance)
      .Field("obstacleDistance", &CarDriver::obstacleDistance)
      .Field("arriveDistance", &CarDriver::arriveDistance)
      .Field("driving", &CarDriver::driving)
      .Op("Laps", &CarDriver::Laps)
      .Op("NextPoint", &CarDriver::NextPoint)
      .Op("Blocked", &CarDriver::Blocked);
}
REGISTER_CLASS(CarDriver);
