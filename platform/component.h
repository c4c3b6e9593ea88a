// Components and behaviours: the parts attached to a game object. A behaviour is a component with an
// enabled flag and the hooks the runtime calls; every engine component but the transform is one.
//
// Hook order (pinned by tests):
//  - when an object first becomes active in the hierarchy: OnCreate, then OnEnable if enabled;
//  - before the first frame a behaviour takes part in: Start (once);
//  - each frame: FixedStep (per 0.02 s of scaled time, then the physics step and its trigger and
//    collision reports), input, Update, due sequences and delayed calls, animation (root motion,
//    IK), AfterUpdate, rendering and OnGui, destruction of what was destroyed, finishing loads;
//  - OnDisable when it stops taking part; OnDestroy before it is freed (after OnDisable).
// An exception escaping a hook (a NullReferenceError most often) is caught and logged with the
// behaviour, the hook and the object; the frame goes on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/reflection.h"

class GameObject;
class Transform;
class Collider;
struct Collision;
class Sequence;

class Component : public EngineObject {
 public:
  GameObject& GetGameObject() const { return *gameObject_; }
  // Kept beside the object: the transform is read by most hooks every frame, and an object's
  // transform never changes.
  Transform& GetTransform() const { return *transform_; }
  const ClassInfoBase& Info() const { return *info_; }
  const ClassInfoBase* InfoIfSet() const { return info_; }  // null only while being made
  const std::string& ClassName() const { return info_->name; }
  // Destroy() was called on it or its object; it is freed at the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }
  // "Object/Path:ClassName", for messages and the console.
  std::string DebugName() const;

  template <class T>
  T* GetComponent() const;

 private:
  friend class GameObject;
  friend class Runtime;
  friend class SceneBuilder;
  // Set once, when the component is attached to its object.
  void Attach(GameObject& object);
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;
  const ClassInfoBase* info_ = nullptr;
  bool destroyPending_ = false;
};

// Identifies a started sequence, for StopSequence.
struct SequenceId {
  uint64_t value = 0;
  bool operator==(const SequenceId&) const = default;
};

class Behaviour : public Component {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy: the behaviour takes part in frames.
  bool IsActiveAndEnabled() const { return activeAndEnabled_; }

  // --- hooks (see the top of this file for their order) ---
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedStep() {}
  virtual void Update() {}
  virtual void AfterUpdate() {}
  virtual void OnGui() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  // Animation: root motion of this update is ready (the animator's delta position and rotation);
  // the IK goals may be set now (after the pose, before it is applied).
  virtual void OnRootMotion() {}
  virtual void OnIkPass(int /*layer*/) {}

  // --- timed sequences: run now until their first wait, then resume between frames ---
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();

  // --- delayed calls of this behaviour's own operation, by its described name ---
  void CallLater(std::string_view operation, float delaySeconds);
  void CallRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
  void CancelCall(std::string_view operation);
  void CancelAllCalls();
  bool IsCallPending(std::string_view operation) const;
  bool IsAnyCallPending() const;

  static void Describe(ClassInfo<Behaviour>& c);

 private:
  friend class Runtime;
  friend class SceneBuilder;
  bool enabled_ = true;
  bool activeAndEnabled_ = false;
  bool created_ = false;
  bool started_ = false;
  bool inStartQueue_ = false;
  uint64_t order_ = 0;  // creation order, for deterministic dispatch
};

template <class T>
uint32_t HookMaskOf() {
  uint32_t mask = 0;
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    if constexpr (!std::is_same_v<decltype(&T::FixedStep), void (Behaviour::*)()>) mask |= kHookFixedStep;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) mask |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::AfterUpdate), void (Behaviour::*)()>) mask |= kHookAfterUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGui), void (Behaviour::*)()>) mask |= kHookGui;
    if constexpr (!std::is_same_v<decltype(&T::OnRootMotion), void (Behaviour::*)()>) mask |= kHookRootMotion;
    if constexpr (!std::is_same_v<decltype(&T::OnIkPass), void (Behaviour::*)(int)>) mask |= kHookIkPass;
    using ContactHook = void (Behaviour::*)(Collider&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), ContactHook> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), ContactHook> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), ContactHook> ||
                  !std::is_same_v<decltype(&T::OnCollisionEnter), void (Behaviour::*)(const Collision&)>)
      mask |= kHookContacts;
  }
  return mask;
}
