// The per-frame work of the animation component and the phase that drives it.
#include <algorithm>

#include "platform/anim/quat_ops.h"
#include "platform/animation.h"
#include "platform/animation_system.h"
#include "platform/base/log.h"
#include "platform/game_object.h"
#include "platform/rendering_system.h"

namespace {

constexpr const char* kTag = "Animation";

// What an event passes to an operation: its own argument, or the zero of the operation's type.
Json EventArgumentJson(const EventArgument& a, const std::string& wanted) {
  switch (a.kind) {
    case EventArgument::Kind::Bool:
      return a.boolValue;
    case EventArgument::Kind::Int:
      return a.intValue;
    case EventArgument::Kind::Float:
      return a.floatValue;
    case EventArgument::Kind::Text:
      return a.text;
    case EventArgument::Kind::None:
      break;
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

}  // namespace

// --- the system ---------------------------------------------------------------------------

void AnimationSystem::Animate(float dt) {
  GatherViews();
  iterating_ = true;
  ++passes_;
  for (size_t i = 0; i < active_.size(); ++i)
    if (Animation* a = active_[i]; a && !a->IsDestroyPending()) a->Step(dt, views_, passes_);
  iterating_ = false;
  std::erase(active_, nullptr);
}

// Cameras move after the animation phase (they follow what moved in it): a character culled
// against where they were is posed now if they have come to see it.
void AnimationSystem::Render() {
  if (!GatherViews()) return;  // no camera moved since the animation phase
  iterating_ = true;
  for (size_t i = 0; i < active_.size(); ++i) {
    Animation* a = active_[i];
    if (a && !a->IsDestroyPending() && a->PoseSkipped()) a->CatchUp(views_);
  }
  iterating_ = false;
  std::erase(active_, nullptr);
}

bool AnimationSystem::GatherViews() {
  static const std::vector<Camera*> kNone;
  const RenderingSystem* rendering = runtime_.GetSystem<RenderingSystem>();
  return views_.Gather(rendering ? rendering->Cameras() : kNone);
}

void AnimationSystem::Add(Animation* a) {
  if (std::find(active_.begin(), active_.end(), a) == active_.end()) active_.push_back(a);
}

void AnimationSystem::Remove(Animation* a) {
  auto it = std::find(active_.begin(), active_.end(), a);
  if (it == active_.end()) return;
  if (iterating_)
    *it = nullptr;
  else
    active_.erase(it);
}

std::shared_ptr<const ControllerDef> AnimationSystem::Controller(std::string_view name) {
  if (!loaded_) {
    loaded_ = true;
    if (Status loaded = library_.LoadFolder(runtime_.Options().contentDir / "animation"); !loaded)
      Log::Error(kTag, loaded.Error());
  }
  return library_.FindController(name);
}

AnimationSystem* AnimationSystem::Current() {
  return Runtime::Exists() ? Runtime::Get().GetSystem<AnimationSystem>() : nullptr;
}

REGISTER_SYSTEM(AnimationSystem);

// --- the frame ----------------------------------------------------------------------------

void Animation::Step(float dt, const AnimationViews& views, uint32_t pass) {
  if (!Bind()) return;
  if (!nodesBound_) BindNodes();
  // Judged before root motion moves the object: the bounds' slack covers one frame's step.
  PoseSkip skip = SkipFor(views, pass);
  bool posing = skip == PoseSkip::None;
  machine_->SetSpeed(speed);
  machine_->Update(dt, frame_, posing);
  if (posing) modelStale_ = true;
  Quat rotation = GetTransform().Rotation();
  worldDeltaPosition_ = quat_ops::Rotate(rotation, frame_.deltaPosition);
  worldDeltaRotation_ = frame_.deltaTurnDegrees == 0
                            ? Quat::Identity()
                            : (rotation * frame_.deltaRotation * rotation.Inverse()).Normalized();

  GatherHooks();
  DispatchEvents();
  DispatchRootMotion();
  skipped_ = skip;
  if (!posing) return;
  GatherHooks();  // a root-motion hook may have added or removed a component
  DispatchIk();
  ApplyPose();
}

int Animation::PoseInterval(float distance) const {
  if (culling == AnimationCulling::Always || !(lodDistance > 0) || distance <= lodDistance) return 1;
  return distance <= 2 * lodDistance ? 2 : 4;
}

Animation::PoseSkip Animation::SkipFor(const AnimationViews& views, uint32_t pass) const {
  if (culling == AnimationCulling::Always) return PoseSkip::None;
  float distance = views.SeenDistance(GetTransform(), bounds_);
  if (distance < 0) return PoseSkip::Unseen;
  // The component's own id sets its turn, so that far characters do not all pose on one frame.
  auto every = static_cast<uint32_t>(PoseInterval(distance));
  return (pass + Id().index) % every == 0 ? PoseSkip::None : PoseSkip::Far;
}

void Animation::CatchUp(const AnimationViews& views) {
  if (skipped_ == PoseSkip::None) return;
  float distance = views.SeenDistance(GetTransform(), bounds_);
  if (distance < 0) return;
  // One skipped for its distance waits for its turn unless the camera has come near it.
  if (skipped_ == PoseSkip::Far && PoseInterval(distance) > 1) return;
  PoseNow();
}

void Animation::PoseNow() {
  if (skipped_ == PoseSkip::None || !machine_ || IsDestroyPending()) return;
  skipped_ = PoseSkip::None;
  machine_->SamplePose(frame_.pose);
  modelStale_ = true;
  GatherHooks();
  DispatchIk();
  ApplyPose();
}

const ModelPose& Animation::AnimatedModel() const {
  if (modelStale_) {
    ComputeModelPose(frame_.pose, animatedModel_);
    modelStale_ = false;
  }
  return animatedModel_;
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
        Log::Warning(
            kTag, b->DebugName() + ": animation event \"" + event.operation + "\" cannot call it: " + error);
    }
    if (!received && warned_.insert(NameId::Of("event:" + event.operation).value).second)
      Log::Warning(kTag, DebugName() + ": no behaviour here has the operation \"" + event.operation +
                             "\" that clip \"" + machine_->Controller().states[fired.state].clip->name +
                             "\" calls");
  }
}

void Animation::GatherHooks() {
  const GameObject& object = GetGameObject();
  if (object.ComponentsVersion() == hooksVersion_) return;
  hooksVersion_ = object.ComponentsVersion();
  rootMotionHooks_.clear();
  ikHooks_.clear();
  for (const auto& c : object.Components()) {
    auto* b = GameObject::CastComponent<Behaviour>(c.get());
    if (!b || b == this) continue;
    if (b->Info().hookMask & kHookRootMotion) rootMotionHooks_.emplace_back(b);
    if (b->Info().hookMask & kHookIkPass) ikHooks_.emplace_back(b);
  }
}

void Animation::DispatchRootMotion() {
  rootMotionTaken_ = false;
  inRootMotionHook_ = true;
  // Hooks may add or remove components: the list is gathered again only before the next pass.
  for (size_t i = 0; i < rootMotionHooks_.size(); ++i) {
    Behaviour* b = rootMotionHooks_[i].Get();
    if (TakesPart(b)) Runtime::Get().Guard(*b, "OnRootMotion", [&] { b->OnRootMotion(); });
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
  // Goals live for one pass: with no behaviour to set them there is no IK work at all.
  if (ikHooks_.empty()) return;
  AnimatedModel();  // the unbent pose, for the hooks' IkPosition and IkRotation
  for (size_t i = 0; i < ikHooks_.size(); ++i) {
    Behaviour* b = ikHooks_[i].Get();
    if (TakesPart(b)) Runtime::Get().Guard(*b, "OnIkPass", [&] { b->OnIkPass(0); });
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
  // A bone whose pose is the one last written is not touched: its node keeps its version, so
  // nothing below it (world matrices, bodies, renderers) is made again, and the nodes (scattered
  // in memory) are not even read. Most clips move only some of the bones.
  for (int i = 0; i < kBoneCount; ++i) {
    const ::BoneTransform& bone = frame_.pose.bones[i];
    ::BoneTransform& last = written_.bones[i];
    if (writtenValid_ && last.position == bone.position && last.rotation == bone.rotation) continue;
    last = bone;
    if (Transform* node = nodes_[i].Get())
      node->SetLocalPose(bone.position, quat_ops::Normalize(bone.rotation));
  }
  writtenValid_ = true;
}
