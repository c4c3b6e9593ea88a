// Finding a level's fellow behaviours in the scene that holds them, and the text forms the level's
// displays share.
#pragma once

#include <string>

#include "platform/engine.h"

namespace LevelScene {

// The first `T` on an object of `scene` (creation order), active or not; nullptr when none. Works
// during a scene's creation hooks, before the objects take part in frames.
template <class T>
T* FindIn(const Scene* scene) {
  if (!scene) return nullptr;
  for (const auto& object : scene->Objects()) {
    if (object->IsDestroyPending()) continue;
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

// The first `T` in the scene of `self`'s object.
template <class T>
T* FindBeside(const Component& self) {
  return FindIn<T>(self.GetGameObject().GetScene());
}

// A single-precision number in its general text form: at most seven significant digits, whole
// numbers without a decimal point, large ones in exponent form ("1000", "12.5", "1E+07").
std::string FloatText(float value);

// Length in bytes of the UTF-8 character that starts with byte `lead` (1 for a stray byte), so that
// typed texts appear a whole character at a time.
inline size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// `*part`, or the runtime's null-reference error (caught and logged at the hook) when it is absent:
// for parts the scene data is required to provide.
template <class T>
T& Required(T* part) {
  if (!part) ObjectTable::ThrowNull(typeid(T));
  return *part;
}

}  // namespace LevelScene
