// Fields of engine components that are reached through accessors rather than a plain member: a
// property keeps its invariant on every write (a fill amount stays within 0..1), and a state field
// shows live state (playing, shown) to the console's `tree` without being designer data.
#pragma once

#include <string>

#include "platform/reflection.h"

// A field read and written through `get` and `set`; data and the console go through `set`.
template <class T, class V, class C, class G>
void PropertyField(ClassInfo<T>& c, std::string name, G (C::*get)() const, void (C::*set)(V)) {
  using Value = std::remove_cvref_t<V>;
  FieldInfo f;
  f.name = std::move(name);
  f.typeName = Codec<Value>::TypeName();
  f.read = [set](void* self, const Json& j, ReadContext& ctx, std::string& err) {
    Value v{};
    if (!Codec<Value>::Read(v, j, ctx, err)) return false;
    (static_cast<T*>(self)->*set)(v);
    return true;
  };
  f.write = [get](const void* self, WriteContext& ctx) {
    return Codec<Value>::Write((static_cast<const T*>(self)->*get)(), ctx);
  };
  c.fields.push_back(std::move(f));
}

// Live state shown by the console and written when an object is cloned. Reading accepts a value
// of the right type and keeps the live state (it is derived, so a copy recomputes it); a value of
// another type is an error, so a typo in data is still reported.
template <class T, class G, class C>
void StateField(ClassInfo<T>& c, std::string name, G (C::*get)() const) {
  using Value = std::remove_cvref_t<G>;
  FieldInfo f;
  f.name = std::move(name);
  f.typeName = Codec<Value>::TypeName() + " (state)";
  f.read = [](void*, const Json& j, ReadContext& ctx, std::string& err) {
    Value ignored{};
    return Codec<Value>::Read(ignored, j, ctx, err);
  };
  f.write = [get](const void* self, WriteContext& ctx) {
    return Codec<Value>::Write((static_cast<const T*>(self)->*get)(), ctx);
  };
  c.fields.push_back(std::move(f));
}
