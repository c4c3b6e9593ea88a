#include "platform/kits/face_camera.h"

#include "platform/rendering.h"

void FaceCamera::AfterUpdate() {
  // Parallel to the camera's view (not pointed at its position), so bars across the screen stay
  // level with each other rather than fanning out towards its edges.
  if (Camera* camera = Camera::Main()) GetTransform().SetRotation(camera->GetTransform().Rotation());
}

void FaceCamera::Describe(ClassInfo<FaceCamera>& c) { c.Inherit<Behaviour>(); }
REGISTER_CLASS(FaceCamera);
