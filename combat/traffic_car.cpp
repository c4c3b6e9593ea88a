#include "combat/traffic_car.h"

#include <algorithm>
#include <cmath>

#include "common/scene_lookup.h"

namespace {
constexpr float kBrakeDecel = 4;         // m/s² of gentle slowing before a turn
constexpr float kSlowDownDistance = 30;  // metres ahead where turns start to count
constexpr float kEndReached = 1.0f;      // metres: the plan's last corner is the route point itself
constexpr int kPointsBeyond = 2;         // route points after the aimed one that the look-ahead may use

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
// reaches that turn; a right angle calls for `turnKmh`, a straight way for `cruiseKmh`.
float SpeedForTurns(const std::vector<Vec3>& way, float cruiseKmh, float turnKmh) {
  float wanted = cruiseKmh, along = 0;
  for (size_t i = 1; i + 1 < way.size() && along < kSlowDownDistance; ++i) {
    Vec3 in = way[i] - way[i - 1], out = way[i + 1] - way[i];
    along += in.Length();
    if (in.Length() < 0.1f || out.Length() < 0.1f) continue;
    float turn = std::acos(Clamp(Dot(in.Normalized(), out.Normalized()), -1.0f, 1.0f));
    float turnMs = Lerp(cruiseKmh, turnKmh, Clamp01(turn / (kPi / 2))) / 3.6f;
    wanted = std::min(wanted, 3.6f * std::sqrt(turnMs * turnMs + 2 * kBrakeDecel * along));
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
  GameObject* reference = Runtime::Get().CreateObject("ReferenceMovingPoint", &GetTransform());
  reference->GetTransform().SetPosition({});
  agentDestination = reference;

  GameObject* steer = Runtime::Get().CreateObject("SteerPoint", &GetTransform());
  steerPoint_ = steer;
  driver_ = GetGameObject().GetComponent<CarDriver>();
  if (driver_) driver_->target = &steer->GetTransform();

  if (!agent) agent = GetGameObject().GetComponentInChildren<NavAgent>();
  SceneLookup::Required(agent.Get()).SetDestination(agentDestination->GetTransform().Position());
  canMove = true;
  pointCount = targertArray.empty() ? 0 : std::clamp(startPoint, 0, int(targertArray.size()) - 1);
}

void TrafficCar::Update() {
  // With no route point there is nothing to aim at; the car stays where it is.
  if (targertArray.empty()) {
    if (driver_) driver_->driving = false;
    return;
  }
  agent->Follow(GetTransform().Position());
  FollowRoute();
  SteerAlongPlan();
}

void TrafficCar::FollowRoute() {
  int count = int(targertArray.size());
  destination = targertArray[size_t(pointCount)];
  Transform& aimed = SceneLookup::Required(destination.Get()).GetTransform();
  if (canMove) {
    // The agent is sent where the reference point stood last frame, then the point moves on.
    agent->SetDestination(agentDestination->GetTransform().Position());
    agentDestination->GetTransform().SetPosition(aimed.Position());
  }
  distance = Distance(GetTransform().Position(), aimed.Position());
  if (distance < targetSwitchDistance && pointCount != count) ++pointCount;
  if (pointCount >= count) pointCount = 0;
}

std::vector<Vec3> TrafficCar::PlannedWay() const {
  std::vector<Vec3> way{Flat(GetTransform().Position())};
  Vec3 aimed = Flat(destination->GetTransform().Position());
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
  driver_->driving = !agent->IsStopped();
  std::vector<Vec3> way = PlannedWay();
  Vec3 steerAt = PointAlong(way, lookAhead);
  steerPoint_->GetTransform().SetPosition({steerAt.x, GetTransform().Position().y, steerAt.z});
  driver_->cruiseSpeed = SpeedForTurns(way, cruiseSpeed, turnSpeed);
  driver_->arriveDistance = 0;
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
      .Op("PauseMovement", &TrafficCar::PauseMovement)
      .Op("ResumeMovement", &TrafficCar::ResumeMovement)
      .Op("Wreck", &TrafficCar::Wreck)
      .Op("RouteLength", &TrafficCar::RouteLength);
}
REGISTER_CLASS(TrafficCar);
