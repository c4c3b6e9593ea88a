// The physics phase of the frame: one world for every live scene, kept in step with the colliders,
// rigid bodies and character controllers of active objects, and the delivery of its reports to
// behaviours. Game code uses physics.h; this is for the engine layer and its tests.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/ordered_registry.h"
#include "platform/bullet/physics_world.h"
#include "platform/physics.h"
#include "platform/runtime.h"

class PhysicsSystem : public EngineSystem, private TransformWatcher {
 public:
  explicit PhysicsSystem(Runtime& runtime);
  ~PhysicsSystem() override;

  // Reads the scene's "physics" settings (see physics.h); bad entries are logged and skipped.
  void OnSceneLoaded(Scene& scene) override;
  // The object's colliders take the new layer at the next step, resting or not.
  void OnLayerChanged(GameObject& object) override;
  // Brings bodies up to date, steps the world, moves the objects of dynamic bodies and runs the
  // trigger and collision hooks of the step.
  void FixedStep(float dt) override;

  phys::World& World() { return *world_; }
  bool queriesHitTriggers = true;

  // The collider a body belongs to, or null.
  Collider* ColliderOf(phys::BodyId body) const;
  // Makes the bodies of colliders that joined since the last step, so queries see them.
  void MakePendingBodies();
  // The body of `collider` (made now if pending), or a null handle when it has none.
  phys::BodyId BodyOf(Collider& collider);
  // Applies a Rigidbody's fields to its collider's body at once.
  void ApplyRigidbody(Rigidbody& rigidbody);
  // The same, skipped when `primary` (the Rigidbody's primary collider) has a body made with the
  // Rigidbody's fields as they are: the usual case for the many calls of a driven car each step.
  void ApplyRigidbodyIfChanged(Rigidbody& rigidbody, const Collider& primary);

  // Components joining and leaving play.
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void RebuildBodiesOf(GameObject& object);  // a Rigidbody came or went
  // Places a collider's body where its transform now is, if the transform moved since.
  void PlaceIfMoved(Collider& collider);
  // Records that the physics moved the collider's transform itself.
  void NoteMovedByPhysics(Collider& collider);
  // Static colliders at rest (a city's worth): left out of the step until something of theirs
  // changes. Tests read it.
  size_t RestingCount() const { return resting_.Size(); }

 private:
  void MakeBody(Collider& collider);
  void RefreshLinks(Collider& collider);
  static Collider::BodyFields BodyFieldsOf(const Rigidbody& rigidbody);
  // The colliders whose links (their Rigidbody, whether they are its primary) may have changed
  // make them again at their next use: those on `rigidbody`'s object (null: none).
  void RelinkPartsOf(Rigidbody* rigidbody);
  void DropBody(Collider& collider);
  void KeepPartsApart(Rigidbody& rigidbody);
  void KeepCarriedApart(Collider& collider);
  void Sync(Collider& collider);
  void WriteBack();
  void Deliver();
  // The behaviours of the collider's object, other than the collider, that hear its reports.
  static const std::vector<Behaviour*>& ListenersOf(Collider& collider);
  template <class F>
  static void SendToObject(Collider& collider, const char* name, F hook);
  template <class F>
  static void SendBothWays(Collider& a, Collider& b, const char* name, F hook);
  // Whether both colliders of a report are there and not being destroyed.
  static bool BothHear(Collider* a, Collider* b);
  Collider* ReportedCollider(phys::BodyId body) const;
  // Resting: see Collider::resting_ and physics_resting.cpp.
  static constexpr uint32_t kStepsBeforeRest = 50;  // a second at 50 Hz
  bool MayRest(const Collider& collider) const;
  // The trigger flag differs from what the body was given, or the object was told to move to
  // another layer since.
  static bool FlagsChanged(const Collider& collider);
  // The fields of the Rigidbody whose body this collider is differ from what the body was given.
  static bool BodyFieldsChanged(const Collider& collider);
  void Rest(Collider& collider);
  void Wake(Collider& collider);
  void WatchedTransformChanged(Transform& transform) override;
  void LookOverResting();

  Runtime& runtime_;
  std::unique_ptr<phys::World> world_;
  // Enabled colliders of active objects, in the order they joined: those the step brings up to
  // date (resting ones leave for resting_ and come back at the end).
  OrderedRegistry<Collider> colliders_;
  OrderedRegistry<Collider> resting_;
  size_t restingCursor_ = 0;            // where LookOverResting goes on from
  std::vector<Collider*> byBodyIndex_;  // the collider of each body slot of the world, or null
  bool anyPending_ = false;
};

// The running runtime's physics system, or null without a runtime.
PhysicsSystem* PhysicsOfRuntime();
