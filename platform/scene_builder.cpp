/*
 * Turns JSON into trees of game objects with components, and turns live trees back into the same
 * JSON, which is how clones are made. Text is checked and parsed first; BuildScene or BuildTree
 * then creates the objects recursively, while references between them are only queued. Once all
 * objects exist ResolveAll fills the references in, so a field may name an object that comes later
 * in the file. A builder carries the state of one build: the place for messages, the objects made
 * and the references waiting. If a build fails, the objects made so far are removed from the
 * scene; if it succeeds, bringing them into play is left to the caller.
 */
#include "platform/scene_builder.h"

#include <fstream>
#include <sstream>

#include "platform/base/concat.h"
#include "platform/base/json_depth.h"
#include "platform/base/log.h"
#include "platform/runtime.h"

namespace {
// Children and placed templates both add one level, so this also ends a template that places
// itself, which would otherwise recurse without end. The root is at depth 0; depth 64 is accepted
// and 65 fails.
constexpr int kMaxDepth = 64;
// 64 << 20 is 67,108,864 bytes; a text of exactly that size still passes.
constexpr size_t kMaxFileBytes = 64u << 20;

// The list is closed so that a misspelt key fails the build instead of being ignored. A key newly
// read by BuildObject must be added here too.
bool IsObjectKey(const std::string& k) {
  return k == "name" || k == "tag" || k == "layer" || k == "active" || k == "position" || k == "rotation" ||
         k == "scale" || k == "components" || k == "children" || k == "template";
}
}  // namespace

SceneBuilder::SceneBuilder(Runtime& runtime, std::string fileLabel)
    : runtime_(runtime), file_(std::move(fileLabel)) {}
SceneBuilder::~SceneBuilder() = default;

// Keeps the first message only, since that one is nearest to the cause, and callers further out
// may fail again on the way back. It returns false so a check can end with "return Fail(...)";
// functions that return a pointer add ", nullptr".
bool SceneBuilder::Fail(const std::string& message) {
  if (error_.empty()) error_ = file_ + ": " + (where_.empty() ? "" : "object \"" + where_ + "\": ") + message;
  return false;
}

bool SceneBuilder::ParseFile(const std::filesystem::path& file, Json& out, std::string& error) {
  // Binary mode leaves line ends as they are, so the byte position in a parse error matches the
  // file.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return ParseText(buffer.str(), file.string(), out, error);
}

bool SceneBuilder::ParseText(std::string_view text, const std::string& label, Json& out, std::string& error) {
  if (text.size() > kMaxFileBytes) {
    error = label + ": larger than a data file may be";
    return false;
  }
  // Runs before the parser, so a text nested too deeply is refused before any values are built
  // from it.
  if (std::string deep = JsonDepthProblem(text); !deep.empty()) {
    error = label + ": " + deep;
    return false;
  }
  // The parser is told to throw. parse_error derives from Json::exception, so its handler has to
  // come first to report the byte position. `out` is assigned only when the whole text has parsed.
  try {
    out = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    error = label + ": malformed JSON at byte " + std::to_string(e.byte) + ": " + e.what();
    return false;
  } catch (const Json::exception& e) {
    // A number too large for any type (1e400) is refused as out of range, not as a parse error.
    error = label + ": malformed JSON: " + e.what();
    return false;
  }
  return true;
}

// Both sections are optional, so an empty object is a valid scene with nothing in it. Any other
// key at this level fails the build.
bool SceneBuilder::BuildScene(const Json& data, Scene& scene) {
  scene_ = &scene;
  if (!data.is_object()) return Fail("a scene file holds an object with \"objects\" and \"settings\"");
  for (const auto& [key, value] : data.items()) {
    if (key != "objects" && key != "settings") return Fail("unknown scene key \"" + key + "\"");
  }
  if (data.contains("settings")) {
    if (!data["settings"].is_object()) return Fail("\"settings\" must be an object");
    scene.SetSettings(data["settings"]);
  }
  if (data.contains("objects")) {
    if (!data["objects"].is_array()) return Fail("\"objects\" must be an array");
    for (const Json& object : data["objects"]) {
      if (!BuildObject(object, scene, nullptr, 0)) {
        DiscardBuilt(scene);
        return false;
      }
    }
  }
  where_.clear();
  if (!ResolveAll()) {
    DiscardBuilt(scene);
    return false;
  }
  return true;
}

GameObject* SceneBuilder::BuildTree(const Json& objectData, Scene& scene, Transform* parent) {
  scene_ = &scene;
  GameObject* root = BuildObject(objectData, scene, parent, 0);
  // References inside a template or a clone are relative to its root.
  for (Pending& p : pending_)
    if (!p.scopeRoot) p.scopeRoot = root;
  // A failed BuildObject may still have left part of the tree in the scene, so a null root is
  // cleaned up just like a reference that does not resolve.
  if (!root || !ResolveAll()) {
    DiscardBuilt(scene);
    return nullptr;
  }
  return root;
}

// Creates one object and, through recursion, all below it. A placed template is built first and
// the keys beside "template" are then laid over its root. On failure it returns null and leaves
// the half-built objects to BuildScene or BuildTree to discard.
GameObject* SceneBuilder::BuildObject(const Json& data, Scene& scene, Transform* parent, int depth) {
  if (depth > kMaxDepth) return Fail("objects nested deeper than " + std::to_string(kMaxDepth)), nullptr;
  if (!data.is_object()) return Fail("an object must be a JSON object, got " + data.dump()), nullptr;
  std::string savedWhere = where_;
  std::string name = "GameObject";
  if (data.contains("name")) {
    if (!data["name"].is_string()) return Fail("\"name\" must be a text"), nullptr;
    name = data["name"].get<std::string>();
  }
  // The path is for messages only, and includes the live parents when a tree is built under an
  // existing object.
  where_ = parent ? parent->GetGameObject().Path() + "/" + name : name;
  for (const auto& [key, value] : data.items())
    if (!IsObjectKey(key)) return Fail("unknown object key \"" + key + "\""), nullptr;

  GameObject* object = nullptr;
  if (data.contains("template")) {
    if (data.contains("components")) return Fail("a placed template takes no \"components\""), nullptr;
    if (!data["template"].is_string()) return Fail("\"template\" must be a template name"), nullptr;
    std::string templateName = data["template"].get<std::string>();
    std::string templateError;
    // The data belongs to the runtime's template cache. Building it may load further templates,
    // which does not move this entry.
    const Json* templateData = runtime_.TemplateData(templateName, templateError);
    if (!templateData)
      return Fail("template \"" + templateName + "\" is not available: " + templateError), nullptr;
    GameObject* savedScope = scopeRoot_;
    std::string savedFile = file_;
    // While the template is being built, messages name the template and not the file that places
    // it.
    file_ = "template " + templateName;
    scopeRoot_ = nullptr;
    // Entries from this index on come from the template. With 3 references already waiting and 2
    // added by the template, entries 3 and 4 get its root. Those of a template nested inside have
    // their own root by then and keep it.
    size_t firstPending = pending_.size();
    object = BuildObject(*templateData, scene, parent, depth + 1);
    // References inside the template are relative to its root.
    for (size_t i = firstPending; i < pending_.size(); ++i)
      if (!pending_[i].scopeRoot) pending_[i].scopeRoot = object;
    file_ = savedFile;
    scopeRoot_ = savedScope;
    if (!object) return nullptr;
    // Guarded because `name` holds the default "GameObject" when the placement gives none, and
    // that would replace the template's own name.
    if (data.contains("name")) object->SetName(name);
  } else {
    auto owned = std::make_unique<GameObject>(name);
    object = owned.get();
    object->scene_ = &scene;
    scene.objects_.push_back(std::move(owned));
    scene.ContentsChanged();
    // Parents are recorded before their children, as the children are built further down.
    // DiscardBuilt uses this list to tell new objects from those the scene already had.
    built_.push_back(object);
    if (parent) {
      object->transform_->parent_ = parent;
      parent->children_.push_back(object->transform_);
    }
  }

  NoRefContext plain;
  std::string err;
  Transform& t = object->GetTransform();
  // An absent key counts as success and leaves the target alone, so a placed template keeps its
  // own value for whatever the placement does not mention. The context takes no references, as
  // none of these keys can hold one.
  auto readInto = [&](const char* key, auto& target) {
    using V = std::remove_reference_t<decltype(target)>;
    if (!data.contains(key)) return true;
    if (!Codec<V>::Read(target, data[key], plain, err)) return Fail(std::string("\"") + key + "\": " + err);
    return true;
  };
  // Starting from the object's present values matters for templates: if the template sets layer 5
  // and the placement has no "layer", 5 is written back. Reading into locals also lets the layer
  // be range-checked before it is stored.
  std::string tag = object->tag_;
  int layer = object->layer_;
  bool active = object->activeSelf_;
  if (!readInto("position", t.localPosition_) || !readInto("rotation", t.localRotation_) ||
      !readInto("scale", t.localScale_) || !readInto("tag", tag) || !readInto("layer", layer) ||
      !readInto("active", active))
    return nullptr;
  t.MarkChanged();  // the pose was written past the setters
  if (layer < 0 || layer > 31) return Fail("\"layer\" must be within 0..31"), nullptr;
  object->tag_ = tag;
  object->layer_ = layer;
  object->activeSelf_ = active;

  if (data.contains("components")) {
    if (!data["components"].is_array()) return Fail("\"components\" must be an array"), nullptr;
    for (const Json& component : data["components"])
      if (!ReadComponent(component, *object)) return nullptr;
  }
  // With a placed template these children are added beside the ones the template brought.
  if (data.contains("children")) {
    if (!data["children"].is_array()) return Fail("\"children\" must be an array"), nullptr;
    std::string here = where_;
    for (const Json& child : data["children"]) {
      where_ = here;
      if (!BuildObject(child, scene, object->transform_, depth + 1)) return nullptr;
    }
    where_ = here;
  }
  where_ = savedWhere;
  return object;
}

// Finds the class by name, attaches a new component, then fills its fields through the class's
// field table. A failure after the attach leaves the component in place, as the whole build is
// discarded anyway.
bool SceneBuilder::ReadComponent(const Json& data, GameObject& object) {
  if (!data.is_object() || !data.contains("type") || !data["type"].is_string())
    return Fail("a component needs \"type\": the class name");
  std::string type = data["type"].get<std::string>();
  const ClassInfoBase* info = Classes::Find(type);
  if (!info) return Fail("unknown class \"" + type + "\"");
  if (type == "Transform") return Fail("the transform is set by \"position\", \"rotation\" and \"scale\"");
  if (!info->create) return Fail("class \"" + type + "\" is not a component");
  std::unique_ptr<Component> component = info->create();
  component->Attach(object);
  component->info_ = info;
  Component* raw = component.get();
  object.components_.push_back(std::move(component));
  ++object.componentsVersion_;
  // A scan answered before this component existed may have kept "none" as its result, so the
  // scene's version must move on.
  if (object.scene_) object.scene_->ContentsChanged();
  // Field readers take an untyped pointer, so they need the exact address of the object as its own
  // class; with several base classes the Component pointer can differ from it.
  void* self = info->selfOf(raw);
  // Fields may also stand in a "fields" object: the way to set a field that is itself named
  // "type" or "enabled", as the console's tree writes them.
  Json flat = Json::object();
  for (const auto& [key, value] : data.items()) {
    if (key == "fields" && value.is_object() && !info->FindField("fields")) {
      // The \x01 prefix keeps both uses of a name apart. {"type": "Door", "fields": {"type":
      // "wood"}} becomes "type", the class, and "\x01type", the field. A class with a real field
      // called "fields" skips this and gets the value as it is.
      for (const auto& [fieldKey, fieldValue] : value.items()) flat["\x01" + fieldKey] = fieldValue;
    } else {
      flat[key] = value;
    }
  }
  for (const auto& [rawKey, value] : flat.items()) {
    bool nested = !rawKey.empty() && rawKey[0] == '\x01';
    const std::string key = nested ? rawKey.substr(1) : rawKey;
    if (key == "type" && !nested) continue;
    if (key == "enabled" && !nested) {
      auto* behaviour = dynamic_cast<Behaviour*>(raw);
      if (!behaviour || !value.is_boolean())
        return Fail(Concat({"component ", type, ": \"enabled\" must be a bool"}));
      behaviour->enabled_ = value.get<bool>();
      continue;
    }
    const FieldInfo* field = info->FindField(key);
    if (!field) return Fail(Concat({"component ", type, ": unknown field \"", key, "\""}));
    // A static field is shared by all objects of the class, so one object's data may not set it.
    if (field->isStatic) return Fail(Concat({"component ", type, ": field \"", key, "\" is static"}));
    std::string err;
    std::string savedWhere = where_;
    // The quotes look unbalanced because the code that prints where_ adds the outer pair: A/B":
    // component Door: field "target comes out as object "A/B": component Door: field "target".
    where_ = Concat({where_, "\": component ", type, ": field \"", key});
    // Deferred references report against this field.
    bool ok = field->read(self, value, *this, err);
    where_ = savedWhere;
    if (!ok) return Fail(Concat({"component ", type, ": field \"", key, "\": ", err}));
  }
  return true;
}

// Checks only the form of a reference and queues it; whether the target exists is found out in
// ResolveAll. The two forms are a path text, as in data files, and {"$object": id}, which
// CloneWriter uses for targets outside the cloned tree.
bool SceneBuilder::ResolveRef(const Json& value, Assign assign, std::string& error) {
  bool isPath = value.is_string();
  bool isId = value.is_object() && value.size() == 1 && value.contains("$object") &&
              value["$object"].is_number_unsigned();
  if (!isPath && !isId) {
    error = "expected a reference path, got " + value.dump();
    return false;
  }
  // The place and the scope are copied now, because both members will have moved on when the
  // reference is resolved.
  pending_.push_back({value, std::move(assign), file_ + ": object \"" + where_ + "\"", scopeRoot_});
  return true;
}

// Reads "path:Class", split at the last colon: "Door/Handle:Hinge" means the Hinge component of
// Door/Handle. Without a class the object itself is the result. A null result always comes with
// `error` set.
EngineObject* SceneBuilder::Lookup(const std::string& text, GameObject* scopeRoot, std::string& error) {
  std::string path = text, type;
  if (size_t colon = text.rfind(':'); colon != std::string::npos) {
    path = text.substr(0, colon);
    type = text.substr(colon + 1);
  }
  GameObject* object = nullptr;
  // With a scope root the search stays below it, and an empty path or "." means the root itself,
  // so ".:Hinge" names a component on the root.
  if (scopeRoot) {
    if (path.empty() || path == ".")
      object = scopeRoot;
    else if (Transform* t = scopeRoot->GetTransform().Find(path))
      object = &t->GetGameObject();
  } else {
    std::string first = path.substr(0, path.find('/'));
    std::string rest = path.size() > first.size() ? path.substr(first.size() + 1) : "";
    // Starts with the scene being built, which is not the active one yet during a scene load, then
    // tries the kept scene. The first hit wins, and a root of the right name without the rest of
    // the path does not end the search.
    std::vector<Scene*> scopes{scene_};
    if (scene_ != &runtime_.KeptScene()) scopes.push_back(&runtime_.KeptScene());
    for (Scene* s : scopes) {
      for (const auto& o : s->Objects()) {
        if (o->GetTransform().Parent() || o->Name() != first || o->IsDestroyPending()) continue;
        Transform* t = rest.empty() ? &o->GetTransform() : o->GetTransform().Find(rest);
        if (t) {
          object = &t->GetGameObject();
          break;
        }
      }
      if (object) break;
    }
  }
  if (!object) {
    error = "no object at \"" + path + "\"" + (scopeRoot ? " below the template root" : "");
    return nullptr;
  }
  if (type.empty() || type == "GameObject") return object;
  // Checked apart from the lookup below, so a misspelt class gives a different message from an
  // object that simply lacks the component.
  if (!Classes::Find(type)) {
    error = "unknown class \"" + type + "\" in \"" + text + "\"";
    return nullptr;
  }
  Component* component = object->GetComponentByClass(type);
  if (!component) error = "object \"" + path + "\" has no " + type;
  return component;
}

// Must run after all objects are built. It stops at the first reference that finds no target or
// whose field refuses the one found; the queue is then cleared by DiscardBuilt.
bool SceneBuilder::ResolveAll() {
  for (Pending& p : pending_) {
    std::string err;
    EngineObject* target = nullptr;
    if (p.value.is_object()) {
      // An id names one particular live object, so it fails once that object has been freed.
      target = ObjectTable::Lookup(ObjectId::FromPacked(p.value["$object"].get<uint64_t>()));
      if (!target) err = "the referenced object no longer exists";
    } else {
      target = Lookup(p.value.get<std::string>(), p.scopeRoot, err);
    }
    if (!target || !p.assign(target, err)) {
      // Set directly and not through Fail, as the place was recorded when the reference was queued
      // and where_ no longer describes it.
      error_ = p.where + ": " + err;
      return false;
    }
  }
  pending_.clear();
  return true;
}

// Cuts all links before freeing anything. The parent may be a live object outside this build, as
// when instantiating under one, and would otherwise keep a pointer to a freed child.
void SceneBuilder::DiscardBuilt(Scene& scene) {
  for (GameObject* o : built_) {
    if (Transform* parent = o->transform_->parent_) std::erase(parent->children_, o->transform_);
    o->transform_->parent_ = nullptr;
    o->transform_->children_.clear();
  }
  // Only objects from this build go; others in the scene stay, which matters when building into
  // the active scene.
  std::erase_if(scene.objects_, [&](const std::unique_ptr<GameObject>& o) {
    return std::find(built_.begin(), built_.end(), o.get()) != built_.end();
  });
  built_.clear();
  pending_.clear();
}

// `extension` is appended as given, so it must include the dot. The error_code overload makes a
// file system error count as "not there" instead of throwing.
bool SceneBuilder::AssetExists(std::string_view folder, std::string_view name, std::string_view extension) {
  std::error_code ec;
  return std::filesystem::is_regular_file(
      runtime_.Options().contentDir / folder / (std::string(name) + std::string(extension)), ec);
}

namespace {
// References inside the cloned tree become paths relative to its root; others keep their target.
class CloneWriter : public WriteContext {
 public:
  explicit CloneWriter(const GameObject& root) : root_(root) {}
  // With root Car and a Wheel component on Car/Axle/Left, the walk upwards yields "Left", then
  // "Axle/Left", and the result is "Axle/Left:Wheel". BuildTree reads such paths relative to the
  // new root, so the copy points at its own wheel and not at the original's.
  Json RefToJson(const EngineObject* target) override {
    if (!target) return nullptr;
    const GameObject* object = dynamic_cast<const GameObject*>(target);
    const Component* component = dynamic_cast<const Component*>(target);
    if (component) object = &component->GetGameObject();
    if (object && object->GetTransform().IsChildOf(&root_.GetTransform())) {
      std::string path;
      for (const Transform* t = &object->GetTransform(); t != &root_.GetTransform(); t = t->Parent())
        path = path.empty() ? t->GetGameObject().Name() : Concat({t->GetGameObject().Name(), "/", path});
      if (path.empty()) path = ".";
      if (component) path += ":" + component->ClassName();
      return path;
    }
    // The target lies outside the tree, so the copy shares it with the original. The id is of use
    // only while that object lives.
    return Json{{"$object", target->Id().Packed()}};
  }

 private:
  const GameObject& root_;
};

// Writes the keys that BuildObject and ReadComponent accept, so the two sides have to change
// together. Children are written by recursion with the same writer, which keeps every path
// relative to the top of the clone.
Json SerializeObject(const GameObject& o, CloneWriter& writer) {
  NoRefWriteContext plain;
  const Transform& t = o.GetTransform();
  Quat q = t.LocalRotation();
  Json out = {{"name", o.Name()},
              {"tag", o.Tag()},
              {"layer", o.Layer()},
              {"active", o.ActiveSelf()},
              {"position", Codec<Vec3>::Write(t.LocalPosition(), plain)},
              {"rotation", Json::array({q.x, q.y, q.z, q.w})},
              {"scale", Codec<Vec3>::Write(t.LocalScale(), plain)}};
  Json components = Json::array();
  for (const auto& c : o.Components()) {
    // The transform is left out because its values are written above and ReadComponent refuses it
    // as a component. Parts already marked for destruction are not copied.
    if (c.get() == &t || c->IsDestroyPending()) continue;
    Json cj = {{"type", c->ClassName()}};
    if (auto* b = dynamic_cast<const Behaviour*>(c.get())) cj["enabled"] = b->Enabled();
    const void* self = c->Info().selfOf(const_cast<Component*>(c.get()));
    // Static fields are skipped since ReadComponent would reject them and the clone would fail.
    for (const FieldInfo& f : c->Info().fields)
      if (!f.isStatic) cj[f.name] = f.write(self, writer);
    components.push_back(std::move(cj));
  }
  out["components"] = std::move(components);
  Json children = Json::array();
  for (const Transform* child : t.Children())
    if (!child->GetGameObject().IsDestroyPending())
      children.push_back(SerializeObject(child->GetGameObject(), writer));
  out["children"] = std::move(children);
  return out;
}
}  // namespace

Json SceneBuilder::Serialize(const GameObject& root) {
  CloneWriter writer(root);
  return SerializeObject(root, writer);
}

// Fits a resolved target to what the field can hold, or returns null when nothing fits. For a
// field wanting a Hinge, an object gives its first Hinge, and another component gives the first
// Hinge on the same object.
EngineObject* PickRefTarget(EngineObject* target, bool (*isT)(const EngineObject*), bool wantsGameObject) {
  if (!target) return nullptr;
  if (isT(target)) return target;
  // A component was named where an object is wanted: its object; an object where a component
  // is wanted: its first component of that type.
  if (wantsGameObject) {
    if (auto* c = dynamic_cast<Component*>(target)) return &c->GetGameObject();
    return nullptr;
  }
  GameObject* object = dynamic_cast<GameObject*>(target);
  if (!object)
    if (auto* c = dynamic_cast<Component*>(target)) object = &c->GetGameObject();
  if (!object) return nullptr;
  for (const auto& c : object->Components())
    if (isT(c.get())) return c.get();
  return nullptr;
}
