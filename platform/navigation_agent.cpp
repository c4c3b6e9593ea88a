// The navigation agent component: joins the scene's crowd while it takes part in play, and keeps
// its object's transform and the crowd's agent in step.
#include <array>
#include <cmath>

#include "platform/navigation.h"
#include "platform/navigation_system.h"
#include "platform/transform.h"

namespace {
// Yaw about the vertical axis in degrees, 0 along +z and growing towards +x: forward (0,0,1) gives
// 0 and (1,0,0) gives 90. The y component is ignored.
float YawDegrees(Vec3 forward) { return std::atan2(forward.x, forward.z) * kRadToDeg; }
}  // namespace

NavAgentSettings NavAgent::CurrentSettings() const {
  return {radius, height, speed, angularSpeed, acceleration, stoppingDistance};
}

void NavAgent::OnEnable() {
  if (auto* system = Runtime::Get().GetSystem<NavigationSystem>()) system->Register(*this);
}

void NavAgent::OnDisable() {
  if (auto* system = Runtime::Get().GetSystem<NavigationSystem>()) system->Unregister(*this);
}

// Builds the agent's crowd entry from state kept on the component, so one that stopped or got a
// destination in an earlier crowd carries on the same way. When the crowd is full, crowd_ is not
// set and the other methods take their no-crowd branches.
void NavAgent::Join(NavCrowd& crowd) {
  Transform& t = GetTransform();
  applied_ = CurrentSettings();
  handle_ = crowd.Add(t.Position(), applied_);
  if (handle_.IsNull()) return;  // the crowd is full; logged there
  crowd_ = &crowd;
  crowd.SetHeading(handle_, YawDegrees(t.Forward()));
  if (stopped_) crowd.Stop(handle_);
  if (hasDestination_) crowd.SetDestination(handle_, destination_);
  // Recorded last, so the first BeforeStep does not take the pose just handed to the crowd for an
  // outside move.
  writtenVersion_ = t.Version();
}

void NavAgent::BeforeStep(NavCrowd& crowd) {
  NavAgentSettings wanted = CurrentSettings();
  // The settings are plain public fields that can change without a call, so they are compared with
  // the last applied copy before each step.
  if (!(wanted == applied_)) {
    crowd.SetSettings(handle_, wanted);
    applied_ = wanted;
  }
  Transform& t = GetTransform();
  if (t.Version() == writtenVersion_) return;
  // Something else moved or turned the object since the agent last placed it.
  Vec3 position = t.Position();
  // A turn changes the version too, so the distance decides whether this was a real move. Shifts
  // of up to 0.01 leave the crowd's position alone.
  if (Distance(position, crowd.Position(handle_)) > 0.01f) crowd.Warp(handle_, position);
  Vec3 forward = t.Forward();
  // A forward pointing almost straight up or down has no usable yaw, so the crowd keeps its old
  // heading.
  if (forward.x * forward.x + forward.z * forward.z > 1e-6f) crowd.SetHeading(handle_, YawDegrees(forward));
}

void NavAgent::AfterStep(NavCrowd& crowd) {
  NavCrowd::Pose pose;
  if (!crowd.ReadPose(handle_, pose)) return;
  Transform& t = GetTransform();
  Vec3 position = pose.position;
  bool moved = !(position == t.Position());
  Vec3 v = pose.velocity;
  // The squared horizontal speed must exceed 0.01, that is a speed above 0.1, so a nearly still
  // agent does not turn.
  if (updateRotation && v.x * v.x + v.z * v.z > 0.01f) {
    // One write for both: a walking agent changes its pose once a frame.
    Quat heading = Quat::AngleAxis(pose.heading, Vec3::Up());
    if (moved)
      t.SetPositionAndRotation(position, heading);
    else
      t.SetRotation(heading);
  } else if (moved) {
    t.SetPosition(position);
  }
  // Taken after the writes above, so that the next BeforeStep sees only changes made by others.
  writtenVersion_ = t.Version();
}

bool NavAgent::SetDestination(Vec3 target) {
  if (!crowd_ || !crowd_->SetDestination(handle_, target)) return false;
  hasDestination_ = true;
  // Keeps the crowd's version of the destination, not the raw target. A refused target leaves the
  // earlier destination in place.
  destination_ = crowd_->Destination(handle_);
  return true;
}

Vec3 NavAgent::Destination() const { return hasDestination_ ? destination_ : GetTransform().Position(); }

void NavAgent::ClearDestination() {
  // Cleared even without a crowd, otherwise the next Join would bring the old destination back.
  hasDestination_ = false;
  if (crowd_) crowd_->ClearDestination(handle_);
}

bool NavAgent::HasCompletePath(Vec3 target, NavPath& path) {
  if (!crowd_) {
    path = {};
    return false;
  }
  return crowd_->HasCompletePath(handle_, target, path);
}

NavPathStatus NavAgent::PathStatus() const {
  return crowd_ ? crowd_->PathStatus(handle_) : NavPathStatus::Invalid;
}

bool NavAgent::PathPending() const { return crowd_ && crowd_->PathPending(handle_); }

void NavAgent::Stop() {
  // Remembered outside the crowd, so a stop made before joining is applied by Join.
  stopped_ = true;
  if (crowd_) crowd_->Stop(handle_);
}

void NavAgent::Resume() {
  stopped_ = false;
  if (crowd_) crowd_->Resume(handle_);
}

Vec3 NavAgent::Velocity() const { return crowd_ ? crowd_->Velocity(handle_) : Vec3{}; }

float NavAgent::RemainingDistance() { return crowd_ ? crowd_->RemainingDistance(handle_) : 0.0f; }

bool NavAgent::IsOnMesh() const { return crowd_ && crowd_->IsOnMesh(handle_); }

void NavAgent::Place(Vec3 position, bool keepPath) {
  Transform& t = GetTransform();
  if (!crowd_) {
    t.SetPosition(position);
    return;
  }
  if (keepPath) {
    crowd_->Follow(handle_, position);
  } else {
    crowd_->Warp(handle_, position);
  }
  // On the mesh the object takes the position the crowd settled on; off it, the object still goes
  // where the caller asked. Recording the version afterwards keeps BeforeStep from handling the
  // same move again.
  t.SetPosition(crowd_->IsOnMesh(handle_) ? crowd_->Position(handle_) : position);
  writtenVersion_ = t.Version();
}

void NavAgent::Warp(Vec3 position) { Place(position, false); }

void NavAgent::Follow(Vec3 position) { Place(position, true); }

std::vector<Vec3> NavAgent::SteeringCorners() const {
  if (!crowd_) return {};
  std::array<Vec3, 4> corners;
  // The crowd fills the fixed array and returns how many corners it wrote, so the result holds at
  // most four.
  return {corners.begin(), corners.begin() + crowd_->SteeringCorners(handle_, corners)};
}

void NavAgent::Describe(ClassInfo<NavAgent>& c) {
  c.Inherit<Behaviour>()
      .Field("speed", &NavAgent::speed)
      .Field("angularSpeed", &NavAgent::angularSpeed)
      .Field("acceleration", &NavAgent::acceleration)
      .Field("stoppingDistance", &NavAgent::stoppingDistance)
      .Field("radius", &NavAgent::radius)
      .Field("height", &NavAgent::height)
      .Field("updateRotation", &NavAgent::updateRotation)
      .Op("Stop", &NavAgent::Stop)
      .Op("Resume", &NavAgent::Resume)
      .Op("SetDestination", &NavAgent::SetDestination)
      .Op("Warp", &NavAgent::Warp)
      .Op("ClearDestination", &NavAgent::ClearDestination)
      .Op("RemainingDistance", &NavAgent::RemainingDistance);
}
REGISTER_CLASS(NavAgent);
