// How each kind of field value is read from data (JSON) and written back: Codec<V>.
// Included by reflection.h; new value kinds specialise Codec beside their own type.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/math.h"

// A context without scene objects or assets, for operation arguments and values read alone.
class NoRefContext : public ReadContext {
 public:
  // The assign callback is dropped without being called, so the Ref being read keeps its earlier
  // value and the read fails with this message.
  bool ResolveRef(const Json&, Assign, std::string& error) override {
    error = "references are not allowed here";
    return false;
  }
  // Answers yes to every name, so under this context an Asset value is checked for its prefix and
  // form but not for a file.
  bool AssetExists(std::string_view, std::string_view, std::string_view) override { return true; }
};
class NoRefWriteContext : public WriteContext {
 public:
  // An operation that returns a Ref therefore yields JSON null, whether or not the target is
  // alive.
  Json RefToJson(const EngineObject*) override { return nullptr; }
};

// The primary template stays undefined, so describing a field of an unsupported type fails to
// compile. Enable gives partial specialisations, such as the one for enums, a place for their
// condition.
template <class V, class Enable = void>
struct Codec;

template <>
struct Codec<bool> {
  static std::string TypeName() { return "bool"; }
  static bool Read(bool& out, const Json& j, ReadContext&, std::string& err) {
    if (j.is_boolean()) {
      out = j.get<bool>();
      return true;
    }
    // The integers 0 and 1 also count as bools. 2 is refused, and so is 1.0, because the JSON
    // library stores it as a floating-point number.
    if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) {
      out = j.get<long long>() == 1;
      return true;
    }
    err = "expected a bool, got " + j.dump();
    return false;
  }
  static Json Write(bool v, WriteContext&) { return v; }
};

template <>
struct Codec<int> {
  static std::string TypeName() { return "int"; }
  static bool Read(int& out, const Json& j, ReadContext&, std::string& err) {
    if (j.is_number_integer()) {
      // Fetched in the wider type so the range can be tested before narrowing: 2147483648 is
      // reported as out of range instead of wrapping to a negative int.
      long long v = j.get<long long>();
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        err = "integer out of range: " + j.dump();
        return false;
      }
      out = int(v);
      return true;
    }
    if (j.is_number_unsigned() &&
        j.get<unsigned long long>() <= (unsigned long long)std::numeric_limits<int>::max()) {
      out = int(j.get<unsigned long long>());
      return true;
    }
    err = "expected an int, got " + j.dump();
    return false;
  }
  static Json Write(int v, WriteContext&) { return v; }
};

template <>
struct Codec<float> {
  static std::string TypeName() { return "float"; }
  static bool Read(float& out, const Json& j, ReadContext&, std::string& err) {
    if (j.is_number()) {
      double d = j.get<double>();
      // A finite double beyond the float range (1e39) would be stored as infinity.
      if (std::isfinite(d) && std::isfinite(float(d))) {
        out = float(d);
        return true;
      }
      err = "expected a finite number within the float range, got " + j.dump();
      return false;
    }
    err = "expected a number, got " + j.dump();
    return false;
  }
  // JSON has no infinity or NaN, so these become null. Read does not take null back as a number.
  static Json Write(float v, WriteContext&) { return std::isfinite(v) ? Json(v) : Json(nullptr); }
};

template <>
struct Codec<std::string> {
  static std::string TypeName() { return "text"; }
  static bool Read(std::string& out, const Json& j, ReadContext&, std::string& err) {
    if (j.is_string()) {
      out = j.get<std::string>();
      return true;
    }
    err = "expected a text, got " + j.dump();
    return false;
  }
  static Json Write(const std::string& v, WriteContext&) { return v; }
};

namespace codec_detail {
// Reads an array of exactly `n` finite numbers.
inline bool ReadFloats(const Json& j, size_t n, float* out, const char* what, std::string& err) {
  // The length must match exactly, which is what lets callers such as the rotation and colour
  // codecs tell their forms apart by array size.
  if (!j.is_array() || j.size() != n) {
    err = std::string("expected ") + what + " as an array of " + std::to_string(n) + " numbers, got " +
          j.dump();
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    // Tested after conversion to float, so 1e39 counts as infinite and is refused. Elements are
    // stored as the loop goes: [1, 2, "x"] fails at index 2 with out[0] and out[1] already
    // overwritten.
    if (!j[i].is_number() || !std::isfinite(j[i].get<float>())) {
      err = std::string("expected ") + what + " as finite numbers within the float range, got " + j.dump();
      return false;
    }
    out[i] = j[i].get<float>();
  }
  return true;
}
}  // namespace codec_detail

template <>
struct Codec<Vec2> {
  static std::string TypeName() { return "vector2"; }
  static bool Read(Vec2& out, const Json& j, ReadContext&, std::string& err) {
    // Passing &out.x treats the vector as a float array, so x and y must stay adjacent floats in
    // this order. Vec3, Vec4 and Quat below depend on the same layout.
    return codec_detail::ReadFloats(j, 2, &out.x, "a vector2", err);
  }
  static Json Write(Vec2 v, WriteContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<Vec3> {
  static std::string TypeName() { return "vector3"; }
  static bool Read(Vec3& out, const Json& j, ReadContext&, std::string& err) {
    return codec_detail::ReadFloats(j, 3, &out.x, "a vector3", err);
  }
  static Json Write(Vec3 v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<Vec4> {
  static std::string TypeName() { return "vector4"; }
  static bool Read(Vec4& out, const Json& j, ReadContext&, std::string& err) {
    return codec_detail::ReadFloats(j, 4, &out.x, "a vector4", err);
  }
  static Json Write(Vec4 v, WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Rotations are written as Euler angles in degrees; four numbers are read as a quaternion.
template <>
struct Codec<Quat> {
  static std::string TypeName() { return "rotation"; }
  static bool Read(Quat& out, const Json& j, ReadContext&, std::string& err) {
    // The array length picks the form. Anything but four elements goes on to the Euler read, so
    // its error message asks for three numbers.
    if (j.is_array() && j.size() == 4) {
      if (!codec_detail::ReadFloats(j, 4, &out.x, "a rotation", err)) return false;
      // Data may hold four numbers that are not of unit length, so they are scaled before being
      // used as a rotation.
      out = out.Normalized();
      return true;
    }
    Vec3 e;
    if (!codec_detail::ReadFloats(j, 3, &e.x, "a rotation (Euler degrees)", err)) return false;
    out = Quat::FromEulerDegrees(e);
    return true;
  }
  // Produces three numbers, so a written rotation comes back through the Euler branch of Read and
  // not the quaternion one.
  static Json Write(Quat q, WriteContext&) {
    Vec3 e = q.EulerDegrees();
    return Json::array({e.x, e.y, e.z});
  }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Codec<Color> {
  static std::string TypeName() { return "colour"; }
  static bool Read(Color& out, const Json& j, ReadContext&, std::string& err);
  static Json Write(Color c, WriteContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

// Enumerations describe their names by specialising EnumNames<E>::Values().
template <class E>
struct EnumNames;

// True when EnumNames<E> has been specialised with Values(). The codec below then works with
// names; other enums are handled as bare numbers.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::Values();
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string TypeName() {
    if constexpr (NamedEnum<E>)
      return EnumNames<E>::TypeName();
    else
      return "enum";
  }
  static bool Read(E& out, const Json& j, ReadContext&, std::string& err) {
    if constexpr (NamedEnum<E>) {
      for (const auto& [name, value] : EnumNames<E>::Values()) {
        // Data may give either the name or its number, but the number must belong to a listed
        // entry. With entries 0 and 1, a 2 ends in the "expected one of" error.
        if ((j.is_string() && j.get<std::string>() == name) ||
            (j.is_number_integer() && j.get<long long>() == value)) {
          out = E(value);
          return true;
        }
      }
      std::string names;
      for (const auto& [name, value] : EnumNames<E>::Values())
        names += (names.empty() ? "" : ", ") + std::string(name);
      err = "expected one of " + names + ", got " + j.dump();
      return false;
    } else {
      if (!j.is_number_integer()) {
        err = "expected an enum number, got " + j.dump();
        return false;
      }
      // Without a list of names there is nothing to compare with, so the integer is cast as it
      // stands.
      out = E(j.get<int>());
      return true;
    }
  }
  static Json Write(E v, WriteContext&) {
    if constexpr (NamedEnum<E>) {
      // If two names share a value, the first one listed is written. A value with no entry falls
      // through to the plain number below.
      for (const auto& [name, value] : EnumNames<E>::Values())
        if (value == int(v)) return name;
    }
    return int(v);
  }
};

template <class V>
struct Codec<std::vector<V>> {
  static std::string TypeName() { return "array of " + Codec<V>::TypeName(); }
  static bool Read(std::vector<V>& out, const Json& j, ReadContext& ctx, std::string& err) {
    if (!j.is_array()) {
      err = "expected an array, got " + j.dump();
      return false;
    }
    // Sized first: deferred references keep pointers into the elements.
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!Codec<V>::Read(out[i], j[i], ctx, err)) {
        // The index goes in front of the element's message, as in "[2]: expected an int, got
        // true". By then elements 0 and 1 hold their new values and the rest are
        // default-constructed.
        err = "[" + std::to_string(i) + "]: " + err;
        return false;
      }
    }
    return true;
  }
  static Json Write(const std::vector<V>& v, WriteContext& ctx) {
    Json a = Json::array();
    for (const V& e : v) a.push_back(Codec<V>::Write(e, ctx));
    return a;
  }
};

// Picks the part of `target` that a Ref<T> wants: the object itself or its component.
// Defined in scene_data.cpp where GameObject is complete.
EngineObject* PickRefTarget(EngineObject* target, bool (*isT)(const EngineObject*), bool wantsGameObject);

template <class T>
struct Codec<Ref<T>> {
  static std::string TypeName() { return "reference"; }
  static bool Read(Ref<T>& out, const Json& j, ReadContext& ctx, std::string& err) {
    if (j.is_null()) {
      out = nullptr;
      return true;
    }
    // The callback below may run after Read has returned, once every object of the file exists. It
    // writes through this pointer, so the Ref must stay at the same address until then.
    Ref<T>* slot = &out;
    return ctx.ResolveRef(
        j,
        [slot](EngineObject* target, std::string& e) {
          // T is known only here, so PickRefTarget gets the type test as a plain function pointer.
          // The lambda must stay without captures to convert to one.
          EngineObject* picked = PickRefTarget(
              target, [](const EngineObject* o) { return dynamic_cast<const T*>(o) != nullptr; },
              std::is_same_v<T, GameObject>);
          if (!picked) {
            e = "the target has no part of the wanted type";
            return false;
          }
          *slot = static_cast<T*>(picked);
          return true;
        },
        err);
  }
  // Get() gives nullptr for a destroyed target, so a stale reference is written in the same way as
  // an empty one.
  static Json Write(const Ref<T>& r, WriteContext& ctx) { return ctx.RefToJson(r.Get()); }
};

// A named asset of one kind ("sprite:lock"), checked to exist when data is read. A Kind names its
// prefix, its folder under the content root and its file extension.
template <class Kind>
struct Asset {
  std::string name;  // empty: none
  bool operator==(const Asset&) const = default;
  bool Empty() const { return name.empty(); }
};

template <class Kind>
struct Codec<Asset<Kind>> {
  static std::string TypeName() { return std::string(Kind::kPrefix) + " asset"; }
  static bool Read(Asset<Kind>& out, const Json& j, ReadContext& ctx, std::string& err) {
    if (j.is_null()) {
      out.name.clear();
      return true;
    }
    std::string prefix = std::string(Kind::kPrefix) + ":";
    // rfind with position 0 can match only at the start, which makes this a prefix test. For the
    // prefix "sprite:", the text "sprite:lock" passes and leaves "lock" as the name.
    if (!j.is_string() || j.get<std::string>().rfind(prefix, 0) != 0) {
      err = "expected \"" + prefix + "NAME\", got " + j.dump();
      return false;
    }
    std::string name = j.get<std::string>().substr(prefix.size());
    // The name becomes part of a path under the kind's folder, so it may not be empty, start with
    // "/" or contain ".." anywhere; even "a..b" is refused.
    if (name.empty() || name.find("..") != std::string::npos || name[0] == '/') {
      err = "bad asset name " + j.dump();
      return false;
    }
    if (!ctx.AssetExists(Kind::kFolder, name, Kind::kExtension)) {
      err =
          "no such asset " + j.dump() + " (looked for " + Kind::kFolder + "/" + name + Kind::kExtension + ")";
      return false;
    }
    // Assigned only after every check has passed, so a failed read leaves the previous asset in
    // place.
    out.name = std::move(name);
    return true;
  }
  static Json Write(const Asset<Kind>& a, WriteContext&) {
    // Puts back the prefix that Read strips, and writes null for an empty asset, which Read takes
    // as none.
    return a.name.empty() ? Json(nullptr) : Json(std::string(Kind::kPrefix) + ":" + a.name);
  }
};

// With these values "template:door" names the file templates/door.json.
struct TemplateKind {
  static constexpr const char* kPrefix = "template";
  static constexpr const char* kFolder = "templates";
  static constexpr const char* kExtension = ".json";
};
using TemplateAsset = Asset<TemplateKind>;

// reflection.h includes this header before it defines ClassInfo, so only a declaration is possible
// here. The templates below need the full type only when they are instantiated.
template <class T>
class ClassInfo;

// Nested records: plain structs with `static void Describe(ClassInfo<R>&)` and fields only.
template <class R>
concept DescribedRecord =
    std::is_class_v<R> && !std::is_base_of_v<EngineObject, R> && requires(ClassInfo<R> & info) {
  R::Describe(info);
};

bool ReadRecordFields(void* self, const ClassInfoBase& info, const Json& j, ReadContext& ctx,
                      std::string& err);
Json WriteRecordFields(const void* self, const ClassInfoBase& info, WriteContext& ctx);

template <class R>
const ClassInfoBase& RecordInfo();

template <DescribedRecord R>
struct Codec<R> {
  static std::string TypeName() { return "record"; }
  static bool Read(R& out, const Json& j, ReadContext& ctx, std::string& err) {
    // The address travels as void* and the field functions cast it back to R*, so it must point to
    // the R itself and the description must be the one for R.
    return ReadRecordFields(&out, RecordInfo<R>(), j, ctx, err);
  }
  static Json Write(const R& r, WriteContext& ctx) { return WriteRecordFields(&r, RecordInfo<R>(), ctx); }
};

template <class R>
const ClassInfoBase& RecordInfo() {
  // Built once per record type, on first use. Describing a field asks its codec only for TypeName,
  // which for a record is a constant, so a record holding a vector of itself does not re-enter
  // this initialiser.
  static const ClassInfo<R> info = [] {
    ClassInfo<R> i("record");
    R::Describe(i);
    return i;
  }();
  return info;
}
