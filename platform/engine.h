// The engine layer's core, in one include for game code: objects, transforms, components,
// behaviours, scenes, templates, resources, time, timed sequences, delayed calls, reflection,
// logging and random numbers. See runtime.h for the frame order.
//
// Behaviours include this and the game-facing header of each kind they use (physics.h, ui.h,
// audio.h, input.h, navigation.h, animation.h, rendering.h, tween.h, platform/base/settings.h...).
// The engine's own machinery is apart, for the engine layer, its backends and tests: the systems
// (*_system.h), the scheduler (scheduler.h), the data builder (scene_builder.h; game code reads
// its own data files with SceneBuilder::ParseFile), content lookup (content_files.h) and the
// state-field helpers (state_field.h).
#pragma once

#include "platform/base/log.h"
#include "platform/base/math.h"
#include "platform/base/random.h"
#include "platform/component.h"
#include "platform/events.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/reflection.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/sequence.h"
#include "platform/time.h"
#include "platform/transform.h"

// Free functions in the game's words, over Runtime::Get().
inline GameObject* Instantiate(const TemplateAsset& asset, Vec3 position, Quat rotation,
                               Transform* parent = nullptr) {
  return Runtime::Get().Instantiate(asset, position, rotation, parent);
}
inline GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                               Transform* parent = nullptr) {
  return Runtime::Get().Instantiate(original, position, rotation, parent);
}
inline void Destroy(GameObject* object, float delaySeconds = 0) {
  Runtime::Get().Destroy(object, delaySeconds);
}
inline void Destroy(Component* component) { Runtime::Get().Destroy(component); }
inline void KeepAcrossLoads(GameObject* object) { Runtime::Get().KeepAcrossLoads(object); }
inline GameObject* FindWithTag(std::string_view tag) { return Runtime::Get().FindWithTag(tag); }
inline std::vector<GameObject*> FindAllWithTag(std::string_view tag) {
  return Runtime::Get().FindAllWithTag(tag);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Runtime::Get().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Runtime::Get().FindObjectsOfType<T>(includeInactive);
}
inline void LoadScene(std::string_view name) { Runtime::Get().LoadScene(name); }
inline void LoadScene(int buildIndex) { Runtime::Get().LoadScene(buildIndex); }
