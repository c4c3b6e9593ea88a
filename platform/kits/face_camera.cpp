#include "platform/kits/face_camera.h"

#include "platform/rendering.h"

void FaceCamera::AfterUpdate() {
  Camera* camera = Camera::Main();
  if (!camera) return;
  Transform& t = GetTransform();
  Quat view = camera->GetTransform().Rotation();
  Quat parent = t.Parent() ? t.Parent()->Rotation() : Quat::Identity();
  // Nothing turned since it last faced the camera: it still does, and its transform (with the
  // world matrices below it) is left as it is.
  if (facing_ && view == facedCamera_ && parent == facedParent_) return;
  // Parallel to the camera's view (not pointed at its position), so bars across the screen stay
  // level with each other rather than fanning out towards its edges.
  t.SetRotation(view);
  facing_ = true;
  facedCamera_ = view;
  facedParent_ = parent;
}

void FaceCamera::Describe(ClassInfo<FaceCamera>& c) { c.Inherit<Behaviour>(); }
REGISTER_CLASS(FaceCamera);
