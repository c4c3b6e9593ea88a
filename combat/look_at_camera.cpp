#include "combat/look_at_camera.h"

#include "common/scene_lookup.h"

namespace {
constexpr float kZoomDelay = 3;  // seconds before a frame's zoom step lands
constexpr float kNarrowest = 2;  // degrees of field of view the zoom stops at
constexpr float kStep = 1;       // degrees per step
}  // namespace

// Each frame starts a step that lands 3 seconds later, so the steps land one per frame from then.
void LookAtCamera::Update() {
  GetTransform().LookAt(Player->GetTransform().Position());
  StartSequence(ZoomStep());
}

Sequence LookAtCamera::ZoomStep() {
  co_await Wait(kZoomDelay);
  Camera& camera = SceneLookup::Required(GetComponent<Camera>());
  if (camera.fieldOfView > kNarrowest) camera.fieldOfView -= kStep;
}

void LookAtCamera::Describe(ClassInfo<LookAtCamera>& c) {
  c.Inherit<Behaviour>().Field("Player", &LookAtCamera::Player);
}
REGISTER_CLASS(LookAtCamera);
