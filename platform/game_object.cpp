/*
 * Keeps a game object's own state and its component list, and tells the runtime about changes. The
 * constructor puts a Transform in the list first, so parent links and paths have something to
 * walk. Tag, layer and active changes are stored, then reported only while the object is live and
 * a Runtime exists; AddComponent reports whenever a Runtime exists. Class descriptions drive
 * creation, lookup by name and writes from data.
 */
#include "platform/game_object.h"

#include "platform/base/concat.h"
#include "platform/base/log.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace {
// Transform is created with every object and never through data, so it is described but made here.
struct TransformMaker {
  static std::unique_ptr<Transform> Make() { return std::unique_ptr<Transform>(new Transform()); }
};
}  // namespace

REGISTER_CLASS(Transform);
REGISTER_CLASS(Behaviour);
REGISTER_CLASS(GameObject);

// Ends the program when the type was never registered, so callers can use the reference without a
// check.
const ClassInfoBase& ClassInfoOrDie(const std::type_info& type) {
  const ClassInfoBase* info = Classes::Find(type);
  if (!info) {
    Log::Error("Reflection",
               std::string("a component class is not registered (REGISTER_CLASS): ") + type.name());
    std::abort();
  }
  return *info;
}

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  auto transform = TransformMaker::Make();
  transform_ = transform.get();
  transform->Attach(*this);
  transform->info_ = Classes::Find(typeid(Transform));
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
  tag_ = std::move(tag);
  if (live_ && Runtime::Exists()) Runtime::Get().OnTagChanged(*this);
}

void GameObject::SetLayer(int layer) {
  // A value out of range leaves the old layer in place: 31 is accepted, 32 is logged and dropped.
  if (layer < 0 || layer > 31) {
    Log::Error("GameObject", "layer " + std::to_string(layer) + " of " + Path() + " is outside 0..31");
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  if (live_ && Runtime::Exists()) Runtime::Get().OnLayerChanged(*this);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (live_ && Runtime::Exists()) Runtime::Get().OnActiveChanged(*this);
}

std::string GameObject::Path() const {
  std::string path = name_;
  // Each ancestor goes in front, so C under B under A grows from C to B/C to A/B/C.
  for (const Transform* p = transform_->Parent(); p; p = p->Parent())
    path = Concat({p->GetGameObject().Name(), "/", path});
  return path;
}

Component* GameObject::AddComponent(const ClassInfoBase& info) {
  if (!info.create) {
    Log::Error("GameObject", "class " + info.name + " cannot be added as a component");
    return nullptr;
  }
  std::unique_ptr<Component> component = info.create();
  component->Attach(*this);
  component->info_ = &info;
  Component* raw = component.get();
  // The object owns the component before the runtime hears of it, so a search of this object from
  // there finds it. The raw pointer stays valid because only ownership moves.
  components_.push_back(std::move(component));
  ++componentsVersion_;
  if (scene_) scene_->ContentsChanged();
  if (Runtime::Exists()) Runtime::Get().OnComponentAdded(*this, *raw);
  return raw;
}

Component* GameObject::GetComponentByClass(std::string_view className) const {
  const ClassInfoBase* wanted = Classes::Find(className);
  for (const auto& c : components_) {
    if (c->IsDestroyPending()) continue;
    // An exact name matches even when the class lookup found nothing; the next test also accepts
    // derived classes.
    if (c->Info().name == className) return c.get();
    if (wanted && wanted->isInstance && wanted->isInstance(c.get())) return c.get();
  }
  return nullptr;
}

void GameObject::Describe(ClassInfo<GameObject>& c) {
  c.Field("name", &GameObject::name_).Field("tag", &GameObject::tag_);
  // A tag written through data (the console, a script) refiles the object as SetTag does.
  FieldInfo& tag = c.fields.back();
  // The capture copies the plain reader before the assignment replaces it, so the wrapper calls
  // that reader and not itself.
  tag.read = [plainRead = tag.read](void* self, const Json& j, ReadContext& ctx, std::string& err) {
    if (!plainRead(self, j, ctx, err)) return false;
    auto* object = static_cast<GameObject*>(self);
    if (object->live_ && Runtime::Exists()) Runtime::Get().OnTagChanged(*object);
    return true;
  };
  c.Op("SetActive", &GameObject::SetActive);
}
