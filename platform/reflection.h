// Each engine or game class describes itself once: its designer-set fields, its static fields and
// its operations. Scene data, event bindings, delayed calls, the console and error messages all read
// that one description. A class opts in with `static void Describe(ClassInfo<T>&)` and REGISTER_CLASS(T).
//
// Sections: values and codecs (reflection_codecs.h) · field and operation records · ClassInfo<T> ·
// the class registry.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/ref.h"

using Json = nlohmann::json;

class Component;
class GameObject;

// Resolves references and asset names while values are read from data or from the console.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // Resolves `value` (a path, optionally with ":Type", or {"$object": packed id}) to an engine
  // object: a GameObject, or the named component. `assign` runs now or once every object of the
  // file exists; it returns false with a message when the target does not fit.
  using Assign = std::function<bool(EngineObject* target, std::string& error)>;
  virtual bool ResolveRef(const Json& value, Assign assign, std::string& error) = 0;
  virtual bool AssetExists(std::string_view folder, std::string_view name, std::string_view extension) = 0;
};

// Turns references into data: a path from the scene (or template) root.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual Json RefToJson(const EngineObject* target) = 0;
};

struct FieldInfo {
  std::string name;
  std::string typeName;
  bool isStatic = false;
  // `self` is the instance as its own class (nullptr for static fields).
  std::function<bool(void* self, const Json& value, ReadContext& ctx, std::string& error)> read;
  std::function<Json(const void* self, WriteContext& ctx)> write;
};

struct OperationInfo {
  std::string name;
  std::string argTypeName;  // empty for an operation without argument
  bool isStatic = false;
  bool returnsValue = false;
  // Calls the operation; `arg` is null for none. Returns false with a message for a bad argument.
  std::function<bool(void* self, const Json* arg, Json& result, std::string& error)> call;
};

class ClassInfoBase {
 public:
  explicit ClassInfoBase(std::string className) : name(std::move(className)) {}
  virtual ~ClassInfoBase() = default;

  std::string name;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // Set for component classes: makes a fresh instance; tells whether an object is one.
  std::function<std::unique_ptr<Component>()> create;
  bool (*isInstance)(const EngineObject*) = nullptr;
  void* (*selfOf)(EngineObject*) = nullptr;  // the object as this class, for field access
  uint32_t hookMask = 0;                     // which frame hooks the class overrides (HookBit)

  const FieldInfo* FindField(std::string_view fieldName) const;
  const OperationInfo* FindOperation(std::string_view opName) const;
  bool IsComponent() const { return bool(create); }
};

#include "platform/reflection_codecs.h"

template <class T>
class ClassInfo : public ClassInfoBase {
 public:
  using ClassInfoBase::ClassInfoBase;

  template <class V, class C>
  ClassInfo& Field(std::string fieldName, V C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the class or a base");
    FieldInfo f;
    f.name = std::move(fieldName);
    f.typeName = Codec<V>::TypeName();
    f.read = [member](void* self, const Json& j, ReadContext& ctx, std::string& err) {
      return Codec<V>::Read(static_cast<T*>(self)->*member, j, ctx, err);
    };
    f.write = [member](const void* self, WriteContext& ctx) {
      return Codec<V>::Write(static_cast<const T*>(self)->*member, ctx);
    };
    fields.push_back(std::move(f));
    return *this;
  }

  template <class V>
  ClassInfo& Static(std::string fieldName, V* variable) {
    FieldInfo f;
    f.name = std::move(fieldName);
    f.typeName = Codec<V>::TypeName();
    f.isStatic = true;
    f.read = [variable](void*, const Json& j, ReadContext& ctx, std::string& err) {
      return Codec<V>::Read(*variable, j, ctx, err);
    };
    f.write = [variable](const void*, WriteContext& ctx) { return Codec<V>::Write(*variable, ctx); };
    fields.push_back(std::move(f));
    return *this;
  }

  // A static value reached through functions (for example the runtime's time scale).
  template <class V>
  ClassInfo& StaticProperty(std::string fieldName, V (*get)(), void (*set)(V) = nullptr) {
    FieldInfo f;
    f.name = std::move(fieldName);
    f.typeName = Codec<V>::TypeName();
    f.isStatic = true;
    f.read = [set](void*, const Json& j, ReadContext& ctx, std::string& err) {
      if (!set) {
        err = "is read-only";
        return false;
      }
      V v{};
      if (!Codec<V>::Read(v, j, ctx, err)) return false;
      set(v);
      return true;
    };
    f.write = [get](const void*, WriteContext& ctx) { return Codec<V>::Write(get(), ctx); };
    fields.push_back(std::move(f));
    return *this;
  }

  template <class R, class C, class... A>
  ClassInfo& Op(std::string opName, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, T>, "the operation must belong to the class or a base");
    static_assert(sizeof...(A) <= 1, "operations take no argument or one");
    OperationInfo op = MakeOp<R, A...>(std::move(opName), [fn](void* self, auto&&... args) -> R {
      return (static_cast<T*>(self)->*fn)(std::forward<decltype(args)>(args)...);
    });
    operations.push_back(std::move(op));
    return *this;
  }

  template <class R, class C, class... A>
  ClassInfo& Op(std::string opName, R (C::*fn)(A...) const) {
    static_assert(std::is_base_of_v<C, T>, "the operation must belong to the class or a base");
    static_assert(sizeof...(A) <= 1, "operations take no argument or one");
    OperationInfo op = MakeOp<R, A...>(std::move(opName), [fn](void* self, auto&&... args) -> R {
      return (static_cast<const T*>(self)->*fn)(std::forward<decltype(args)>(args)...);
    });
    operations.push_back(std::move(op));
    return *this;
  }

  template <class R, class... A>
  ClassInfo& StaticOp(std::string opName, R (*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "operations take no argument or one");
    OperationInfo op = MakeOp<R, A...>(std::move(opName), [fn](void*, auto&&... args) -> R {
      return fn(std::forward<decltype(args)>(args)...);
    });
    op.isStatic = true;
    operations.push_back(std::move(op));
    return *this;
  }

  // Takes over the fields and operations of a described base class.
  template <class B>
  ClassInfo& Inherit() {
    static_assert(std::is_base_of_v<B, T>);
    ClassInfo<B> base(name);
    B::Describe(base);
    for (FieldInfo f : base.fields) {
      if (!f.isStatic) {
        auto read = f.read;
        auto write = f.write;
        f.read = [read](void* self, const Json& j, ReadContext& ctx, std::string& err) {
          return read(static_cast<B*>(static_cast<T*>(self)), j, ctx, err);
        };
        f.write = [write](const void* self, WriteContext& ctx) {
          return write(static_cast<const B*>(static_cast<const T*>(self)), ctx);
        };
      }
      fields.push_back(std::move(f));
    }
    for (OperationInfo op : base.operations) {
      if (!op.isStatic) {
        auto call = op.call;
        op.call = [call](void* self, const Json* arg, Json& result, std::string& err) {
          return call(static_cast<B*>(static_cast<T*>(self)), arg, result, err);
        };
      }
      operations.push_back(std::move(op));
    }
    return *this;
  }

 private:
  template <class R, class... A, class F>
  static OperationInfo MakeOp(std::string opName, F invoke) {
    OperationInfo op;
    op.name = std::move(opName);
    op.returnsValue = !std::is_void_v<R>;
    if constexpr (sizeof...(A) == 1) {
      using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
      op.argTypeName = Codec<Arg>::TypeName();
      op.call = [invoke](void* self, const Json* arg, Json& result, std::string& err) {
        if (!arg) {
          err = "needs an argument of type " + Codec<Arg>::TypeName();
          return false;
        }
        Arg value{};
        NoRefContext ctx;
        if (!Codec<Arg>::Read(value, *arg, ctx, err)) return false;
        if constexpr (std::is_void_v<R>) {
          invoke(self, value);
          result = nullptr;
        } else {
          NoRefWriteContext wctx;
          result = Codec<std::remove_cvref_t<R>>::Write(invoke(self, value), wctx);
        }
        return true;
      };
    } else {
      op.call = [invoke](void* self, const Json* arg, Json& result, std::string& err) {
        if (arg && !arg->is_null()) {
          err = "takes no argument";
          return false;
        }
        if constexpr (std::is_void_v<R>) {
          invoke(self);
          result = nullptr;
        } else {
          NoRefWriteContext wctx;
          result = Codec<std::remove_cvref_t<R>>::Write(invoke(self), wctx);
        }
        return true;
      };
    }
    return op;
  }
};

// Bits of ClassInfoBase::hookMask.
enum HookBit : uint32_t {
  kHookFixedStep = 1u << 0,
  kHookUpdate = 1u << 1,
  kHookAfterUpdate = 1u << 2,
  kHookGui = 1u << 3,
  kHookRootMotion = 1u << 4,  // the animation component's hooks, gathered per object
  kHookIkPass = 1u << 5,
  kHookContacts = 1u << 6,  // any of the trigger and collision hooks
};

namespace Classes {
using Builder = std::unique_ptr<ClassInfoBase> (*)();
bool Declare(const char* name, const std::type_info& type, Builder build);
// Looks a class up by the name its data and the console use; nullptr when unknown.
const ClassInfoBase* Find(std::string_view name);
const ClassInfoBase* Find(const std::type_info& type);
std::vector<const ClassInfoBase*> All();
}  // namespace Classes

template <class T>
uint32_t HookMaskOf();  // defined in component.h, where Behaviour is complete

template <class T>
std::unique_ptr<ClassInfoBase> BuildClassInfo(const char* name) {
  auto info = std::make_unique<ClassInfo<T>>(name);
  if constexpr (std::is_base_of_v<EngineObject, T>) {
    info->isInstance = [](const EngineObject* o) { return dynamic_cast<const T*>(o) != nullptr; };
    info->selfOf = [](EngineObject* o) -> void* { return static_cast<T*>(o); };
  }
  if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                std::is_default_constructible_v<T>) {
    info->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    info->hookMask = HookMaskOf<T>();
  }
  T::Describe(*info);
  return info;
}

// Registers a described class under another name than its C++ one (for example "Time").
#define REGISTER_CLASS_AS(T, NAME)                                           \
  [[maybe_unused]] static const bool registered_##T##_ = ::Classes::Declare( \
      NAME, typeid(T), []() -> std::unique_ptr<ClassInfoBase> { return BuildClassInfo<T>(NAME); })

// Registers a described class under its own name. Use once, in the class's source file.
#define REGISTER_CLASS(T)                                                    \
  [[maybe_unused]] static const bool registered_##T##_ = ::Classes::Declare( \
      #T, typeid(T), []() -> std::unique_ptr<ClassInfoBase> { return BuildClassInfo<T>(#T); })
