#include "platform/kits/melee_strikes.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr std::string_view kTag = "MeleeStrikes";
}

void StrikeVolume::Describe(ClassInfo<StrikeVolume>& c) {
  c.Field("name", &StrikeVolume::name).Field("volume", &StrikeVolume::volume);
}

StrikeVolume* MeleeStrikes::Find(std::string_view name) {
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
  return false;
}

bool MeleeStrikes::IsStrike(const std::string& state) const {
  return std::find(strikeStates.begin(), strikeStates.end(), state) != strikeStates.end();
}

bool MeleeStrikes::AimAssist() {
  Transform& self = GetTransform();
  Vec3 at = self.Position();
  Vec3 facing = self.Forward();
  facing.y = 0;
  if (facing.LengthSquared() < 1e-6f) return false;
  facing = facing.Normalized();
  float cosLimit = std::cos(assistHalfAngle * kDegToRad);
  Transform* best = nullptr;
  float bestDistance = assistRange;
  for (GameObject* object : Runtime::Get().AllObjects()) {
    if (object->IsDestroyPending() || !object->ActiveInHierarchy() || !object->CompareTag(assistTag))
      continue;
    if (auto* anim = object->GetComponent<Animation>(); anim && !assistSkipBool.empty() &&
                                                        anim->HasParameter(assistSkipBool) &&
                                                        anim->GetBool(assistSkipBool))
      continue;
    Vec3 to = object->GetTransform().Position() - at;
    to.y = 0;
    float distance = to.Length();
    if (distance > bestDistance || distance < 1e-3f || Dot(to / distance, facing) < cosLimit) continue;
    best = &object->GetTransform();
    bestDistance = distance;
  }
  if (!best) return false;
  Vec3 to = best->Position() - at;
  to.y = 0;
  self.SetRotation(Quat::LookRotation(to.Normalized()));
  return true;
}

void MeleeStrikes::Start() { CloseAll(); }

void MeleeStrikes::OnDisable() { CloseAll(); }

void MeleeStrikes::Update() {
  Animation* anim = GetComponent<Animation>();
  if (!anim) return;
  std::string state = anim->CurrentStateName();
  float time = anim->NormalizedTime();
  // A new state, or the same strike started over, ends any window left open by a cut-short blow.
  bool restarted = state == lastState_ && time < lastTime_ && IsStrike(state);
  if (state != lastState_ || restarted) {
    CloseAll();
    if (IsStrike(state)) AimAssist();
  }
  // Blending out of a strike (hit, interrupted, or over) means its window is past.
  else if (anim->IsInTransition() && IsStrike(state))
    CloseAll();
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
      .Field("assistSkipBool", &MeleeStrikes::assistSkipBool)
      .Op("OpenStrike", &MeleeStrikes::OpenStrike)
      .Op("CloseStrike", &MeleeStrikes::CloseStrike)
      .Op("CloseAll", &MeleeStrikes::CloseAll)
      .Op("AimAssist", &MeleeStrikes::AimAssist);
}
REGISTER_CLASS(MeleeStrikes);
