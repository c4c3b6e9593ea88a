// Game objects: a name, a tag, a layer, an active flag, a transform and components.
// Objects belong to their scene; create them through the runtime (Runtime::CreateObject,
// Instantiate) and end them with Destroy, which frees them at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/transform.h"

class Scene;

class GameObject final : public EngineObject {
 public:
  explicit GameObject(std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Deactivating ends the sequences of its behaviours and those below it.
  void SetActive(bool active);
  bool IsDestroyPending() const { return destroyPending_; }

  Transform& GetTransform() const { return *transform_; }
  Scene* GetScene() const { return scene_; }
  // "Root/Child/Name" from the scene root.
  std::string Path() const;

  // Components. AddComponent runs the new behaviour's creation and enable hooks at once when the
  // object is live and active.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(ClassOf<T>()));
  }
  Component* AddComponent(const ClassInfoBase& info);
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = CastComponent<T>(c.get()); t && !c->IsDestroyPending()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = CastComponent<T>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    return out;
  }
  // `c` as a T, or null. Lookups run every frame over every component, and a cast across the
  // engine's and the game's libraries compares type names: for component classes the answer is
  // kept per class of `c`, so each pair of classes is cast once.
  template <class T>
  static T* CastComponent(Component* c);
  // Searches this object and its descendants, depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  // The component whose class is `className` or derives from it.
  Component* GetComponentByClass(std::string_view className) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Changes whenever a component is added to or removed from this object.
  uint64_t ComponentsVersion() const { return componentsVersion_; }

  static void Describe(ClassInfo<GameObject>& c);

 private:
  friend class Runtime;
  friend class SceneBuilder;
  friend class Scene;
  template <class T>
  static const ClassInfoBase& ClassOf();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  uint64_t componentsVersion_ = 0;
  bool activeInHierarchy_ = false;  // false until the object is live in a loaded scene
  bool live_ = false;               // created hooks may run: its scene is loaded
  bool destroyPending_ = false;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

const ClassInfoBase& ClassInfoOrDie(const std::type_info& type);

template <class T>
const ClassInfoBase& GameObject::ClassOf() {
  static const ClassInfoBase& info = ClassInfoOrDie(typeid(T));
  return info;
}

template <class T>
T* GameObject::CastComponent(Component* c) {
  if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>) {
    const ClassInfoBase* info = c->InfoIfSet();
    if (!info) return dynamic_cast<T*>(c);
    static std::vector<std::pair<const ClassInfoBase*, bool>> known;  // class of c, is it a T
    for (const auto& [k, isT] : known)
      if (k == info) return isT ? static_cast<T*>(c) : nullptr;
    T* t = dynamic_cast<T*>(c);
    known.emplace_back(info, t != nullptr);
    return t;
  } else {
    return dynamic_cast<T*>(c);
  }
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && live_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->Children())
    if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_ && live_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_->Children())
    for (T* t : child->GetGameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->Parent())
    if (T* c = t->GetGameObject().GetComponent<T>()) return c;
  return nullptr;
}
