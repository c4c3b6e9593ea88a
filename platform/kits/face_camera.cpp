#include "platform/kits/face_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/animation_culling.h"
#include "platform/per_run.h"
#include "platform/rendering.h"

namespace {

// The main camera's view, made once a frame for all the markers rather than once for each.
struct MainView {
  uint64_t frame = ~uint64_t(0);
  const Camera* camera = nullptr;
  ViewVolume view;
};
PerRunValues<MainView> mainView;

// Metres of room round a marker's anchor: the marker's own size, and the camera's turn later in
// the frame (a follow camera moves in AfterUpdate too, before or after this).
constexpr float kMarkerReach = 1.5f;

const ViewVolume& ViewOf(const Camera& camera) {
  MainView& v = mainView;
  uint64_t frame = Time::FrameCount();
  if (v.frame != frame || v.camera != &camera) {
    v.frame = frame;
    v.camera = &camera;
    v.view = ViewVolume::Of(camera);
  }
  return v.view;
}

}  // namespace

void FaceCamera::AfterUpdate() {
  Camera* camera = Camera::Main();
  if (!camera) return;
  Transform& t = GetTransform();
  const Transform* anchor = t.Parent();
  Quat view = camera->GetTransform().Rotation();
  Quat parent = anchor ? anchor->Rotation() : Quat::Identity();
  // Nothing turned since it last faced the camera: it still does.
  if (facing_ && view == facedCamera_ && parent == facedParent_) return;
  // Judged by the parent's place (the character it floats over, placed this frame already) with
  // the marker's offset as room, so that an unseen marker makes no world matrix of its own.
  if (anchor) {
    Vec3 scale = anchor->LossyScale();
    float reach = kMarkerReach + t.LocalPosition().Length() *
                                     std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    if (!ViewOf(*camera).Sees(anchor->Position(), reach)) {
      facing_ = false;
      return;
    }
  }
  // Parallel to the camera's view (not pointed at its position), so bars across the screen stay
  // level with each other rather than fanning out towards its edges.
  t.SetRotation(view);
  facing_ = true;
  facedCamera_ = view;
  facedParent_ = parent;
}

void FaceCamera::Describe(ClassInfo<FaceCamera>& c) { c.Inherit<Behaviour>(); }
REGISTER_CLASS(FaceCamera);
