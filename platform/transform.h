// Position, rotation and scale of a game object, relative to its parent, and the parent-child tree.
// Units: metres and degrees; rotations as quaternions. Forward is +z, up is +y.
#pragma once

#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/component.h"

enum class Space { Self, World };

class Transform;
// Told at once when a watched transform (see Transform::AddWatch) changes pose or parent.
class TransformWatcher {
 public:
  virtual void WatchedTransformChanged(Transform& transform) = 0;

 protected:
  ~TransformWatcher() = default;
};

class Transform final : public Component {
 public:
  // Local pose (relative to the parent).
  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  Vec3 LocalEulerAngles() const { return localRotation_.EulerDegrees(); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  // Position and rotation at once, one change; `unitRotation` must be normalised already (the
  // animation pose writes each bone this way).
  void SetLocalPose(Vec3 p, Quat unitRotation);
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::FromEulerDegrees(degrees)); }

  // World pose.
  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  Vec3 EulerAngles() const { return Rotation().EulerDegrees(); }
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::FromEulerDegrees(degrees)); }
  void SetPositionAndRotation(Vec3 p, Quat q);
  // The world matrix and its inverse, kept and made again only after this pose or an ancestor's
  // changes (see Version).
  const Mat4& LocalToWorld() const;
  const Mat4& WorldToLocal() const;

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  void SetForward(Vec3 forward) { SetRotation(Quat::LookRotation(forward)); }

  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().TransformPoint(world); }
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }

  // The tree. Re-parenting keeps the world pose unless `keepWorldPose` is false; a null parent
  // makes the object a root of its scene. Parenting an object below itself is refused (logged).
  Transform* Parent() const { return parent_; }
  void SetParent(Transform* parent, bool keepWorldPose = true);
  size_t ChildCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& Children() const { return children_; }
  // A descendant by a relative path of child names ("Arm/Hand"); nullptr if absent.
  Transform* Find(std::string_view path) const;
  Transform* Root();
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // Incremented by every change of this pose or an ancestor's, for components caching the world pose.
  uint64_t Version() const;
  // Watches on this transform held by the runtime's transform watcher (the physics system watches
  // the transforms above colliders at rest): while any is held, a change of this pose or parent
  // tells the watcher at once. Each AddWatch is matched by one RemoveWatch.
  void AddWatch() { ++watchCount_; }
  void RemoveWatch() { --watchCount_; }

  static void Describe(ClassInfo<Transform>& c);

 private:
  friend class Runtime;
  friend class SceneBuilder;
  void MarkChanged();
  void TellWatcher();
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t version_ = 1;
  uint32_t watchCount_ = 0;
  // The world matrices, valid for the Version() they were made at (0: never made).
  mutable Mat4 localToWorld_;
  mutable Mat4 worldToLocal_;
  mutable uint64_t matrixVersion_ = 0;
  mutable uint64_t inverseVersion_ = 0;
};
