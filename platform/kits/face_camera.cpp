#include "platform/kits/face_camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/animation_culling.h"
#include "platform/rendering.h"

namespace {
// Room round a marker's origin for the view test: a health bar is under a metre wide.
constexpr float kFacedMarkerRadius = 1;

// Whether the camera may see the marker: a sphere round its parent's origin reaching past the
// marker, so that no world matrix is made for the test (the parent's pose is at hand; a fighter's
// is its root's own).
bool MarkerInSight(const ViewVolume& sight, const Transform& marker) {
  const Transform* parent = marker.Parent();
  if (!parent) return sight.Sees(marker.Position(), kFacedMarkerRadius);
  Vec3 scale = parent->LossyScale();
  float stretch = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return sight.Sees(parent->Position(), kFacedMarkerRadius + marker.LocalPosition().Length() * stretch);
}
}  // namespace

// The enabled markers and the facing each was last given, turned once per frame before drawing.
class FaceCameraSystem : public EngineSystem {
 public:
  explicit FaceCameraSystem(Runtime&) {}

  void Add(FaceCamera& marker) {
    marker.slot_ = markers_.size();
    markers_.push_back({&marker, &marker.GetTransform(), false, Quat::Identity(), Quat::Identity()});
  }
  void Remove(FaceCamera& marker) {
    size_t slot = marker.slot_;
    if (slot >= markers_.size() || markers_[slot].owner != &marker) return;
    markers_[slot] = markers_.back();
    markers_[slot].owner->slot_ = slot;
    markers_.pop_back();
    marker.slot_ = ~size_t{0};
  }

  void Render() override {
    Camera* camera = markers_.empty() ? nullptr : Camera::Main();
    if (!camera) return;
    Quat view = camera->GetTransform().Rotation();
    ViewVolume sight = ViewVolume::Of(*camera);
    for (Marker& m : markers_) {
      Transform& t = *m.transform;
      Quat parent = t.Parent() ? t.Parent()->Rotation() : Quat::Identity();
      // Nothing turned since it last faced the camera: it still does, and its transform (with the
      // world matrices below it) is left as it is.
      if (m.facing && view == m.facedCamera && parent == m.facedParent) continue;
      if (!MarkerInSight(sight, t)) continue;
      // Parallel to the camera's view (not pointed at its position), so bars across the screen stay
      // level with each other rather than fanning out towards its edges.
      t.SetRotation(view);
      m.facing = true;
      m.facedCamera = view;
      m.facedParent = parent;
    }
  }

 private:
  struct Marker {
    FaceCamera* owner;
    Transform* transform;
    bool facing = false;  // turned to the camera at facedCamera, its parent then at facedParent
    Quat facedCamera, facedParent;
  };
  std::vector<Marker> markers_;
};
REGISTER_SYSTEM(FaceCameraSystem);

void FaceCamera::OnEnable() {
  if (auto* system = Runtime::Get().GetSystem<FaceCameraSystem>()) system->Add(*this);
}

void FaceCamera::OnDisable() {
  if (auto* system = Runtime::Get().GetSystem<FaceCameraSystem>()) system->Remove(*this);
}

void FaceCamera::Describe(ClassInfo<FaceCamera>& c) { c.Inherit<Behaviour>(); }
REGISTER_CLASS(FaceCamera);
