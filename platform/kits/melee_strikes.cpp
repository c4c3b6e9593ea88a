/*
 * Ties strike volumes to the object's animation. OpenStrike and CloseStrike switch a named
 * volume's collider, while Update compares the controller's state and time with those of the frame
 * before and closes every volume when the state changes, a strike starts over or a strike blends
 * out. Entering a strike also runs AimAssist, which may turn the object toward a target. Update
 * never opens a volume, so a window exists only after an OpenStrike call.
 */
#include "platform/kits/melee_strikes.h"

#include <algorithm>

#include "platform/kits/aim_assist.h"

namespace {
constexpr std::string_view kTag = "MeleeStrikes";
// The height above the hero's feet (and a target's) that the assist's line of sight runs at.
constexpr float kAssistEyeHeight = 1.0f;
}  // namespace

void StrikeVolume::Describe(ClassInfo<StrikeVolume>& c) {
  c.Field("name", &StrikeVolume::name).Field("volume", &StrikeVolume::volume);
}

StrikeVolume* MeleeStrikes::Find(std::string_view name) {
  // The first entry wins when two share a name. The pointer leads into the vector, so it must not
  // be kept across a change to `volumes`.
  for (StrikeVolume& v : volumes)
    if (v.name == name) return &v;
  Log::Warning(kTag, DebugName() + ": no strike volume named \"" + std::string(name) + "\"");
  return nullptr;
}

void MeleeStrikes::OpenStrike(std::string name) {
  if (StrikeVolume* v = Find(name); v && v->volume) v->volume->SetEnabled(true);
}

void MeleeStrikes::CloseStrike(std::string name) {
  if (StrikeVolume* v = Find(name); v && v->volume) v->volume->SetEnabled(false);
}

void MeleeStrikes::CloseAll() {
  for (StrikeVolume& v : volumes)
    if (v.volume) v.volume->SetEnabled(false);
}

bool MeleeStrikes::IsOpen(std::string_view name) const {
  for (const StrikeVolume& v : volumes)
    if (v.name == name) return v.volume && v.volume->Enabled();
  // An unknown name reads as closed and logs nothing, unlike Find.
  return false;
}

bool MeleeStrikes::IsStrike(const std::string& state) const {
  return std::find(strikeStates.begin(), strikeStates.end(), state) != strikeStates.end();
}

bool MeleeStrikes::AimAssist() {
  Transform& self = GetTransform();
  AimCone cone{assistTag, assistRange, assistHalfAngle, kAssistEyeHeight, &assistDownBools};
  GameObject* best = AimAssist::NearestTarget(self.Position() + Vec3::Up() * kAssistEyeHeight, self.Forward(),
                                              cone, &GetGameObject());
  return best && AimAssist::TurnToward(self, best->GetTransform().Position());
}

void MeleeStrikes::Start() { CloseAll(); }

// Update is what ends a window cut short, so a window left open here would have nothing to close
// it.
void MeleeStrikes::OnDisable() { CloseAll(); }

void MeleeStrikes::Update() {
  Animation* anim = GetComponent<Animation>();
  if (!anim) return;
  std::string state = anim->CurrentStateName();
  float time = anim->NormalizedTime();
  // A new state, or the same strike started over, ends any window left open by a cut-short blow.
  bool restarted = state == lastState_ && time < lastTime_ && IsStrike(state);
  // PunchL going from time 0.8 to 0.1 is a restart; the IsStrike test keeps other looping states
  // from counting as one.
  if (state != lastState_ || restarted) {
    CloseAll();
    if (IsStrike(state)) AimAssist();
  }
  // Blending out of a strike (hit, interrupted, or over) means its window is past.
  else if (anim->IsInTransition() && IsStrike(state))
    CloseAll();
  // Stored last, since the tests above need the previous frame's values.
  lastState_ = state;
  lastTime_ = time;
}

void MeleeStrikes::Describe(ClassInfo<MeleeStrikes>& c) {
  c.Inherit<Behaviour>()
      .Field("volumes", &MeleeStrikes::volumes)
      .Field("strikeStates", &MeleeStrikes::strikeStates)
      .Field("assistTag", &MeleeStrikes::assistTag)
      .Field("assistRange", &MeleeStrikes::assistRange)
      .Field("assistHalfAngle", &MeleeStrikes::assistHalfAngle)
      .Field("assistDownBools", &MeleeStrikes::assistDownBools)
      .Op("OpenStrike", &MeleeStrikes::OpenStrike)
      .Op("CloseStrike", &MeleeStrikes::CloseStrike)
      .Op("CloseAll", &MeleeStrikes::CloseAll)
      .Op("AimAssist", &MeleeStrikes::AimAssist);
}
REGISTER_CLASS(MeleeStrikes);
