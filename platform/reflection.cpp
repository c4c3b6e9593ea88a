/*
 * Keeps the registry of class descriptions and holds the readers and writers for colours and
 * nested records. Declarations gather in one shared list, and the first lookup turns them into
 * ClassInfoBase objects indexed by name and by C++ type. Record reading walks the JSON keys
 * against such a description and hands each value to that field's own read function, which can
 * lead back here for a nested record or a colour.
 */
#include "platform/reflection.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

#include "platform/base/concat.h"
#include "platform/base/log.h"

const FieldInfo* ClassInfoBase::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const OperationInfo* ClassInfoBase::FindOperation(std::string_view opName) const {
  for (const OperationInfo& op : operations)
    if (op.name == opName) return &op;
  return nullptr;
}

namespace {
struct Declared {
  std::string name;
  const std::type_info* type;
  Classes::Builder build;
};
// Classes declare themselves during static initialisation; their descriptions are built on first
// use, after every declaration exists (descriptions may name other classes).
struct Registry {
  std::vector<Declared> declared;
  bool built = false;
  // Owns the descriptions. The two maps hold plain pointers to them, which stay valid when this
  // vector grows because each description is a separate heap object.
  std::vector<std::unique_ptr<ClassInfoBase>> infos;
  // The transparent comparator lets Find search with a string_view without building a std::string.
  std::map<std::string, const ClassInfoBase*, std::less<>> byName;
  std::map<std::type_index, const ClassInfoBase*> byType;
};
// A function-local static is constructed on first call, so Declare works from any source file's
// static initialiser, whatever order those run in.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}
void BuildAll() {
  Registry& r = TheRegistry();
  if (r.built) return;
  // Set before the loop so that a lookup made from within a builder returns at once instead of
  // starting a second build. Such a lookup sees only the classes built so far.
  r.built = true;
  for (const Declared& d : r.declared) {
    if (r.byName.count(d.name)) {
      Log::Error("Reflection", "class " + d.name + " is registered twice");
      continue;
    }
    std::unique_ptr<ClassInfoBase> info = d.build();
    r.byName[d.name] = info.get();
    r.byType[std::type_index(*d.type)] = info.get();
    r.infos.push_back(std::move(info));
  }
}
}  // namespace

namespace Classes {
bool Declare(const char* name, const std::type_info& type, Builder build) {
  Registry& r = TheRegistry();
  r.declared.push_back({name, &type, build});
  if (r.built) {  // a late declaration (a library loaded later): build it now
    std::unique_ptr<ClassInfoBase> info = build();
    r.byName[name] = info.get();
    r.byType[std::type_index(type)] = info.get();
    r.infos.push_back(std::move(info));
  }
  return true;
}

const ClassInfoBase* Find(std::string_view name) {
  BuildAll();
  Registry& r = TheRegistry();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

const ClassInfoBase* Find(const std::type_info& type) {
  BuildAll();
  Registry& r = TheRegistry();
  auto it = r.byType.find(std::type_index(type));
  return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const ClassInfoBase*> All() {
  BuildAll();
  std::vector<const ClassInfoBase*> out;
  for (const auto& info : TheRegistry().infos) out.push_back(info.get());
  return out;
}
}  // namespace Classes

bool Codec<Color>::Read(Color& out, const Json& j, ReadContext&, std::string& err) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Alpha starts at 255, so the six-digit form is opaque: "#FF8000" gives 255, 128, 0, 255 and
    // is stored as 1, 0.502, 0, 1.
    unsigned r = 0, g = 0, b = 0, a = 255;
    bool ok = false;
    if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3;
    if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
    if (!ok) {
      err = "expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump();
      return false;
    }
    out = {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
    return true;
  }
  // With three numbers v[3] keeps its 1, so the colour is opaque. Every other shape takes the
  // four-number read, which also words the error.
  float v[4] = {1, 1, 1, 1};
  if (j.is_array() && j.size() == 3) {
    if (!codec_detail::ReadFloats(j, 3, v, "a colour", err)) return false;
  } else if (!codec_detail::ReadFloats(j, 4, v, "a colour", err)) {
    return false;
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool ReadRecordFields(void* self, const ClassInfoBase& info, const Json& j, ReadContext& ctx,
                      std::string& err) {
  if (!j.is_object()) {
    err = "expected a record (an object of fields), got " + j.dump();
    return false;
  }
  // Only keys present in the data are touched, so absent fields keep their values. On an error the
  // fields read earlier in the loop stay changed.
  for (const auto& [key, value] : j.items()) {
    const FieldInfo* f = info.FindField(key);
    if (!f) {
      err = "unknown field \"" + key + "\"";
      return false;
    }
    if (!f->read(self, value, ctx, err)) {
      // Each level puts its key in front, so a nested failure reads as a path, such as "outer:
      // inner: expected an int, got true".
      err = Concat({key, ": ", err});
      return false;
    }
  }
  return true;
}

Json WriteRecordFields(const void* self, const ClassInfoBase& info, WriteContext& ctx) {
  // A Json object sorts its keys, so fields come out in name order, not in the order they were
  // described.
  Json out = Json::object();
  for (const FieldInfo& f : info.fields) out[f.name] = f.write(self, ctx);
  return out;
}
