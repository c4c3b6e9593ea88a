/*
 * Each transform stores only its local pose; world values are worked out by walking up the parent
 * chain or from cached matrices. Every setter ends in MarkChanged, which stamps a new version and
 * tells the watcher if a watch is held. Children are not touched by a parent's change: they notice
 * it when next read, because Version looks at the whole chain. World setters convert to local
 * values and go through the local setters.
 */
#include "platform/transform.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/state_field.h"

namespace {
// One counter serves all transforms, so a new stamp exceeds every earlier one and always raises
// the maximum that Version takes. With a parent at 7 and a child at 5, a change to the child gives
// 8; a counter per object would give 6, hidden behind the 7.
uint64_t NextVersion() {
  static uint64_t counter = 1;
  return ++counter;
}
}  // namespace

void Transform::MarkChanged() {
  version_ = NextVersion();
  if (watchCount_ > 0) TellWatcher();
}

void Transform::TellWatcher() {
  if (!Runtime::Exists()) return;
  if (TransformWatcher* watcher = Runtime::Get().GetTransformWatcher())
    watcher->WatchedTransformChanged(*this);
}

uint64_t Transform::Version() const {
  uint64_t v = version_;
  for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
  return v;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkChanged();
}
void Transform::SetLocalRotation(Quat q) {
  localRotation_ = q.Normalized();
  MarkChanged();
}
void Transform::SetLocalPose(Vec3 p, Quat unitRotation) {
  localPosition_ = p;
  localRotation_ = unitRotation;
  MarkChanged();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkChanged();
}

Vec3 Transform::Position() const {
  return parent_ ? parent_->LocalToWorld().TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::Rotation() const {
  Quat q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

// Scales are multiplied per axis and rotations ignored, so below a rotated parent with unequal
// scales the result is only approximate.
Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Scale(s, p->localScale_);
  return s;
}

const Mat4& Transform::LocalToWorld() const {
  uint64_t version = Version();
  // Versions start at 1 and matrixVersion_ at 0, so the first call always builds the matrix.
  if (matrixVersion_ != version) {
    Mat4 local = Mat4::Trs(localPosition_, localRotation_, localScale_);
    localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
    matrixVersion_ = version;
  }
  return localToWorld_;
}

const Mat4& Transform::WorldToLocal() const {
  // This call comes first because it refreshes matrixVersion_, which the next test relies on.
  const Mat4& world = LocalToWorld();
  if (inverseVersion_ != matrixVersion_) {
    worldToLocal_ = world.Inverse();
    inverseVersion_ = matrixVersion_;
  }
  return worldToLocal_;
}

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->WorldToLocal().TransformPoint(p) : p);
}

// World rotation is parent * local, so the parent's inverse goes on the left.
void Transform::SetRotation(Quat q) { SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * q : q); }

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::Translate(Vec3 delta, Space space) {
  // Self space turns the delta by the rotation only; scale does not stretch the distance.
  SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
  Quat r = Quat::FromEulerDegrees(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * Rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat r = Quat::AngleAxis(degrees, axis);
  SetPosition(point + r * (Position() - point));
  SetRotation(r * Rotation());
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 dir = worldTarget - Position();
  // A target within a millionth of a unit gives no usable direction, so the rotation stays as it
  // is.
  if (dir.LengthSquared() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // A cycle would keep the loops that climb parent_ from ever ending.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("Transform", "cannot parent " + GetGameObject().Path() + " below itself");
    return;
  }
  // The world pose must be read before parent_ changes, since all three reads climb the chain.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent_ ? parent_->LossyScale() : Vec3::One();
    // A world scale of 6 below a parent scale of 2 becomes a local 3. Where the parent's scale is
    // nearly zero, the world value is kept instead of dividing.
    auto div = [](float a, float b) { return std::abs(b) > 1e-6f ? a / b : a; };
    SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  // With keepWorldPose false no setter has run, yet the new chain changes the world matrix.
  MarkChanged();
  GameObject& self = GetGameObject();
  if (Runtime::Exists()) {
    // An object follows its parent's scene, and its activity follows its new parent.
    if (parent_ && parent_->GetGameObject().GetScene() != self.GetScene() &&
        parent_->GetGameObject().GetScene())
      Runtime::Get().MoveToScene(self, *parent_->GetGameObject().GetScene());
    Runtime::Get().OnActiveChanged(self);
  }
}

// "Arm/Hand" looks for "Arm" among the children, then "Hand" below it. The first child with a
// matching name is taken, without trying later namesakes if the rest of the path fails. An empty
// path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_)
      if (c->GetGameObject().Name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::SiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return int(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  // The clamp follows the erase, so the size counts only the other siblings: with four children,
  // index 9 becomes 3, the last place.
  index = std::clamp(index, 0, int(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::Describe(ClassInfo<Transform>& c) {
  // Through the setters, so that a write from data, a clone or the console marks the pose changed.
  PropertyField(c, "localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition);
  PropertyField(c, "localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation);
  PropertyField(c, "localScale", &Transform::LocalScale, &Transform::SetLocalScale);
  // World placement for the console and tools; data files place objects by their local fields.
  PropertyField(c, "position", &Transform::Position, &Transform::SetPosition);
  PropertyField(c, "rotation", &Transform::Rotation, &Transform::SetRotation);
}
