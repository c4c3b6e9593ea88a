// How console lines name things: object paths, "@Type", "static Class", and typed values.
#include <filesystem>

#include "app/console.h"

// Scenes are searched in the order LoadedScenes gives them, so when two hold the same path the
// first one wins.
GameObject* FindObjectForConsole(Runtime& runtime, std::string_view path) {
  for (Scene* scene : runtime.LoadedScenes())
    if (GameObject* o = scene->FindPath(path)) return o;
  return nullptr;
}

// Tries the "static" form, then "@Type", and treats anything else as a path. The target may be
// partly filled on failure, so callers may use it only after true, and they should pass in a fresh
// one because unused members are not reset.
bool ResolveConsoleTarget(Runtime& runtime, std::string_view text, ConsoleTarget& target,
                          std::string& error) {
  if (text.rfind("static ", 0) == 0) {
    std::string name(text.substr(7));
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    target.info = Classes::Find(name);
    if (!target.info) {
      error = "unknown class \"" + name + "\"";
      return false;
    }
    target.isStatic = true;
    return true;
  }
  if (!text.empty() && text.front() == '@') {
    std::string name(text.substr(1));
    const ClassInfoBase* info = Classes::Find(name);
    if (!info || !info->isInstance) {
      error = "unknown component class \"" + name + "\"";
      return false;
    }
    // Takes the first match that is live: its object active in the hierarchy, not marked for
    // destruction and, if it is a Behaviour, enabled. A path target has none of these conditions.
    for (GameObject* o : runtime.AllObjects()) {
      if (!o->ActiveInHierarchy()) continue;
      for (const auto& c : o->Components()) {
        if (c->IsDestroyPending() || !info->isInstance(c.get())) continue;
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && !b->Enabled()) continue;
        target.object = c.get();
        // This is the class of the component found, which may be derived from the one named, so
        // the members of the derived class can be reached too.
        target.info = &c->Info();
        return true;
      }
    }
    error = "no live " + name + " in the loaded scenes";
    return false;
  }
  std::string path(text), type;
  // "World/Door:Lock" gives the path "World/Door" and the type "Lock".
  if (size_t colon = path.rfind(':'); colon != std::string::npos) {
    type = path.substr(colon + 1);
    path.resize(colon);
  }
  GameObject* object = FindObjectForConsole(runtime, path);
  if (!object) {
    error = "no object at \"" + path + "\"";
    return false;
  }
  if (type.empty() || type == "GameObject") {
    target.object = object;
    target.info = Classes::Find(typeid(GameObject));
    return true;
  }
  // Checked separately so that a misspelled class is told apart from a component the object lacks.
  if (!Classes::Find(type)) {
    error = "unknown class \"" + type + "\"";
    return false;
  }
  Component* component = object->GetComponentByClass(type);
  if (!component) {
    error = "\"" + path + "\" has no " + type;
    return false;
  }
  target.object = component;
  target.info = &component->Info();
  return true;
}

Json ConsoleWriteContext::RefToJson(const EngineObject* target) {
  if (!target) return nullptr;
  if (auto* o = dynamic_cast<const GameObject*>(target)) return o->Path();
  // A component is written as its object's path alone, without ":Type".
  if (auto* c = dynamic_cast<const Component*>(target)) return c->GetGameObject().Path();
  return nullptr;
}

bool ConsoleReadContext::ResolveRef(const Json& value, Assign assign, std::string& error) {
  if (!value.is_string()) {
    error = "expected a path to an object, got " + value.dump();
    return false;
  }
  ConsoleTarget target;
  // A reference value accepts the same forms as a command's target, such as "@Lock" or
  // "World/Door:Lock".
  if (!ResolveConsoleTarget(runtime_, value.get<std::string>(), target, error)) return false;
  // A static target resolves without an object, so there would be nothing to assign.
  if (target.isStatic) {
    error = "a reference names an object, not a class";
    return false;
  }
  return assign(target.object, error);
}

bool ConsoleReadContext::AssetExists(std::string_view folder, std::string_view name,
                                     std::string_view extension) {
  std::error_code ec;
  // The error_code form gives false for a path that is missing or cannot be examined, where the
  // other form could throw.
  return std::filesystem::is_regular_file(
      runtime_.Options().contentDir / folder / (std::string(name) + std::string(extension)), ec);
}
