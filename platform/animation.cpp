// The animation component: binding, parameters, state, IK goals and its description.
#include "platform/animation.h"

#include <algorithm>

#include "platform/animation_system.h"
#include "platform/base/log.h"
#include "platform/game_object.h"
#include "platform/runtime.h"

namespace {

constexpr const char* kTag = "Animation";

// Searches depth first: a child, then its whole subtree, then the next sibling, so the first match
// in that order wins when names repeat. The root itself is not tested. A node pending destruction
// cannot match, but its children are still searched.
Transform* FindDescendant(const Transform& root, std::string_view name) {
  for (Transform* child : root.Children()) {
    if (child->GetGameObject().Name() == name && !child->GetGameObject().IsDestroyPending()) return child;
    if (Transform* deeper = FindDescendant(*child, name)) return deeper;
  }
  return nullptr;
}

}  // namespace

// --- binding ------------------------------------------------------------------------------

void Animation::OnEnable() {
  if (AnimationSystem* s = AnimationSystem::Current()) s->Add(this);
  writtenValid_ = false;  // the nodes may have been moved while it was off
  Bind();
}

void Animation::OnDisable() {
  if (AnimationSystem* s = AnimationSystem::Current()) s->Remove(this);
}

// Makes the state machine for the current controller name, and returns whether there is one. The
// outcome is remembered with the name, failure included, so the setters and getters can call this
// every time: a repeated call costs a comparison and logs nothing more. Changing the name causes a
// new attempt.
bool Animation::Bind() {
  // Made for this name already, or its failure reported: one comparison beside the name.
  if ((machineReady_ || controllerWarned_) && boundController_ == controller.name) return machineReady_;
  // The old state goes before the lookup, so a failed switch leaves no machine running the
  // previous controller. Damping velocities belong to the old parameters, and the nodes must be
  // found again because the new controller may use another rig.
  boundController_ = controller.name;
  machine_.reset();
  machineReady_ = false;
  nodesBound_ = false;
  dampVelocity_.clear();
  AnimationSystem* system = AnimationSystem::Current();
  std::shared_ptr<const ControllerDef> def =
      system && !controller.Empty() ? system->Controller(controller.name) : nullptr;
  if (!def) {
    controllerWarned_ = true;
    Log::Error(kTag, DebugName() + ": " +
                         (controller.Empty()
                              ? std::string("no controller set")
                              : "controller \"" + controller.name + "\" is not loaded; nothing animates"));
    return false;
  }
  controllerWarned_ = false;
  machine_.emplace(std::move(def));
  machineReady_ = true;
  return true;
}

// Needs a successful Bind first, since it dereferences machine_ for the rig.
void Animation::BindNodes() {
  // Set even if some nodes turn out to be missing: a partial binding counts as done, and the
  // missing names are logged together in one warning.
  nodesBound_ = true;
  writtenValid_ = false;
  modelStale_ = true;
  const Rig& rig = *machine_->Controller().rig;
  std::string missing;
  for (int i = 0; i < kBoneCount; ++i) {
    // A name that is not found leaves an empty slot, which BoneTransform hands out as null.
    nodes_[i] = FindDescendant(GetTransform(), rig.nodeNames[i]);
    if (!nodes_[i]) missing += (missing.empty() ? "" : ", ") + rig.nodeNames[i];
  }
  if (!missing.empty())
    Log::Warning(kTag, DebugName() + ": no child nodes named " + missing + " for rig \"" + rig.name +
                           "\"; those bones are not posed");
  if (AnimationSystem* system = AnimationSystem::Current())
    bounds_ = CharacterBounds::Measure(GetTransform(), system->MeshRadii());
}

void Animation::WarnOnce(NameId id, std::string_view kind, std::string_view name) {
  // The set holds ids alone, so a second warning for the same name is dropped even when it
  // concerns another parameter kind. Bind does not clear it on a controller change.
  if (!warned_.insert(id.value).second) return;
  Log::Warning(kTag, DebugName() + ": controller \"" + boundController_ + "\" has no " + std::string(kind) +
                         " parameter \"" + std::string(name) + "\"");
}

// --- parameters ---------------------------------------------------------------------------

void Animation::SetBool(std::string_view name, bool value) {
  // The setters share this pattern: when Bind fails the parameter is not touched and no parameter
  // warning follows, because Bind has reported the controller itself.
  if (Bind() && !machine_->SetBool(name, value)) WarnOnce(NameId::Of(name), "bool", name);
}
void Animation::SetBool(NameId id, bool value) {
  // An id is only a hash, from which the name cannot be recovered, so the warning shows the
  // number.
  if (Bind() && !machine_->SetBool(id, value)) WarnOnce(id, "bool", "#" + std::to_string(id.value));
}
void Animation::SetBool(AnimatorParameter& parameter, bool value) {
  if (Bind() && !machine_->SetBool(parameter, value))
    WarnOnce(parameter.id, "bool", "#" + std::to_string(parameter.id.value));
}
void Animation::SetFloat(AnimatorParameter& parameter, float value) {
  if (Bind() && !machine_->SetFloat(parameter, value))
    WarnOnce(parameter.id, "float", "#" + std::to_string(parameter.id.value));
}
void Animation::SetInt(std::string_view name, int value) {
  if (Bind() && !machine_->SetInt(name, value)) WarnOnce(NameId::Of(name), "int", name);
}
void Animation::SetFloat(std::string_view name, float value) {
  if (Bind() && !machine_->SetFloat(name, value)) WarnOnce(NameId::Of(name), "float", name);
}
void Animation::SetFloat(NameId id, float value) {
  if (Bind() && !machine_->SetFloat(id, value)) WarnOnce(id, "float", "#" + std::to_string(id.value));
}
// Moves the parameter toward the value over successive calls. SmoothDamp needs its velocity from
// the previous call, so one is kept per parameter, keyed by the name's hash, until Bind makes a
// new machine.
void Animation::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  if (!Bind()) return;
  std::optional<float> current = machine_->GetFloat(name);
  // Leaving here keeps unknown names from adding an entry to dampVelocity_.
  if (!current) return WarnOnce(NameId::Of(name), "float", name);
  float& velocity = dampVelocity_[NameId::Of(name).value];
  // Without a positive dampTime, or with a negative deltaTime, the value is set at once: going
  // from 1 to 4 with dampTime 0 stores 4 and leaves the velocity as it was.
  float next =
      dampTime > 0 && deltaTime >= 0 ? SmoothDamp(*current, value, velocity, dampTime, deltaTime) : value;
  machine_->SetFloat(name, next);
}
void Animation::SetTrigger(std::string_view name) {
  if (Bind() && !machine_->SetTrigger(name)) WarnOnce(NameId::Of(name), "trigger", name);
}
void Animation::ResetTrigger(std::string_view name) {
  if (Bind() && !machine_->ResetTrigger(name)) WarnOnce(NameId::Of(name), "trigger", name);
}
bool Animation::GetBool(std::string_view name) {
  if (!Bind()) return false;
  std::optional<bool> v = machine_->GetBool(name);
  if (!v) WarnOnce(NameId::Of(name), "bool", name);
  return v.value_or(false);
}
int Animation::GetInt(std::string_view name) {
  if (!Bind()) return 0;
  std::optional<int> v = machine_->GetInt(name);
  if (!v) WarnOnce(NameId::Of(name), "int", name);
  return v.value_or(0);
}
float Animation::GetFloat(std::string_view name) {
  if (!Bind()) return 0;
  std::optional<float> v = machine_->GetFloat(name);
  // A parameter takes precedence over a curve of the same name; the warning comes only when
  // neither exists.
  if (!v) v = machine_->CurveValue(NameId::Of(name));
  if (!v) WarnOnce(NameId::Of(name), "float", name);
  return v.value_or(0.0f);
}
// Being const, this does not call Bind, so it answers false until a machine exists. Curves that
// GetFloat would fall back on are not considered.
bool Animation::HasParameter(std::string_view name) const {
  return machine_ && machine_->Controller().FindParameter(NameId::Of(name)) >= 0;
}

// --- state --------------------------------------------------------------------------------

std::string Animation::CurrentStateName() const {
  return machine_ ? std::string(machine_->CurrentStateName()) : std::string();
}
float Animation::NormalizedTime() const { return machine_ ? machine_->NormalizedTime() : 0.0f; }
bool Animation::IsInTransition() const { return machine_ && machine_->InTransition(); }

// --- root motion --------------------------------------------------------------------------

Vec3 Animation::DeltaPosition() {
  // Reading the motion inside the hook counts as taking it over, which is why this getter is not
  // const. Reads at other times leave the flag alone.
  if (inRootMotionHook_) rootMotionTaken_ = true;
  return worldDeltaPosition_;
}
Quat Animation::DeltaRotation() {
  if (inRootMotionHook_) rootMotionTaken_ = true;
  return worldDeltaRotation_;
}

// --- IK -----------------------------------------------------------------------------------

void Animation::SetIkPosition(IkLimb limb, Vec3 position) {
  // Goals are stored in world space. The flag makes IkPosition return this goal from now on;
  // setting a weight alone does not raise it.
  worldGoals_[static_cast<int>(limb)].position = position;
  positionSet_[static_cast<int>(limb)] = true;
}
void Animation::SetIkRotation(IkLimb limb, Quat rotation) {
  worldGoals_[static_cast<int>(limb)].rotation = rotation;
  rotationSet_[static_cast<int>(limb)] = true;
}
void Animation::SetIkPositionWeight(IkLimb limb, float weight) {
  worldGoals_[static_cast<int>(limb)].positionWeight = Clamp01(weight);
}
void Animation::SetIkRotationWeight(IkLimb limb, float weight) {
  worldGoals_[static_cast<int>(limb)].rotationWeight = Clamp01(weight);
}
void Animation::SetLookAtPosition(Vec3 position) { lookAtPosition_ = position; }
void Animation::SetLookAtWeight(float weight) { lookAtWeight_ = Clamp01(weight); }

Vec3 Animation::IkPosition(IkLimb limb) const {
  int i = static_cast<int>(limb);
  if (positionSet_[i]) return worldGoals_[i].position;
  // With no goal set, the limb's end bone is used where the animation puts it, converted from
  // model to world space: a hand at (0, 1, 0) under an unrotated, unscaled object at (5, 0, 0)
  // gives (5, 1, 0).
  return GetTransform().TransformPoint(AnimatedModel()[ChainOf(limb).end].position);
}
Quat Animation::IkRotation(IkLimb limb) const {
  int i = static_cast<int>(limb);
  if (rotationSet_[i]) return worldGoals_[i].rotation;
  return GetTransform().Rotation() * AnimatedModel()[ChainOf(limb).end].rotation;
}

// Null before BindNodes has run, after a controller change until it runs again, and for a bone
// whose node was not found.
Transform* Animation::BoneTransform(HumanBone bone) const {
  return nodesBound_ ? nodes_[BoneIndex(bone)].Get() : nullptr;
}

// Starts at the node itself and climbs, so the nearest Animation wins when animated objects are
// nested.
Animation* Animation::Posing(const Transform& node) {
  for (const Transform* t = &node; t; t = t->Parent())
    if (Animation* a = t->GetGameObject().GetComponent<Animation>()) return a;
  return nullptr;
}

// --- description --------------------------------------------------------------------------

namespace {
// A value the console's `tree` shows; data and `set` cannot change it (a clone copies it, and
// the copy is ignored).
template <class Show>
FieldInfo DisplayField(std::string name, std::string typeName, Show show) {
  FieldInfo f;
  f.name = std::move(name);
  f.typeName = std::move(typeName);
  // Reports success without storing anything, so data that contains the field still loads.
  f.read = [](void*, const Json&, ReadContext&, std::string&) { return true; };
  // The callback outlives this call, so it holds its own copy of `show`. The cast requires that
  // the field be added only to Animation's description.
  f.write = [show](const void* self, WriteContext&) { return show(*static_cast<const Animation*>(self)); };
  return f;
}
}  // namespace

void Animation::SetTriggerByName(const std::string& name) { SetTrigger(name); }
void Animation::ResetTriggerByName(const std::string& name) { ResetTrigger(name); }

void Animation::Describe(ClassInfo<Animation>& c) {
  c.Inherit<Behaviour>()
      .Field("controller", &Animation::controller)
      .Field("applyRootMotion", &Animation::applyRootMotion)
      .Field("speed", &Animation::speed)
      .Field("culling", &Animation::culling)
      .Field("lodDistance", &Animation::lodDistance)
      .Op("SetTrigger", &Animation::SetTriggerByName)
      .Op("ResetTrigger", &Animation::ResetTriggerByName);
  c.fields.push_back(
      DisplayField("state", "text", [](const Animation& a) { return Json(a.CurrentStateName()); }));
  c.fields.push_back(
      DisplayField("normalizedTime", "float", [](const Animation& a) { return Json(a.NormalizedTime()); }));
  c.fields.push_back(DisplayField("parameters", "record", [](const Animation& a) {
    Json values = Json::object();
    // Before a controller is bound the record is empty.
    if (!a.machine_) return values;
    for (const ParameterDef& p : a.machine_->Controller().parameters) {
      switch (p.type) {
        case ParameterType::Int:
          // Dereferenced without a check because the parameter comes from this machine's own
          // controller and the switch picks the getter by its declared type.
          values[p.name] = *a.machine_->GetInt(p.id);
          break;
        case ParameterType::Float:
          values[p.name] = *a.machine_->GetFloat(p.id);
          break;
        // Types other than Int and Float are shown through GetBool.
        default:
          values[p.name] = *a.machine_->GetBool(p.id);
          break;
      }
    }
    return values;
  }));
}

REGISTER_CLASS(Animation);
