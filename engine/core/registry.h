#pragma once

// The type registry: every component, data asset and plain record registers its type name,
// base, factory, fields (in declared order) and the methods that content or code call by name.
//
//   // header, at the top of the class body:
//   class Keypad : public MiniGameInputController {
//     ENGINE_TYPE(Keypad, MiniGameInputController)
//    public:
//     std::string code;
//     void SetStepDone(int index, bool done);
//   };
//   // source:
//   ENGINE_REGISTER_TYPE(Keypad) {
//     t.Field("code", &Keypad::code);
//     t.Method("SetStepDone", &Keypad::SetStepDone);
//   }
//
// Records (plain serialisable structs) use ENGINE_RECORD(T) in the body and the same
// ENGINE_REGISTER_TYPE(T) block. Enums register with ENGINE_REGISTER_ENUM.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"

namespace engine {

class Component;
class Asset;
class SceneObject;
class Transform;
class TypeInfo;
template <class T>
class TypeBuilder;

enum class TypeKind { Object, SceneObject, Component, Asset, Record };

// Which per-frame hooks a component class overrides (only those are dispatched).
enum HookBits : uint32_t {
  kHookUpdate = 1,
  kHookLateUpdate = 2,
  kHookFixedUpdate = 4,
  // Pointer hooks a class overrides: pointer events bubble up to the first object that handles them.
  kHookPointerDown = 8,
  kHookPointerUp = 16,
  kHookPointerClick = 32,
  kHookPointerEnter = 64,
  kHookPointerExit = 128,
  // Contact hooks: a contact report goes only to the components whose class overrides one.
  kHookTrigger = 256,
  kHookCollision = 512,
  // Not hooks: the component is a 2D collider or a 2D body (the physics world finds them by it).
  kKindCollider2D = 1024,
  kKindRigidbody2D = 2048,
  // The class overrides OnDestroy (a teardown skips that pass over objects without one).
  kHookDestroy = 4096,
  // The class overrides OnDisable (a teardown folds that pass into a later one when no component
  // of the subtree would run one).
  kHookDisable = 8192,
  // Its OnDisable is that of the class that says when it is idle (Component::SetDisableIdle): a
  // subclass with an OnDisable of its own is always called.
  kHookDisableMayIdle = 16384,
  // The class overrides Start.
  kHookStart = 32768,
  // The class overrides OnHierarchyDeactivating.
  kHookDeactivating = 65536,
};

// The objects of a copied tree and their copies (Scene::Instantiate), defined in scene.h.
class CloneMap;
namespace detail {
// The copy of `original` in the map, or null when it was not copied.
Object* CloneOf(const CloneMap& map, const Object* original);
}  // namespace detail

namespace detail {
// Whether the `n` bytes at `a` and at `b` are the same. Names of fields, keys and types are short:
// two loads of each side beat a call of memcmp.
inline bool SameBytes(const char* a, const char* b, size_t n) {
  const auto load = [](const char* p, auto word) {
    std::memcpy(&word, p, sizeof word);
    return word;
  };
  if (n >= 8) {
    if (n > 16) return std::memcmp(a, b, n) == 0;
    return load(a, uint64_t()) == load(b, uint64_t()) && load(a + n - 8, uint64_t()) == load(b + n - 8, uint64_t());
  }
  if (n >= 4) return load(a, uint32_t()) == load(b, uint32_t()) && load(a + n - 4, uint32_t()) == load(b + n - 4, uint32_t());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}
inline bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size());
}

// What a field is reached through, as bytes: a data member pointer, or a getter and a setter.
struct FieldPointers {
  alignas(8) unsigned char bytes[32] = {};

  template <class P>
  static FieldPointers Of(const P& p) {
    static_assert(sizeof(P) <= sizeof(bytes) && std::is_trivially_copyable_v<P>);
    FieldPointers f;
    std::memcpy(f.bytes, &p, sizeof p);
    return f;
  }
  template <class P>
  P As() const {
    P p;
    std::memcpy(&p, bytes, sizeof p);
    return p;
  }
};
}  // namespace detail

// One accessor of a field: a plain function of the field's class and type, and the pointers it
// works through. A std::function per field would make a closure class for each, with its type
// information, its manager and their relocations in the binary, and cost more to build at
// registration; this is a function pointer and 32 bytes.
template <class Sig>
class FieldAccess;
template <class R, class... A>
class FieldAccess<R(A...)> {
 public:
  using Fn = R (*)(const detail::FieldPointers&, A...);
  FieldAccess() = default;
  FieldAccess(Fn fn, const detail::FieldPointers& pointers) : fn_(fn), pointers_(pointers) {}

  R operator()(A... a) const { return fn_(pointers_, a...); }
  explicit operator bool() const { return fn_ != nullptr; }

 private:
  Fn fn_ = nullptr;
  detail::FieldPointers pointers_;
};

struct FieldInfo {
  std::string name;
  std::string typeName;
  FieldAccess<Value(const void* self)> get;
  FieldAccess<ConvertResult(void* self, const Value& v, const ConvertContext& ctx)> set;
  // Copies the field of one object onto another of the same type, as get then set would with
  // references into the copied tree moved to their copies; missing for fields whose values go
  // through the value conversions (records, lists of references, events, turns).
  FieldAccess<void(const void* from, void* to, const CloneMap& map)> copy;
};

struct MethodResult {
  ConvertResult error;            // argument conversion failure
  Value value;                    // converted return value, when it has one
  std::optional<Routine> routine;  // the routine a routine-returning method made (not started)
};

// A parameter's C++ type as look-ups by argument kind compare it: the type itself without const
// and reference, or, for an object link (Ref<T>, T*, Transform*), the class T it links to.
struct ParamType {
  std::type_index cpp{typeid(void)};
  bool link = false;
  bool operator==(const ParamType&) const = default;
};

namespace detail {
template <class T>
struct LinkTarget {
  using type = void;
};
template <class U>
struct LinkTarget<Ref<U>> {
  using type = U;
};
template <class U>
struct LinkTarget<U*> {
  using type = U;
};
}  // namespace detail

template <class T>
ParamType ParamTypeOf() {
  using D = std::remove_cvref_t<T>;
  using L = typename detail::LinkTarget<D>::type;
  if constexpr (std::is_void_v<L>)
    return ParamType{std::type_index(typeid(D)), false};
  else
    return ParamType{std::type_index(typeid(std::remove_cv_t<L>)), true};
}

// How a method is called by name: a plain function of the method's class and signature and the
// function pointer it calls through, or, for a callable registered whole (TypeBuilder::Action),
// the callable it holds. As with FieldAccess, no closure class per method.
class MethodCall {
 public:
  using Fn = MethodResult (*)(const MethodCall& call, Object* self, std::span<const Value> args);
  MethodCall() = default;
  MethodCall(Fn fn, const detail::FieldPointers& pointers, std::shared_ptr<const void> held = nullptr)
      : fn_(fn), pointers_(pointers), held_(std::move(held)) {}

  MethodResult operator()(Object* self, std::span<const Value> args) const { return fn_(*this, self, args); }
  explicit operator bool() const { return fn_ != nullptr; }
  const detail::FieldPointers& pointers() const { return pointers_; }
  const void* held() const { return held_.get(); }

 private:
  Fn fn_ = nullptr;
  detail::FieldPointers pointers_;
  std::shared_ptr<const void> held_;
};

struct MethodInfo {
  std::string name;
  std::vector<std::string> argTypes;  // value-conversion names ("float", "reference", ...)
  std::vector<ParamType> params;      // the parameters' C++ types, in order
  bool returnsRoutine = false;
  // A static method takes no receiver: `call` ignores `self` (which may be null). A static method
  // whose first parameter links to a class serves as an extension method of that class.
  bool isStatic = false;
  MethodCall call;
  int argCount() const { return int(argTypes.size()); }
};

class TypeInfo {
 public:
  TypeInfo(std::string fullName, TypeKind kind, std::type_index cpp, std::optional<std::type_index> base);

  // Short name (the class name without namespaces) and the qualified name.
  const std::string& name() const { return name_; }
  const std::string& fullName() const { return fullName_; }
  TypeKind kind() const { return kind_; }
  std::type_index cppType() const { return cpp_; }
  const TypeInfo* base() const;

  // Same type or derived from it.
  bool Is(const TypeInfo& other) const;
  // Derived from `other` and not `other` itself.
  bool IsSubclassOf(const TypeInfo& other) const { return this != &other && Is(other); }

  const std::vector<FieldInfo>& ownFields() const { return fields_; }
  // Base fields first, then this type's, each in declared order (gathered once).
  const std::vector<const FieldInfo*>& AllFields() const {
    return allFieldsTaken_ ? allFields_ : GatherAllFields();
  }
  const FieldInfo* FindField(std::string_view name) const;
  // Own methods first, then the base's; the first with that name and argument count.
  const MethodInfo* FindMethod(std::string_view name, int argCount) const;
  // Every method of that name, own first, in registration order.
  std::vector<const MethodInfo*> FindMethods(std::string_view name) const;
  const std::vector<MethodInfo>& ownMethods() const { return methods_; }

  bool canCreate() const { return bool(factory_); }
  std::unique_ptr<Object> Create() const;
  uint32_t hooks() const { return hooks_; }
  // Components: the class's LinesReadWhenFreed.
  uint8_t linesReadWhenFreed() const { return linesFreed_; }

  // Record types: a default instance as a value and in-place conversion.
  Value (*defaultValue)() = nullptr;

  // Registration internals.
  void AddField(FieldInfo f);
  void AddMethod(MethodInfo m) { methods_.push_back(std::move(m)); }
  // Moves the fields and methods from the given places of the lists to the end of this type's
  // (each list grown once, to its exact size) and drops them from the lists.
  void TakeMembers(std::vector<FieldInfo>& fields, size_t fieldsFrom, std::vector<MethodInfo>& methods,
                   size_t methodsFrom);
  // A plain function: a std::function per class would add a closure type, with its type
  // information and relocations, to the binary.
  using Factory = std::unique_ptr<Object> (*)();
  void SetFactory(Factory f) { factory_ = f; }
  void SetHooks(uint32_t h) { hooks_ = h; }
  void SetLinesReadWhenFreed(uint8_t lines) { linesFreed_ = lines; }

 private:
  std::string fullName_, name_;
  TypeKind kind_;
  std::type_index cpp_;
  std::optional<std::type_index> baseIndex_;
  mutable const TypeInfo* base_ = nullptr;
  mutable bool baseResolved_ = false;
  std::vector<FieldInfo> fields_;
  const std::vector<const FieldInfo*>& GatherAllFields() const;
  mutable std::vector<const FieldInfo*> allFields_;
  mutable bool allFieldsTaken_ = false;
  // The fields in FindField's order (own first, then the base's), gathered at its first look and
  // again after any type's fields changed.
  mutable std::vector<const FieldInfo*> lookup_;
  mutable uint64_t lookupVersion_ = 0;
  void GatherLookup() const;
  std::vector<MethodInfo> methods_;
  Factory factory_ = nullptr;
  uint32_t hooks_ = 0;
  uint8_t linesFreed_ = 0b1111;
};

class TypeRegistry {
 public:
  static TypeInfo& Add(std::unique_ptr<TypeInfo> info);
  static const TypeInfo* Find(std::type_index cpp);
  // By short name, qualified name ("Ns::T") or dotted name ("Ns.T"); a short name shared by
  // two types finds neither (use the qualified name).
  static const TypeInfo* Find(std::string_view name);
  // The same among the types of one kind: a component and a nested record may share a short name.
  static const TypeInfo* Find(std::string_view name, TypeKind kind);
  static std::vector<const TypeInfo*> All();
  // Counts the types added: a lookup by name finds what it found before while this stays the same.
  static uint64_t Generation();
};

// The registered type of T; the placeholder "unregistered" type when T was never registered.
const TypeInfo& UnregisteredType();
template <class T>
const TypeInfo& TypeOf() {
  // Looked up once found (types register before main; a look before T registered finds nothing).
  static const TypeInfo* found = nullptr;
  if (found) return *found;
  const TypeInfo* t = TypeRegistry::Find(std::type_index(typeid(T)));
  if (!t) return UnregisteredType();
  found = t;
  return *t;
}

// ---- enums ----

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int64_t>> values;
  const std::string* NameOf(int64_t v) const;
  std::optional<int64_t> Parse(std::string_view name) const;
};

class EnumRegistry {
 public:
  static void Add(std::type_index cpp, EnumInfo info);
  static const EnumInfo* Find(std::type_index cpp);
};

// An enum's registration waiting for the first lookup of its type (ENGINE_REGISTER_ENUM): its
// names and values stay in a constant table until then, so start-up builds only the enums a run
// looks up. Linked at static initialisation without allocating.
struct PendingEnum {
  const std::type_info* cpp;
  const char* name;
  const char* names;  // `count` names one after another, each ended by '\0'
  const int64_t* values;
  size_t count;
  PendingEnum* next;
};
void DeferEnum(PendingEnum* node);

template <class E>
const EnumInfo* EnumOf() {
  // Looked up once found: an enum's entry stays in place (a later registration of it replaces
  // the entry's contents), so the pointer keeps showing the current names.
  static const EnumInfo* found = nullptr;
  if (!found) found = EnumRegistry::Find(std::type_index(typeid(E)));
  return found;
}

// The value's name; its decimal number when the enum or the value is not registered.
template <class E>
std::string EnumName(E v) {
  if (const EnumInfo* info = EnumOf<E>())
    if (const std::string* n = info->NameOf(int64_t(v))) return *n;
  return std::to_string(int64_t(v));
}

template <class E>
std::optional<E> EnumParse(std::string_view name) {
  if (const EnumInfo* info = EnumOf<E>())
    if (auto v = info->Parse(name)) return E(*v);
  return std::nullopt;
}

// Calls f(i, name) for each of the n strings laid one after another from `chars`, each ended by
// '\0'.
template <class F>
void ForEachPacked(const char* chars, size_t n, F&& f) {
  for (size_t i = 0; i < n; ++i) {
    const std::string_view name(chars);
    f(i, name);
    chars += name.size() + 1;
  }
}

// Strings laid one after another in one constant block, each ended by '\0' (a string stops at its
// first '\0', as a C string does). The block holds no pointers, so the loader writes nothing into
// it, as it would into a table of `const char*`.
template <size_t N, size_t Chars>
struct PackedStrings {
  char chars[Chars];

  template <class F>
  void ForEach(F&& f) const {
    ForEachPacked(chars, N, f);
  }
};

namespace detail {
template <class S>
constexpr const char* StringOf(const S& s) {
  if constexpr (std::is_convertible_v<const S&, const char*>)
    return s;
  else
    return s.first;
}
}  // namespace detail

// The size of the block packing `strings` (each a C string, or a pair whose first is one).
template <class S, size_t N>
constexpr size_t PackedChars(const S (&strings)[N]) {
  size_t n = 0;
  for (const S& s : strings) n += std::char_traits<char>::length(detail::StringOf(s)) + 1;
  return n;
}

template <size_t Chars, class S, size_t N>
constexpr PackedStrings<N, Chars> PackStrings(const S (&strings)[N]) {
  PackedStrings<N, Chars> out{};
  size_t at = 0;
  for (const S& s : strings) {
    for (const char* c = detail::StringOf(s); *c; ++c) out.chars[at++] = *c;
    out.chars[at++] = '\0';
  }
  return out;
}

// An enum's names and values as one constant block (see PackedStrings).
template <class E, size_t N, size_t Chars>
struct PackedEnum {
  PackedStrings<N, Chars> names;
  int64_t values[N];
};

template <size_t Chars, class E, size_t N>
constexpr PackedEnum<E, N, Chars> PackEnum(const std::pair<const char*, E> (&values)[N]) {
  PackedEnum<E, N, Chars> out{PackStrings<Chars>(values), {}};
  for (size_t i = 0; i < N; ++i) out.values[i] = int64_t(values[i].second);
  return out;
}

template <class E>
class DeferredEnumRegistrar {
 public:
  template <size_t N, size_t Chars>
  DeferredEnumRegistrar(const char* name, const PackedEnum<E, N, Chars>& table)
      : node_{&typeid(E), name, table.names.chars, table.values, N, nullptr} {
    DeferEnum(&node_);
  }

 private:
  PendingEnum node_;
};

// Registers at once (for tables built in code); ENGINE_REGISTER_ENUM defers to the first lookup.
template <class E>
struct EnumRegistrar {
  EnumRegistrar(const char* name, std::initializer_list<std::pair<const char*, E>> values) {
    EnumInfo info;
    std::string_view n(name);
    if (auto p = n.rfind("::"); p != std::string_view::npos) n = n.substr(p + 2);
    info.name = std::string(n);
    for (const auto& [k, v] : values) info.values.emplace_back(k, int64_t(v));
    EnumRegistry::Add(std::type_index(typeid(E)), std::move(info));
  }
};

// ---- value conversions ----

template <class T, class Enable = void>
struct ValueTraits;  // static Value To(const T&); static ConvertResult From(const Value&, T&, const ConvertContext&);

namespace detail {
// Finds the first component on a scene object accepted by `test` (object links to a scene object
// stand for its component when a component is expected).
Object* FindComponentOn(Object* sceneObject, bool (*test)(const Object*));
std::string ExpectMessage(const char* what, const Value& v);
// "unknown <Enum> value \"<name>\"", the name cut short when long.
std::string UnknownEnumMessage(const EnumInfo* info, const std::string& name);
std::string UnknownEnumNumberMessage(const EnumInfo& info, int64_t number);
// "reference to <name> <why>", the name cut short when long.
std::string ReferenceMessage(const Object& o, const char* why);
}  // namespace detail

template <>
struct ValueTraits<bool> {
  static const char* Name() { return "bool"; }
  static Value To(bool b) { return b; }
  static ConvertResult From(const Value& v, bool& out, const ConvertContext&) {
    if (v.kind() == Value::Kind::Bool) {
      out = v.AsBool();
      return {};
    }
    if (v.kind() == Value::Kind::Int && (v.AsInt() == 0 || v.AsInt() == 1)) {
      out = v.AsInt() != 0;
      return {};
    }
    return ConvertFail(detail::ExpectMessage("bool", v));
  }
};

template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static const char* Name() { return "int"; }
  static Value To(T i) { return Value(int64_t(i)); }
  static ConvertResult From(const Value& v, T& out, const ConvertContext&) {
    int64_t i;
    if (v.kind() == Value::Kind::Int) {
      i = v.AsInt();
    } else if (v.kind() == Value::Kind::Float && std::trunc(v.AsFloat()) == v.AsFloat() &&
               std::fabs(v.AsFloat()) < 9.0e15) {
      i = int64_t(v.AsFloat());
    } else {
      return ConvertFail(detail::ExpectMessage("int", v));
    }
    if (i < int64_t(std::numeric_limits<T>::min()) ||
        (i > 0 && uint64_t(i) > uint64_t(std::numeric_limits<T>::max())))
      return ConvertFail("int out of range");
    out = T(i);
    return {};
  }
};

template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static const char* Name() { return "float"; }
  static Value To(T f) { return Value(double(f)); }
  static ConvertResult From(const Value& v, T& out, const ConvertContext&) {
    if (!v.isNumber()) return ConvertFail(detail::ExpectMessage("float", v));
    out = T(v.AsFloat());
    return {};
  }
};

template <>
struct ValueTraits<std::string> {
  static const char* Name() { return "string"; }
  static Value To(const std::string& s) { return s; }
  static ConvertResult From(const Value& v, std::string& out, const ConvertContext&) {
    if (v.kind() == Value::Kind::String) {
      out = v.AsString();
      return {};
    }
    if (v.isNull()) {
      out.clear();
      return {};
    }
    return ConvertFail(detail::ExpectMessage("string", v));
  }
};

template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const char* Name() { return "enum"; }
  // Saved as the number (the JSON of records keeps enum numbers); read by name or number. Content
  // (a strict read) may give only numbers that name a value.
  static Value To(E e) { return Value(int64_t(e)); }
  static ConvertResult From(const Value& v, E& out, const ConvertContext& ctx) {
    const EnumInfo* info = EnumOf<E>();
    if (v.kind() == Value::Kind::String) {
      if (info)
        if (auto n = info->Parse(v.AsString())) {
          out = E(*n);
          return {};
        }
      return ConvertFail(detail::UnknownEnumMessage(info, v.AsString()));
    }
    if (v.kind() == Value::Kind::Int) {
      if (ctx.strictFields && info && !info->NameOf(v.AsInt()))
        return ConvertFail(detail::UnknownEnumNumberMessage(*info, v.AsInt()));
      out = E(v.AsInt());
      return {};
    }
    return ConvertFail(detail::ExpectMessage(info ? info->name.c_str() : "enum", v));
  }
};

template <>
struct ValueTraits<Vector2> {
  static const char* Name() { return "Vector2"; }
  static Value To(const Vector2& s);
  static ConvertResult From(const Value& v, Vector2& out, const ConvertContext&);
};
template <>
struct ValueTraits<Vector3> {
  static const char* Name() { return "Vector3"; }
  static Value To(const Vector3& s);
  static ConvertResult From(const Value& v, Vector3& out, const ConvertContext&);
};
template <>
struct ValueTraits<Vector4> {
  static const char* Name() { return "Vector4"; }
  static Value To(const Vector4& s);
  static ConvertResult From(const Value& v, Vector4& out, const ConvertContext&);
};
template <>
struct ValueTraits<Color> {
  static const char* Name() { return "Color"; }
  static Value To(const Color& s);
  // [r, g, b(, a)], {"r":..}, or "#RRGGBB(AA)".
  static ConvertResult From(const Value& v, Color& out, const ConvertContext&);
};
template <>
struct ValueTraits<Quaternion> {
  static const char* Name() { return "Quaternion"; }
  // Written as Euler degrees [x, y, z]; read from three Euler degrees or {x,y,z,w}.
  static Value To(const Quaternion& q);
  static ConvertResult From(const Value& v, Quaternion& out, const ConvertContext&);
};

template <class T>
struct ValueTraits<std::vector<T>> {
  static std::string Name() { return std::string("array of ") + ValueTraits<T>::Name(); }
  static Value To(const std::vector<T>& vec) {
    Value::Array a;
    a.reserve(vec.size());
    for (const auto& e : vec) a.push_back(ValueTraits<T>::To(e));
    return a;
  }
  static ConvertResult From(const Value& v, std::vector<T>& out, const ConvertContext& ctx) {
    if (v.isNull()) {
      out.clear();
      return {};
    }
    if (v.kind() != Value::Kind::Array) return ConvertFail(detail::ExpectMessage("array", v));
    std::vector<T> result;
    result.resize(v.AsArray().size());
    for (size_t i = 0; i < result.size(); ++i) {
      if (auto err = ValueTraits<T>::From(v.AsArray()[i], result[i], ctx))
        return std::move(err->Prefix("/" + std::to_string(i)));
    }
    out = std::move(result);
    return {};
  }
};

template <class T>
struct ValueTraits<Ref<T>> {
  static std::string Name() { return "reference"; }
  static Value To(const Ref<T>& r) { return Value::FromObject(const_cast<std::remove_const_t<T>*>(r.get())); }
  static ConvertResult From(const Value& v, Ref<T>& out, const ConvertContext&) {
    if (v.isNull()) {
      out.reset();
      return {};
    }
    if (v.kind() != Value::Kind::Object) return ConvertFail(detail::ExpectMessage("reference", v));
    Object* o = v.AsObject();
    if (!o) {
      out.reset();
      return {};
    }
    if constexpr (std::is_base_of_v<Object, T> && !std::is_same_v<std::remove_cv_t<T>, Object>) {
      // Most links are to an object of the very class the field holds: no walk of the bases.
      if (typeid(*o) == typeid(T)) {
        out = Ref<T>(static_cast<T*>(o));
        return {};
      }
    }
    if (auto* p = dynamic_cast<T*>(o)) {
      out = Ref<T>(p);
      return {};
    }
    if constexpr (std::is_base_of_v<Object, T>) {
      Object* c = detail::FindComponentOn(o, [](const Object* x) { return dynamic_cast<const T*>(x) != nullptr; });
      if (auto* p = dynamic_cast<T*>(c)) {
        out = Ref<T>(p);
        return {};
      }
    }
    return ConvertFail(detail::ReferenceMessage(*o, "has the wrong type"));
  }
};

// Raw object pointers are accepted as method parameters.
template <class T>
struct ValueTraits<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static std::string Name() { return "reference"; }
  static Value To(T* p) { return Value::FromObject(const_cast<std::remove_const_t<T>*>(p)); }
  static ConvertResult From(const Value& v, T*& out, const ConvertContext& ctx) {
    Ref<T> r;
    if (auto err = ValueTraits<Ref<T>>::From(v, r, ctx)) return err;
    out = r.get();
    return {};
  }
};

// A transform travels as a link to its scene object; a link to a component stands for the
// transform of the component's object.
template <>
struct ValueTraits<Transform*> {
  static std::string Name() { return "reference"; }
  static Value To(Transform* t);
  static ConvertResult From(const Value& v, Transform*& out, const ConvertContext& ctx);
};

// Registered plain records (ENGINE_RECORD): a record of their fields.
template <class T>
concept RegisteredRecord = requires(TypeBuilder<T>& b) { T::DescribeType(b); } && !std::is_base_of_v<Object, T>;

namespace detail {
Value RecordTo(const TypeInfo& type, const void* self);
ConvertResult RecordFrom(const TypeInfo& type, const Value& v, void* self, const ConvertContext& ctx);
}  // namespace detail

template <RegisteredRecord T>
struct ValueTraits<T> {
  static std::string Name() { return TypeOf<T>().name(); }
  static Value To(const T& r) { return detail::RecordTo(TypeOf<T>(), &r); }
  static ConvertResult From(const Value& v, T& out, const ConvertContext& ctx) {
    return detail::RecordFrom(TypeOf<T>(), v, &out, ctx);
  }
};

template <class T>
concept Convertible = requires(const T& c, T& m, const Value& v, const ConvertContext& ctx) {
  { ValueTraits<T>::To(c) } -> std::convertible_to<Value>;
  { ValueTraits<T>::From(v, m, ctx) } -> std::same_as<ConvertResult>;
};

// Serialise a record, component or asset's registered fields; read them back in place.
template <class T>
Value ToValue(const T& x) {
  return ValueTraits<T>::To(x);
}
template <class T>
ConvertResult FromValue(const Value& v, T& out, const ConvertContext& ctx = {}) {
  return ValueTraits<T>::From(v, out, ctx);
}
// All registered fields of an object (component or asset) as a record.
Value ObjectFieldsToValue(const Object& o);
// Sets fields named in a record; unknown names fail when `ctx.strictFields`.
ConvertResult ObjectFieldsFromValue(Object& o, const Value& record, const ConvertContext& ctx);

// ---- registration ----

namespace detail {
// Field accessors receive `self` as an Object* for objects (so base-class offsets are honoured)
// and as a T* for plain records. An object's fields are reached through its own type's, so the
// object is a T: a registered class derives from Object once, without virtual bases, and the
// cast is a plain one.
template <class T>
const T* SelfCast(const void* self) {
  if constexpr (std::is_base_of_v<Object, T>)
    return static_cast<const T*>(static_cast<const Object*>(self));
  else
    return static_cast<const T*>(self);
}
template <class T>
T* SelfCast(void* self) {
  if constexpr (std::is_base_of_v<Object, T>)
    return static_cast<T*>(static_cast<Object*>(self));
  else
    return static_cast<T*>(self);
}
}  // namespace detail

namespace detail {
// Field types whose copy is a plain assignment, equal to a trip through a Value and back.
template <class M>
struct PlainCopy : std::bool_constant<std::is_arithmetic_v<M> || std::is_enum_v<M> || std::is_same_v<M, std::string> ||
                                      std::is_same_v<M, Vector2> || std::is_same_v<M, Vector3> ||
                                      std::is_same_v<M, Vector4> || std::is_same_v<M, Color>> {};
template <class U>
struct PlainCopy<std::vector<U>> : PlainCopy<U> {};
template <class M>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {};

// Copies a value of a field: plain ones as they are; a reference to a copied object as a
// reference to its copy, converted as content would be.
template <class M>
void CopyValue(const M& from, M& to, const CloneMap& map) {
  if constexpr (IsRef<M>::value) {
    const Object* target = from.get();
    if (!target) {
      to.reset();
      return;
    }
    if (Object* copy = CloneOf(map, target)) {
      ConvertContext ctx;
      (void)ValueTraits<M>::From(Value::FromObject(copy), to, ctx);
      return;
    }
    to = from;
  } else {
    to = from;
  }
}
template <class M>
constexpr bool kCopies = PlainCopy<M>::value || IsRef<M>::value;

// The object as its class T (a registered class derives from Object once, without virtual bases).
template <class T>
const T* CopySelf(const void* self) {
  if constexpr (std::is_base_of_v<Object, T>) return static_cast<const T*>(static_cast<const Object*>(self));
  else return static_cast<const T*>(self);
}
template <class T>
T* CopySelf(void* self) {
  if constexpr (std::is_base_of_v<Object, T>) return static_cast<T*>(static_cast<Object*>(self));
  else return static_cast<T*>(self);
}
}  // namespace detail

namespace detail {
// The fields and methods of the registrations running now, as a stack: a registration that
// looks another type up runs that one's inside it, whose members go after its own and leave
// with it. One list reused by every type instead of a list grown per type.
struct RegistrationLists {
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
};
RegistrationLists& CurrentRegistrations();

// A value-conversion type name ("float", "array of reference", a record's name), made when its
// member registers; one function per C++ type, shared by every class.
using TypeNameFn = std::string (*)();
template <class M>
std::string TypeNameOf() {
  return std::string(ValueTraits<M>::Name());
}
using ParamTypeFn = ParamType (*)();

// The out-of-line part of TypeBuilder's members: a DescribeType line stays a call with a few
// constants, not a FieldInfo built in place (a launch runs the registrations of some 170
// classes once each, and their code is most of what it fetches for that). Each appends the
// member to the list after making its type names in order, which may register other types.
void AddField(std::vector<FieldInfo>& fields, std::string_view name, TypeNameFn typeName, const FieldPointers& pointers,
              FieldAccess<Value(const void*)>::Fn get,
              FieldAccess<ConvertResult(void*, const Value&, const ConvertContext&)>::Fn set,
              FieldAccess<void(const void*, void*, const CloneMap&)>::Fn copy);
void AddMethod(std::vector<MethodInfo>& methods, std::string_view name, std::span<const TypeNameFn> argTypes,
               std::span<const ParamTypeFn> params, bool returnsRoutine, bool isStatic, MethodCall&& call);
}  // namespace detail

// Gathers a type's fields and methods as its DescribeType declares them; the type gets them when
// the builder ends.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info)
      : info_(info),
        lists_(detail::CurrentRegistrations()),
        fieldsFrom_(lists_.fields.size()),
        methodsFrom_(lists_.methods.size()) {}
  ~TypeBuilder() { info_.TakeMembers(lists_.fields, fieldsFrom_, lists_.methods, methodsFrom_); }
  TypeBuilder(const TypeBuilder&) = delete;
  TypeBuilder& operator=(const TypeBuilder&) = delete;

  template <class M>
  TypeBuilder& Field(std::string_view name, M T::*member) {
    static_assert(Convertible<M>, "field type has no value conversion");
    CopyFn copy = nullptr;
    if constexpr (detail::kCopies<M>) copy = &CopyMember<M>;
    detail::AddField(lists_.fields, name, &detail::TypeNameOf<M>, detail::FieldPointers::Of(member), &GetMember<M>,
                     &SetMember<M>, copy);
    return *this;
  }

  // A field read and written through accessors.
  template <class V>
  TypeBuilder& Property(std::string_view name, V (T::*getter)() const, void (T::*setter)(V)) {
    using D = std::remove_cvref_t<V>;
    CopyFn copy = nullptr;
    if constexpr (detail::kCopies<D>) copy = &CopyProperty<V>;
    detail::AddField(lists_.fields, name, &detail::TypeNameOf<D>, detail::FieldPointers::Of(Accessors<V>{getter, setter}),
                     &GetProperty<V>, &SetProperty<V>, copy);
    return *this;
  }

  template <class R, class... A>
  TypeBuilder& Method(std::string_view name, R (T::*fn)(A...)) {
    AddMethod<false, R, A...>(name, {&CallMember<decltype(fn), R, A...>, detail::FieldPointers::Of(fn)});
    return *this;
  }
  template <class R, class... A>
  TypeBuilder& Method(std::string_view name, R (T::*fn)(A...) const) {
    AddMethod<false, R, A...>(name, {&CallMember<decltype(fn), R, A...>, detail::FieldPointers::Of(fn)});
    return *this;
  }
  // A method given as a callable on the object, for classes that register many entries from a
  // table: `t.Action("Open", [](Door& d) { d.Open(); })`, `t.Action<int>("Set", fn)`.
  template <class... A>
  TypeBuilder& Action(std::string_view name, std::type_identity_t<std::function<void(T&, A...)>> fn) {
    AddMethod<false, void, A...>(name,
                                 {&CallAction<A...>, {}, std::make_shared<const std::function<void(T&, A...)>>(std::move(fn))});
    return *this;
  }
  // A static method of the class (also the form of extension methods: a first parameter that
  // links to the class they extend).
  template <class R, class... A>
  TypeBuilder& StaticMethod(std::string_view name, R (*fn)(A...)) {
    AddMethod<true, R, A...>(name, {&CallStatic<R, A...>, detail::FieldPointers::Of(fn)});
    return *this;
  }

 private:
  using CopyFn = FieldAccess<void(const void*, void*, const CloneMap&)>::Fn;

  // The accessors of fields, one per class and field type; the member or the accessors they go
  // through come as FieldPointers.
  template <class V>
  struct Accessors {
    V (T::*getter)() const;
    void (T::*setter)(V);
  };

  template <class M>
  static Value GetMember(const detail::FieldPointers& p, const void* self) {
    return ValueTraits<M>::To(detail::SelfCast<T>(self)->*p.As<M T::*>());
  }
  template <class M>
  static ConvertResult SetMember(const detail::FieldPointers& p, void* self, const Value& v, const ConvertContext& ctx) {
    return ValueTraits<M>::From(v, detail::SelfCast<T>(self)->*p.As<M T::*>(), ctx);
  }
  template <class M>
  static void CopyMember(const detail::FieldPointers& p, const void* from, void* to, const CloneMap& map) {
    const auto member = p.As<M T::*>();
    detail::CopyValue(detail::CopySelf<T>(from)->*member, detail::CopySelf<T>(to)->*member, map);
  }

  template <class V>
  static Value GetProperty(const detail::FieldPointers& p, const void* self) {
    return ValueTraits<std::remove_cvref_t<V>>::To((detail::SelfCast<T>(self)->*p.As<Accessors<V>>().getter)());
  }
  template <class V>
  static ConvertResult SetProperty(const detail::FieldPointers& p, void* self, const Value& v, const ConvertContext& ctx) {
    using D = std::remove_cvref_t<V>;
    D d{};
    if (auto err = ValueTraits<D>::From(v, d, ctx)) return err;
    (detail::SelfCast<T>(self)->*p.As<Accessors<V>>().setter)(d);
    return {};
  }
  template <class V>
  static void CopyProperty(const detail::FieldPointers& p, const void* from, void* to, const CloneMap& map) {
    using D = std::remove_cvref_t<V>;
    const Accessors<V> a = p.As<Accessors<V>>();
    D d{};
    detail::CopyValue(D((detail::CopySelf<T>(from)->*a.getter)()), d, map);
    (detail::CopySelf<T>(to)->*a.setter)(d);
  }

  template <bool Static, class R, class... A>
  void AddMethod(std::string_view name, MethodCall&& call) {
    static_assert((Convertible<std::remove_cvref_t<A>> && ...), "method parameter has no value conversion");
    static constexpr std::array<detail::TypeNameFn, sizeof...(A)> kArgTypes{&detail::TypeNameOf<std::remove_cvref_t<A>>...};
    static constexpr std::array<detail::ParamTypeFn, sizeof...(A)> kParams{&ParamTypeOf<A>...};
    detail::AddMethod(lists_.methods, name, kArgTypes, kParams, std::is_same_v<R, Routine>, Static, std::move(call));
  }

  // The callers of MethodCall: the function pointer (or the callable) back from the call, then
  // Invoke converts the arguments and the result.
  template <class P, class R, class... A>
  static MethodResult CallMember(const MethodCall& call, Object* self, std::span<const Value> args) {
    const P fn = call.pointers().As<P>();
    return Invoke<false, R, A...>(self, args, [fn](T* typed, std::remove_cvref_t<A>&... a) -> R { return (typed->*fn)(a...); });
  }
  template <class R, class... A>
  static MethodResult CallStatic(const MethodCall& call, Object* self, std::span<const Value> args) {
    const auto fn = call.pointers().As<R (*)(A...)>();
    return Invoke<true, R, A...>(self, args, [fn](T*, std::remove_cvref_t<A>&... a) -> R { return fn(a...); });
  }
  template <class... A>
  static MethodResult CallAction(const MethodCall& call, Object* self, std::span<const Value> args) {
    const auto& fn = *static_cast<const std::function<void(T&, A...)>*>(call.held());
    return Invoke<false, void, A...>(self, args, [&fn](T* typed, std::remove_cvref_t<A>&... a) { fn(*typed, a...); });
  }

  template <bool Static, class R, class... A, class F>
  static MethodResult Invoke(Object* self, std::span<const Value> args, const F& f) {
    MethodResult res;
    T* typed = nullptr;
    if constexpr (!Static) {
      typed = dynamic_cast<T*>(self);
      if (!typed) {
        res.error = ConvertFail("target has the wrong type");
        return res;
      }
    }
    if (args.size() != sizeof...(A)) {
      res.error = ConvertFail("expected " + std::to_string(sizeof...(A)) + " arguments");
      return res;
    }
    std::tuple<std::remove_cvref_t<A>...> values{};
    ConvertResult err;
    ConvertContext ctx;
    size_t i = 0;
    std::apply(
        [&](auto&... v) {
          ((err ? void() : void(err = ValueTraits<std::remove_cvref_t<decltype(v)>>::From(args[i], v, ctx)), ++i),
           ...);
        },
        values);
    if (err) {
      res.error = std::move(err);
      return res;
    }
    std::apply(
        [&](auto&... v) {
          if constexpr (std::is_same_v<R, void>) {
            f(typed, v...);
          } else if constexpr (std::is_same_v<R, Routine>) {
            res.routine.emplace(f(typed, v...));
          } else if constexpr (Convertible<std::remove_cvref_t<R>>) {
            res.value = ValueTraits<std::remove_cvref_t<R>>::To(f(typed, v...));
          } else {
            (void)f(typed, v...);
          }
        },
        values);
    return res;
  }

  TypeInfo& info_;
  detail::RegistrationLists& lists_;
  size_t fieldsFrom_, methodsFrom_;  // where this type's members start in the lists
};

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define ENGINE_UNIQUE(prefix) ENGINE_CONCAT(prefix, __COUNTER__)

// In the body of a registered component, asset or scene-object class. Leaves access public.
#define ENGINE_TYPE(T, BASE)                                          \
 public:                                                              \
  using Super = BASE;                                                 \
  static void DescribeType(::engine::TypeBuilder<T>& t);              \
  const ::engine::TypeInfo& GetType() const override { return ::engine::TypeOf<T>(); }

// In the body of a registered plain record. Leaves access public.
#define ENGINE_RECORD(T) \
 public:                 \
  static void DescribeType(::engine::TypeBuilder<T>& t);

// A record deriving from another registered record.
#define ENGINE_RECORD_DERIVED(T, BASE) \
 public:                               \
  using Super = BASE;                  \
  static void DescribeType(::engine::TypeBuilder<T>& t);

#define ENGINE_REGISTER_ENUM(E, ...) ENGINE_REGISTER_ENUM_AS(E, ENGINE_UNIQUE(engine_enum_), __VA_ARGS__)
#define ENGINE_REGISTER_ENUM_AS(E, ID, ...)                                                         \
  static constexpr std::pair<const char*, E> ENGINE_CONCAT(ID, _values)[] = {__VA_ARGS__};        \
  static constexpr auto ENGINE_CONCAT(ID, _table) =                                               \
      ::engine::PackEnum<::engine::PackedChars(ENGINE_CONCAT(ID, _values))>(ENGINE_CONCAT(ID, _values)); \
  alignas(::engine::DeferredEnumRegistrar<E>) static const ::engine::DeferredEnumRegistrar ENGINE_CONCAT(ID, _registrar)( \
      #E, ENGINE_CONCAT(ID, _table));

}  // namespace engine
