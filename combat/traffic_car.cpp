#include "combat/traffic_car.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/scene_lookup.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace {
constexpr float kBrakeDecel = 4;           // m/s² of gentle slowing before a turn
constexpr float kSlowDownDistance = 30;    // metres ahead where turns start to count
constexpr float kEndReached = 1.0f;        // metres: the plan's last corner is the route point itself
constexpr int kPointsBeyond = 2;           // route points after the aimed one that the way may use
constexpr float kLookAheadSeconds = 0.9f;  // of driving at the present speed
constexpr float kShortestLookAhead = 4;    // metres
constexpr float kTurnSpan = 12;            // metres over which bends add up to one turn
constexpr float kTurnsEarly = 5;           // metres before a turn where its speed must be reached
constexpr float kCarryMargin = 10;         // metres past physicsRadius before a car is carried
constexpr float kUpright = 0.95f;          // the body's up against the world's, to be carried
constexpr size_t kMostWayPoints = 8;       // the car, 4 steering corners, the route point and 2 beyond

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// The point `metres` along the polyline `way` (clamped to its end).
Vec3 PointAlong(const std::vector<Vec3>& way, float metres) {
  for (size_t i = 1; i < way.size(); ++i) {
    float leg = Distance(way[i - 1], way[i]);
    if (metres <= leg && leg > 0) return way[i - 1] + (way[i] - way[i - 1]) * (metres / leg);
    metres -= leg;
  }
  return way.back();
}

// The fastest speed (km/h) from which the car can still slow to each turn's speed by the time it
// reaches that turn; a right angle calls for `turnKmh`, a straight way for `cruiseKmh`. A corner
// made of several short bends counts as the one turn they add up to, and so does the car's own
// heading away from the way (in the middle of a corner). Turns are taken `early` metres before
// they come, since the route point ahead changes that far before the car reaches it.
float SpeedForTurns(const std::vector<Vec3>& way, Vec3 heading, float cruiseKmh, float turnKmh) {
  size_t n = std::min(way.size(), kMostWayPoints);
  std::array<float, kMostWayPoints> bend{}, at{};  // radians, metres along the way
  Vec3 first = n > 1 ? way[1] - way[0] : Vec3{};
  if (first.Length() > 0.1f && heading.Length() > 0.1f)
    bend[0] = std::acos(Clamp(Dot(heading.Normalized(), first.Normalized()), -1.0f, 1.0f));
  for (size_t i = 1; i < n; ++i) {
    at[i] = at[i - 1] + Distance(way[i - 1], way[i]);
    if (i + 1 == n) break;
    Vec3 in = way[i] - way[i - 1], out = way[i + 1] - way[i];
    if (in.Length() > 0.1f && out.Length() > 0.1f)
      bend[i] = std::acos(Clamp(Dot(in.Normalized(), out.Normalized()), -1.0f, 1.0f));
  }
  float wanted = cruiseKmh;
  for (size_t i = 0; i + 1 < n && at[i] < kSlowDownDistance; ++i) {
    float turn = 0;
    for (size_t j = i; j + 1 < n && at[j] - at[i] <= kTurnSpan; ++j) turn += bend[j];
    float turnMs = Lerp(cruiseKmh, turnKmh, Clamp01(turn / (kPi / 2))) / 3.6f;
    float room = std::max(0.0f, at[i] - kTurnsEarly);
    wanted = std::min(wanted, 3.6f * std::sqrt(turnMs * turnMs + 2 * kBrakeDecel * room));
  }
  return wanted;
}
}  // namespace

void TrafficCar::Start() {
  if (MovingPoints) {
    targertArray.clear();
    for (Transform* child : MovingPoints->GetTransform().Children())
      targertArray.emplace_back(&child->GetGameObject());
  }
  pointCount = targertArray.empty() ? 0 : std::clamp(startPoint, 0, int(targertArray.size()) - 1);
  // The agent's first plan is for the route point the car was placed to head for (a car without a
  // route plans for where it stands): a plan anywhere else would turn it off its lane at once.
  const GameObject* first = targertArray.empty() ? nullptr : targertArray[size_t(pointCount)].Get();
  GameObject* reference = Runtime::Get().CreateObject("ReferenceMovingPoint", &GetTransform());
  reference->GetTransform().SetPosition(first ? first->GetTransform().Position() : GetTransform().Position());
  agentDestination = reference;

  GameObject* steer = Runtime::Get().CreateObject("SteerPoint", &GetTransform());
  steerPoint_ = steer;
  driver_ = GetGameObject().GetComponent<CarDriver>();
  car_ = GetGameObject().GetComponent<CarController>();
  if (driver_) driver_->target = &steer->GetTransform();

  body_ = GetGameObject().GetComponent<Rigidbody>();
  if (!agent) agent = GetGameObject().GetComponentInChildren<NavAgent>();
  SceneLookup::Required(agent.Get());
  referenceAt_ = reference->GetTransform().Position();
  SendAgent(referenceAt_);
  canMove = true;
}

void TrafficCar::Update() {
  // With no route point there is nothing to aim at; the car stays where it is.
  if (targertArray.empty()) {
    if (driver_) driver_->driving = false;
    return;
  }
  // A carried car follows its route as it is moved, out of the crowd (see Carry).
  if (carried_) return;
  agent->Follow(GetTransform().Position());
  FollowRoute();
  SteerAlongPlan();
}

void TrafficCar::FollowRoute() {
  int count = int(targertArray.size());
  destination = targertArray[size_t(pointCount)];
  Transform& aimed = SceneLookup::Required(destination.Get()).GetTransform();
  if (canMove) {
    // The agent is sent where the reference point was put last frame, then the point moves on.
    // The point rides along with the car, so where it was put (the route point then aimed at) is
    // what counts: a car on its way is not sent the same route point again every frame.
    if (!carried_) SendAgent(referenceAt_);
    referenceAt_ = aimed.Position();
    agentDestination->GetTransform().SetPosition(referenceAt_);
  }
  distance = Distance(GetTransform().Position(), aimed.Position());
  if (distance < targetSwitchDistance && pointCount != count) ++pointCount;
  if (pointCount >= count) pointCount = 0;
}

void TrafficCar::SendAgent(Vec3 to) {
  // A plan is made once per destination; the agent keeps it while it rides along with the car.
  if (sent_ && to == sentTo_) return;
  sent_ = agent->SetDestination(to);
  sentTo_ = to;
}

const std::vector<Vec3>& TrafficCar::PlannedWay() {
  std::vector<Vec3>& way = way_;
  way.assign(1, Flat(GetTransform().Position()));
  Vec3 aimed = Flat(destination->GetTransform().Position());
  // A carried car is out of the crowd (see TakeUp): its way is the route's own.
  if (!carried_)
    for (Vec3 corner : agent->SteeringCorners()) way.push_back(Flat(corner));
  // Until the agent has a plan, or once the plan ends at the route point, the route itself goes on.
  if (way.size() == 1 || Distance(way.back(), aimed) < kEndReached) {
    if (Distance(way.back(), aimed) >= kEndReached) way.push_back(aimed);
    int count = int(targertArray.size());
    for (int i = 1; i <= kPointsBeyond && count > 1; ++i) {
      const GameObject* next = targertArray[size_t((pointCount + i) % count)].Get();
      if (next) way.push_back(Flat(next->GetTransform().Position()));
    }
  }
  return way;
}

void TrafficCar::SteerAlongPlan() {
  if (!driver_ || !steerPoint_) return;
  driver_->driving = !carried_ && !agent->IsStopped();
  const std::vector<Vec3>& way = PlannedWay();
  // Slow through a turn, the car looks less far ahead, so that it keeps to the arc of the turn
  // instead of cutting in toward the kerb.
  float speed = car_ ? car_->speed / 3.6f : 0;
  float metresAhead =
      Clamp(speed * kLookAheadSeconds, kShortestLookAhead, std::max(lookAhead, kShortestLookAhead));
  Vec3 steerAt = PointAlong(way, metresAhead);
  steerPoint_->GetTransform().SetPosition({steerAt.x, GetTransform().Position().y, steerAt.z});
  driver_->cruiseSpeed = SpeedForTurns(way, Flat(GetTransform().Forward()), cruiseSpeed, turnSpeed);
  driver_->arriveDistance = 0;
}

void TrafficCar::FixedStep() {
  if (!car_ || !body_ || !driver_ || targertArray.empty()) return;
  const Camera* eye = Camera::Main();
  if (!eye) {
    if (carried_) Release();
    return;
  }
  float away = Distance(Flat(eye->GetTransform().Position()), Flat(GetTransform().Position()));
  if (carried_) {
    // Someone else made the body dynamic again (nothing should while nobody is near): let go.
    if (!body_->isKinematic) {
      LetGo();
    } else if (away <= physicsRadius) {
      Release();
    } else if (carry_.StepDue(GetTransform(), Time::DeltaTime())) {
      Carry();
    }
  } else if (away > physicsRadius + kCarryMargin && CanBeCarried()) {
    TakeUp();
  }
}

bool TrafficCar::CanBeCarried() const {
  // Only a car driving on its four wheels, upright, that nobody controls or holds.
  if (body_->isKinematic || car_->controlled || !car_->HasWheels()) return false;
  if (Dot(GetTransform().Up(), Vec3::Up()) < kUpright) return false;
  const RaycastCar& wheels = car_->Vehicle();
  for (int i = 0; i < wheels.WheelCount(); ++i)
    if (!wheels.WheelContact(i).onGround) return false;
  return true;
}

void TrafficCar::TakeUp() {
  carry_.Begin(GetTransform(), body_->Velocity());
  body_->SetKinematic(true);
  carried_ = true;
  driver_->driving = false;
  // Out of the crowd while carried: the car follows the route's own points, and nothing plans
  // for it until it comes near again.
  agent->SetEnabled(false);
}

void TrafficCar::Carry() {
  // The route is followed, and the way to steer along worked out, as often as the car is moved.
  FollowRoute();
  SteerAlongPlan();
  float wanted = canMove && !agent->IsStopped() ? driver_->cruiseSpeed / 3.6f : 0;
  carry_.Move(GetTransform(), *car_, steerPoint_->GetTransform().Position(), wanted);
  car_->speed = carry_.SpeedMs() * 3.6f;
}

void TrafficCar::Release() {
  body_->SetKinematic(false);
  // It drives on at the speed and turn it was carried with, so nothing jumps.
  body_->SetVelocity(carry_.Velocity());
  body_->SetAngularVelocity(carry_.Spin());
  LetGo();
}

void TrafficCar::LetGo() {
  carried_ = false;
  driver_->driving = !agent->IsStopped();
  // Back in the crowd where the car is, planning for the route point it now aims at.
  agent->SetEnabled(true);
  agent->Follow(GetTransform().Position());
  sent_ = false;
  SendAgent(referenceAt_);
}

void TrafficCar::PauseMovement() {
  agent->Stop();
  canMove = false;
}

void TrafficCar::ResumeMovement() {
  agent->Resume();
  canMove = true;
}

void TrafficCar::Wreck() {
  const Transform& t = GetTransform();
  if (!destructionTemplate.Empty()) Instantiate(destructionTemplate, t.Position(), t.Rotation());
  Destroy(&GetGameObject());
}

void TrafficCar::Describe(ClassInfo<TrafficCar>& c) {
  c.Inherit<Behaviour>()
      .Field("agent", &TrafficCar::agent)
      .Field("destination", &TrafficCar::destination)
      .Field("MovingPoints", &TrafficCar::MovingPoints)
      .Field("pointCount", &TrafficCar::pointCount)
      .Field("distance", &TrafficCar::distance)
      .Field("previousVel", &TrafficCar::previousVel)
      .Field("targertArray", &TrafficCar::targertArray)
      .Static("canMove", &TrafficCar::canMove)
      .Field("agentDestination", &TrafficCar::agentDestination)
      .Field("targetSwitchDistance", &TrafficCar::targetSwitchDistance)
      .Field("destructionTemplate", &TrafficCar::destructionTemplate)
      .Field("startPoint", &TrafficCar::startPoint)
      .Field("cruiseSpeed", &TrafficCar::cruiseSpeed)
      .Field("turnSpeed", &TrafficCar::turnSpeed)
      .Field("lookAhead", &TrafficCar::lookAhead)
      .Field("physicsRadius", &TrafficCar::physicsRadius)
      .Op("PauseMovement", &TrafficCar::PauseMovement)
      .Op("ResumeMovement", &TrafficCar::ResumeMovement)
      .Op("Wreck", &TrafficCar::Wreck)
      .Op("RouteLength", &TrafficCar::RouteLength)
      .Op("IsCarried", &TrafficCar::IsCarried);
}
REGISTER_CLASS(TrafficCar);
