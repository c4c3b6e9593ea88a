#include "platform/animation.h"

#include <algorithm>

#include "platform/anim/animation_library.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace {

constexpr const char* kTag = "Animation";

// The animation phase: loads the animation assets once, and steps the enabled components.
class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(Runtime& runtime) : runtime_(runtime) {}

  void Animate(float dt) override {
    iterating_ = true;
    for (size_t i = 0; i < active_.size(); ++i)
      if (Animation* a = active_[i]; a && !a->IsDestroyPending()) a->Step(dt);
    iterating_ = false;
    std::erase(active_, nullptr);
  }

  void Add(Animation* a) {
    if (std::find(active_.begin(), active_.end(), a) == active_.end()) active_.push_back(a);
  }
  void Remove(Animation* a) {
    auto it = std::find(active_.begin(), active_.end(), a);
    if (it == active_.end()) return;
    if (iterating_)
      *it = nullptr;
    else
      active_.erase(it);
  }

  std::shared_ptr<const ControllerDef> Controller(std::string_view name) {
    if (!loaded_) {
      loaded_ = true;
      std::string error = library_.LoadFolder(runtime_.Options().contentDir / "animation");
      if (!error.empty()) Log::Error(kTag, error);
    }
    return library_.FindController(name);
  }

 private:
  Runtime& runtime_;
  AnimationLibrary library_;
  bool loaded_ = false;
  bool iterating_ = false;
  std::vector<Animation*> active_;  // enabled components, in the order they were enabled
};
REGISTER_SYSTEM(AnimationSystem, 400);

AnimationSystem* System() {
  return Runtime::Exists() ? Runtime::Get().GetSystem<AnimationSystem>() : nullptr;
}

// What an event passes to an operation: its own argument, or the zero of the operation's type.
Json EventArgumentJson(const EventArgument& a, const std::string& wanted) {
  switch (a.kind) {
    case EventArgument::Kind::Bool: return a.boolValue;
    case EventArgument::Kind::Int: return a.intValue;
    case EventArgument::Kind::Float: return a.floatValue;
    case EventArgument::Kind::Text: return a.text;
    case EventArgument::Kind::None: break;
  }
  if (wanted == "int") return 0;
  if (wanted == "float") return 0.0;
  if (wanted == "bool") return false;
  return "";
}

std::vector<Ref<Behaviour>> BehavioursOf(const GameObject& object) {
  std::vector<Ref<Behaviour>> out;
  for (const auto& c : object.Components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b);
  return out;
}

bool TakesPart(Behaviour* b) { return b && !b->IsDestroyPending() && b->IsActiveAndEnabled(); }

Transform* FindDescendant(const Transform& root, std::string_view name) {
  for (Transform* child : root.Children()) {
    if (child->GetGameObject().Name() == name && !child->GetGameObject().IsDestroyPending())
      return child;
    if (Transform* deeper = FindDescendant(*child, name)) return deeper;
  }
  return nullptr;
}

}  // namespace

// --- binding ------------------------------------------------------------------------------

void Animation::OnEnable() {
  if (AnimationSystem* s = System()) s->Add(this);
  Bind();
}

void Animation::OnDisable() {
  if (AnimationSystem* s = System()) s->Remove(this);
}

bool Animation::Bind() {
  if (machine_ && boundController_ == controller.name) return true;
  if (!machine_ && boundController_ == controller.name && controllerWarned_) return false;
  boundController_ = controller.name;
  machine_.reset();
  nodesBound_ = false;
  dampVelocity_.clear();
  AnimationSystem* system = System();
  std::shared_ptr<const ControllerDef> def =
      system && !controller.Empty() ? system->Controller(controller.name) : nullptr;
  if (!def) {
    controllerWarned_ = true;
    Log::Error(kTag, DebugName() + ": " +
                         (controller.Empty() ? std::string("no controller set")
                                             : "controller \"" + controller.name +
                                                   "\" is not loaded; nothing animates"));
    return false;
  }
  controllerWarned_ = false;
  machine_ = std::make_unique<AnimationMachine>(std::move(def));
  return true;
}

void Animation::BindNodes() {
  nodesBound_ = true;
  const Rig& rig = *machine_->Controller().rig;
  std::string missing;
  for (int i = 0; i < kBoneCount; ++i) {
    nodes_[i] = FindDescendant(GetTransform(), rig.nodeNames[i]);
    if (!nodes_[i]) missing += (missing.empty() ? "" : ", ") + rig.nodeNames[i];
  }
  if (!missing.empty())
    Log::Warning(kTag, DebugName() + ": no child nodes named " + missing + " for rig \"" +
                           rig.name + "\"; those bones are not posed");
}

void Animation::WarnOnce(NameId id, std::string_view kind, std::string_view name) {
  if (!warned_.insert(id.value).second) return;
  Log::Warning(kTag, DebugName() + ": controller \"" + boundController_ + "\" has no " +
                         std::string(kind) + " parameter \"" + std::string(name) + "\"");
}

// --- parameters ---------------------------------------------------------------------------

void Animation::SetBool(std::string_view name, bool value) {
  if (Bind() && !machine_->SetBool(name, value)) WarnOnce(NameId::Of(name), "bool", name);
}
void Animation::SetBool(NameId id, bool value) {
  if (Bind() && !machine_->SetBool(id, value)) WarnOnce(id, "bool", "#" + std::to_string(id.value));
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
void Animation::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  if (!Bind()) return;
  std::optional<float> current = machine_->GetFloat(name);
  if (!current) return WarnOnce(NameId::Of(name), "float", name);
  float& velocity = dampVelocity_[NameId::Of(name).value];
  float next = dampTime > 0 && deltaTime >= 0
                   ? SmoothDamp(*current, value, velocity, dampTime, deltaTime)
                   : value;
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
  if (!v) v = machine_->CurveValue(NameId::Of(name));
  if (!v) WarnOnce(NameId::Of(name), "float", name);
  return v.value_or(0.0f);
}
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
  if (inRootMotionHook_) rootMotionTaken_ = true;
  return worldDeltaPosition_;
}
Quat Animation::DeltaRotation() {
  if (inRootMotionHook_) rootMotionTaken_ = true;
  return worldDeltaRotation_;
}

// --- IK -----------------------------------------------------------------------------------

void Animation::SetIkPosition(IkLimb limb, Vec3 position) {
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
  return GetTransform().TransformPoint(animatedModel_[ChainOf(limb).end].position);
}
Quat Animation::IkRotation(IkLimb limb) const {
  int i = static_cast<int>(limb);
  if (rotationSet_[i]) return worldGoals_[i].rotation;
  return GetTransform().Rotation() * animatedModel_[ChainOf(limb).end].rotation;
}

Transform* Animation::BoneTransform(HumanBone bone) const {
  return nodesBound_ ? nodes_[BoneIndex(bone)].Get() : nullptr;
}

// --- the frame ----------------------------------------------------------------------------

void Animation::Step(float dt) {
  if (!Bind()) return;
  if (!nodesBound_) BindNodes();
  machine_->SetSpeed(speed);
  machine_->Update(dt, frame_);
  ComputeModelPose(frame_.pose, animatedModel_);
  Quat rotation = GetTransform().Rotation();
  worldDeltaPosition_ = rotation * frame_.deltaPosition;
  worldDeltaRotation_ = (rotation * frame_.deltaRotation * rotation.Inverse()).Normalized();

  DispatchEvents();
  DispatchRootMotion();
  DispatchIk();
  ApplyPose();
}

void Animation::DispatchEvents() {
  if (frame_.events.empty()) return;
  std::vector<Ref<Behaviour>> behaviours = BehavioursOf(GetGameObject());
  // Handlers may set parameters but cannot update the machine, so the list stays valid.
  for (const FiredEvent& fired : frame_.events) {
    const ClipEvent& event = *fired.event;
    bool received = false;
    for (const Ref<Behaviour>& ref : behaviours) {
      Behaviour* b = ref.Get();
      if (!TakesPart(b)) continue;
      const OperationInfo* op = b->Info().FindOperation(event.operation);
      if (!op || op->isStatic) continue;
      received = true;
      Json arg = EventArgumentJson(event.argument, op->argTypeName);
      Json result;
      std::string error;
      bool ok = true;
      void* self = b->Info().selfOf(b);
      Runtime::Get().Guard(*b, "animation event", [&] {
        ok = op->call(self, op->argTypeName.empty() ? nullptr : &arg, result, error);
      });
      if (!ok && warned_.insert(NameId::Of("call:" + event.operation).value).second)
        Log::Warning(kTag, b->DebugName() + ": animation event \"" + event.operation +
                               "\" cannot call it: " + error);
    }
    if (!received && warned_.insert(NameId::Of("event:" + event.operation).value).second)
      Log::Warning(kTag, DebugName() + ": no behaviour here has the operation \"" +
                             event.operation + "\" that clip \"" +
                             machine_->Controller().states[fired.state].clip->name + "\" calls");
  }
}

void Animation::DispatchRootMotion() {
  rootMotionTaken_ = false;
  inRootMotionHook_ = true;
  for (const Ref<Behaviour>& ref : BehavioursOf(GetGameObject())) {
    Behaviour* b = ref.Get();
    if (TakesPart(b) && b != this) Runtime::Get().Guard(*b, "OnRootMotion", [&] { b->OnRootMotion(); });
  }
  inRootMotionHook_ = false;
  if (rootMotionTaken_ || !applyRootMotion || IsDestroyPending()) return;
  Transform& t = GetTransform();
  t.SetPositionAndRotation(t.Position() + worldDeltaPosition_,
                           (worldDeltaRotation_ * t.Rotation()).Normalized());
}

void Animation::DispatchIk() {
  worldGoals_ = {};
  positionSet_ = {};
  rotationSet_ = {};
  lookAtWeight_ = 0;
  for (const Ref<Behaviour>& ref : BehavioursOf(GetGameObject())) {
    Behaviour* b = ref.Get();
    if (TakesPart(b) && b != this) Runtime::Get().Guard(*b, "OnIkPass", [&] { b->OnIkPass(0); });
  }
  IkGoals goals;
  const Transform& t = GetTransform();
  Quat toModel = t.Rotation().Inverse();
  for (int i = 0; i < kIkLimbCount; ++i) {
    const IkGoal& w = worldGoals_[i];
    goals.limbs[i] = {t.InverseTransformPoint(w.position), (toModel * w.rotation).Normalized(),
                      w.positionWeight, w.rotationWeight};
  }
  goals.lookAtPosition = t.InverseTransformPoint(lookAtPosition_);
  goals.lookAtWeight = lookAtWeight_;
  ApplyIk(goals, frame_.pose);
}

void Animation::ApplyPose() {
  for (int i = 0; i < kBoneCount; ++i)
    if (Transform* node = nodes_[i].Get()) {
      node->SetLocalPosition(frame_.pose.bones[i].position);
      node->SetLocalRotation(frame_.pose.bones[i].rotation);
    }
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
  f.read = [](void*, const Json&, ReadContext&, std::string&) { return true; };
  f.write = [show](const void* self, WriteContext&) {
    return show(*static_cast<const Animation*>(self));
  };
  return f;
}
}  // namespace

void Animation::SetTriggerByName(std::string name) { SetTrigger(name); }
void Animation::ResetTriggerByName(std::string name) { ResetTrigger(name); }

void Animation::Describe(ClassInfo<Animation>& c) {
  c.Inherit<Behaviour>()
      .Field("controller", &Animation::controller)
      .Field("applyRootMotion", &Animation::applyRootMotion)
      .Field("speed", &Animation::speed)
      .Op("SetTrigger", &Animation::SetTriggerByName)
      .Op("ResetTrigger", &Animation::ResetTriggerByName);
  c.fields.push_back(DisplayField("state", "text", [](const Animation& a) {
    return Json(a.CurrentStateName());
  }));
  c.fields.push_back(DisplayField("normalizedTime", "float", [](const Animation& a) {
    return Json(a.NormalizedTime());
  }));
  c.fields.push_back(DisplayField("parameters", "record", [](const Animation& a) {
    Json values = Json::object();
    if (!a.machine_) return values;
    for (const ParameterDef& p : a.machine_->Controller().parameters) {
      switch (p.type) {
        case ParameterType::Int: values[p.name] = *a.machine_->GetInt(p.id); break;
        case ParameterType::Float: values[p.name] = *a.machine_->GetFloat(p.id); break;
        default: values[p.name] = *a.machine_->GetBool(p.id); break;
      }
    }
    return values;
  }));
}

REGISTER_CLASS(Animation);
