// The camera pose that takes in a whole city at once: above its middle, pulled back and looking
// down across it, with the far plane past its far edge. Shared by the draw-call budget test and
// the render benchmark, so both measure the same view.
#pragma once

#include <algorithm>
#include <limits>

#include "platform/rendering.h"

// Turns the scene's cameras off (the game's cameras follow the hero) and adds one that overlooks
// every mesh renderer of the runtime's scenes (their world positions bound the city). nullptr
// when there is nothing to see.
inline Camera* OverlookCity(Runtime& runtime) {
  constexpr float kBig = std::numeric_limits<float>::max();
  Vec3 lo{kBig, kBig, kBig}, hi{-kBig, -kBig, -kBig};
  bool any = false;
  for (MeshRenderer* r : runtime.FindObjectsOfType<MeshRenderer>()) {
    const MeshData* mesh = r->Mesh();
    if (!mesh) continue;
    Mat4 m = r->GetTransform().LocalToWorld();
    for (Vec3 p : mesh->positions) {
      Vec3 w = m.TransformPoint(p);
      lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
      hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
      any = true;
    }
  }
  if (!any) return nullptr;
  for (Camera* other : runtime.FindObjectsOfType<Camera>(true)) other->SetEnabled(false);
  GameObject* object = runtime.CreateObject("Overview");
  object->SetTag("MainCamera");
  auto& camera = *object->AddComponent<Camera>();
  Vec3 centre = (lo + hi) * 0.5f;
  float size = std::max(hi.x - lo.x, hi.z - lo.z);
  Transform& t = camera.GetTransform();
  t.SetPosition(centre + Vec3{0, size * 0.55f, -size * 0.75f});
  t.SetRotation(Quat::LookRotation((centre - t.Position()).Normalized()));
  camera.fieldOfView = 60;
  camera.farClipPlane = size * 2.5f;
  return &camera;
}
