// The animation component: runs an animation controller (content/animation/controllers) on a
// game object, poses the object's rig nodes, calls the operations its clip events name, hands
// over root motion and runs the IK pass.
//
// Each frame, in the runtime's animation phase, every active animation component in creation
// order: (1) the state machine advances by the frame's scaled time (transitions first, see
// platform/anim/animation_machine.h); (2) the clip events crossed call the operation of their
// name on every behaviour of this object that describes one (argument passed when it takes one);
// (3) OnRootMotion runs on the object's behaviours: one that reads DeltaPosition() or
// DeltaRotation() there takes the motion over, otherwise, with applyRootMotion, it moves the
// object; (4) IK goals are cleared and OnIkPass(0) runs on the behaviours, which set them for
// this frame; (5) the pose (bent by the IK goals) is written to the rig nodes. Destroying the
// component leaves the nodes in their last pose.
//
// Rig nodes are the descendants of this object named as the controller's rig says (depth
// first, first match), looked up at the first update after the controller is bound; bones
// without a node are left out (one warning).
//
// Culling: with `culling` WhenUnseen, a character that no enabled camera may see (its bounding
// sphere, measured from its renderers when the rig is bound, lies outside every camera's view)
// runs steps (1) to (3) alone: its state machine, parameters, clip times, events and root motion
// go on, but the pose is neither evaluated nor bent by IK nor written, and its nodes keep the last
// pose written. Before rendering, when a camera moved after the animation phase (a follow camera
// in AfterUpdate), one that came into its view is posed at once, so it never shows a stale pose. A character
// without renderers is never seen. A behaviour that reads bones of a character that may be culled calls
// PoseNow() first.
//
// Level of detail: a WhenUnseen character with a `lodDistance` that is seen only from farther than
// that is posed every 2nd frame, and past twice that every 4th (characters take turns, so the
// work is spread over the frames); steps (1) to (3) still run every frame, and it is posed on the
// frame it comes within `lodDistance`. Skipped frames read as PoseSkipped(), as culled ones do.
//
// The rig nodes' local poses belong to the component: it keeps the pose it last wrote and touches
// a node only when its bone's pose changed, so a node moved by anything else keeps that until its
// bone next moves.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/anim/animation_machine.h"
#include "platform/anim/ik.h"
#include "platform/animation_culling.h"
#include "platform/component.h"
#include "platform/transform.h"

struct AnimationControllerKind {
  static constexpr const char* kPrefix = "controller";
  static constexpr const char* kFolder = "animation/controllers";
  static constexpr const char* kExtension = ".json";
};
// "controller:hero" in data: content/animation/controllers/hero.json.
using AnimationControllerAsset = Asset<AnimationControllerKind>;

// Whether a character is posed while no camera sees it.
enum class AnimationCulling {
  Always,      // posed every frame (the hero, anything whose bones gameplay reads unseen)
  WhenUnseen,  // the pose is skipped while unseen; everything else runs
};
template <>
struct EnumNames<AnimationCulling> {
  static std::string TypeName() { return "animation culling"; }
  static std::vector<std::pair<const char*, int>> Values() { return {{"Always", 0}, {"WhenUnseen", 1}}; }
};

class Animation : public Behaviour {
 public:
  // --- designer-set ---
  AnimationControllerAsset controller;  // required; empty or unloadable: nothing animates

 private:
  // Beside `controller`, which every parameter write and update compares them with: the name the
  // machine was made for, and whether it was made (or the failure already reported).
  std::string boundController_;
  bool machineReady_ = false;
  bool controllerWarned_ = false;

 public:
  bool applyRootMotion = false;  // move the object by root motion no hook takes
  float speed = 1;               // playback rate of every state, >= 0
  AnimationCulling culling = AnimationCulling::Always;
  // Metres from the nearest camera beyond which a WhenUnseen character is posed at a reduced rate
  // (see above); 0: every frame it is seen.
  float lodDistance = 0;

  // --- parameters (the controller's names; a name it lacks logs one warning and is ignored;
  //     getters then answer false / 0) ---
  void SetBool(std::string_view name, bool value);
  void SetInt(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  // Moves the float toward `value` with a critically damped step over `deltaTime` seconds,
  // reaching it in about `dampTime` seconds (0: at once).
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  void SetTrigger(std::string_view name);  // set until a transition consumes it
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name);  // a trigger reads true while set
  int GetInt(std::string_view name);
  // A float parameter, or the value of a clip curve of that name (for example "FootstepCurve").
  float GetFloat(std::string_view name);
  // Pre-hashed forms (NameId::Of(name)) for per-frame writes.
  void SetBool(NameId id, bool value);
  void SetFloat(NameId id, float value);
  // Kept forms for writes every frame: the parameter's place is found on the first write and
  // kept until the controller changes (a missing one warns once, as by name).
  void SetBool(AnimatorParameter& parameter, bool value);
  void SetFloat(AnimatorParameter& parameter, float value);
  bool HasParameter(std::string_view name) const;

  // --- state ---
  std::string CurrentStateName() const;
  float NormalizedTime() const;  // see AnimationMachine::NormalizedTime
  bool IsInTransition() const;

  // --- root motion of the last update: world space, for OnRootMotion hooks ---
  Vec3 DeltaPosition();  // metres
  Quat DeltaRotation();  // new rotation = DeltaRotation() * old rotation

  // --- IK goals, world space; set them in OnIkPass (they are cleared before each pass) ---
  void SetIkPosition(IkLimb limb, Vec3 position);
  void SetIkRotation(IkLimb limb, Quat rotation);
  void SetIkPositionWeight(IkLimb limb, float weight);  // 0..1
  void SetIkRotationWeight(IkLimb limb, float weight);  // 0..1
  void SetLookAtPosition(Vec3 position);
  void SetLookAtWeight(float weight);  // 0..1
  // The goal set in this pass, else where the animation puts the hand or foot.
  Vec3 IkPosition(IkLimb limb) const;
  Quat IkRotation(IkLimb limb) const;
  // The rig node playing `bone`, or nullptr when the object has none of that name. Its pose may
  // be a culled frame's old one: call PoseNow() before reading it.
  Transform* BoneTransform(HumanBone bone) const;

  // --- culling ---
  // Whether the last update skipped the pose (the character was culled, or far and not on its
  // turn) and nothing posed it since.
  bool PoseSkipped() const { return skipped_ != PoseSkip::None; }
  // How often a character seen from `distance` metres is posed: every 1st, 2nd or 4th frame.
  int PoseInterval(float distance) const;
  // Evaluates and writes the pose of the clips' present times when the last update skipped it
  // (IK hooks run for it as in an update); otherwise does nothing.
  void PoseNow();
  // The animation posing `node`: the nearest one on it or above it, or nullptr.
  static Animation* Posing(const Transform& node);

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(ClassInfo<Animation>& c);

  // Called by the animation phase (`pass` counts its runs): one update, culled when `views` see
  // nothing of the character.
  void Step(float dt, const AnimationViews& views, uint32_t pass);
  // Called before rendering: poses a character culled in the update that `views` now see, or one
  // skipped for its distance that they now see near.
  void CatchUp(const AnimationViews& views);

 private:
  bool Bind();
  void BindNodes();
  void WarnOnce(NameId id, std::string_view kind, std::string_view name);
  void GatherHooks();
  void DispatchEvents();
  void DispatchRootMotion();
  void DispatchIk();
  void ApplyPose();
  enum class PoseSkip { None, Unseen, Far };
  PoseSkip SkipFor(const AnimationViews& views, uint32_t pass) const;
  const ModelPose& AnimatedModel() const;
  void SetTriggerByName(const std::string& name);  // console forms of the operations
  void ResetTriggerByName(const std::string& name);

  // What every update reads or writes comes first, in as few cache lines as it takes (a scene runs
  // a thousand characters, and each line a character touches costs a miss a frame); the poses,
  // goals and nodes, read only when posing, come last.
  PoseSkip skipped_ = PoseSkip::None;
  bool nodesBound_ = false;
  bool writtenValid_ = false;  // written_ holds what ApplyPose last wrote to the nodes
  // The pose before IK (animatedModel_, below) is made again only when read (IK goals,
  // IkPosition) after a new pose was sampled.
  mutable bool modelStale_ = true;
  bool inRootMotionHook_ = false;
  bool rootMotionTaken_ = false;
  float lookAtWeight_ = 0;
  Vec3 worldDeltaPosition_;
  Quat worldDeltaRotation_;
  CharacterBounds bounds_;  // measured when the nodes are bound
  // The object's behaviours overriding OnRootMotion and OnIkPass, gathered again only when its
  // components change (hooksVersion_ is the object's ComponentsVersion() they were gathered at).
  uint64_t hooksVersion_ = ~uint64_t{0};
  std::vector<Ref<Behaviour>> rootMotionHooks_, ikHooks_;
  // The machine's own state (after its scratch pose) and the frame's events and root motion (before
  // its pose) meet here, so an update reads them in a few neighbouring lines.
  std::optional<AnimationMachine> machine_;
  AnimationFrame frame_;

  std::array<IkGoal, kIkLimbCount> worldGoals_;  // world space, this pass
  std::array<bool, kIkLimbCount> positionSet_{};
  std::array<bool, kIkLimbCount> rotationSet_{};
  Vec3 lookAtPosition_;
  mutable ModelPose animatedModel_;  // in the object's space
  Pose written_;                     // what ApplyPose last wrote to the nodes
  std::array<Ref<Transform>, kBoneCount> nodes_;
  std::unordered_map<uint32_t, float> dampVelocity_;
  std::unordered_set<uint32_t> warned_;
};
