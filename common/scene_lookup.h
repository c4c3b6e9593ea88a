// Finding a behaviour's fellow parts in the scene that holds them, and insisting on parts the scene
// data is required to provide.
#pragma once

#include "platform/engine.h"

namespace SceneLookup {

// The first `T` on an object of `scene` (creation order), active or not; nullptr when none. `T` may
// be an interface that components implement. Works during a scene's creation hooks, before the
// objects take part in frames. The scene keeps the answer until its contents change, so that a
// thousand objects asking at their start cost one scan, also when the answer is that there is none.
template <class T>
T* FindIn(const Scene* scene) {
  if (!scene) return nullptr;
  if (void* kept = nullptr; scene->KeptScan(typeid(T), kept)) return static_cast<T*>(kept);
  T* found = nullptr;
  for (const auto& object : scene->Objects()) {
    if (object->IsDestroyPending()) continue;
    if ((found = object->GetComponent<T>())) break;
  }
  scene->KeepScan(typeid(T), found);
  return found;
}

// The first `T` in the scene of `self`'s object.
template <class T>
T* FindBeside(const Component& self) {
  return FindIn<T>(self.GetGameObject().GetScene());
}

// `*part`, or the runtime's null-reference error (caught and logged at the hook) when it is absent:
// for parts the scene data is required to provide.
template <class T>
T& Required(T* part) {
  if (!part) ObjectTable::ThrowNull(typeid(T));
  return *part;
}

}  // namespace SceneLookup
