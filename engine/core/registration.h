#pragma once

// Registration blocks (one per class, in the class's .cpp):
//   ENGINE_REGISTER_TYPE(Keypad) { t.Field("code", &Keypad::code); }

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace engine {

template <class T>
concept HasSuper = requires { typename T::Super; };

// A registration block waiting to run: each block links one at static initialisation (no
// allocation), and the registry runs a block when a lookup first asks for its type (by C++ type
// or by one of its names) or when every type is listed, so a launch builds only the types it
// uses, and --help none.
struct PendingRegistration {
  void (*run)(const char* qualifiedName);  // cleared once the block has run
  const char* qualifiedName;
  size_t nameHash;  // ShortNameHash(qualifiedName), made by the compiler
  const std::type_info* cpp;
  unsigned order;  // place in the link order
  PendingRegistration* next;
};
void DeferRegistration(PendingRegistration* node);

// A type's short name: what follows the last "::" of its qualified name.
constexpr std::string_view ShortView(std::string_view full) {
  const size_t colons = full.rfind("::");
  return colons == std::string_view::npos ? full : full.substr(colons + 2);
}

// The hash the registry files a waiting block under: FNV-1a of the short name, made by the
// compiler, so that indexing the waiting blocks reads no name.
constexpr size_t ShortNameHash(std::string_view name) {
  name = ShortView(name);
  uint64_t h = 14695981039346656037ull;
  for (const char c : name) h = (h ^ uint8_t(c)) * 1099511628211ull;
  return size_t(h);
}

namespace detail {
// The out-of-line part of a registration block: makes the type's TypeInfo and files it (the one
// filed before, when the C++ type registers twice).
TypeInfo& AddType(const char* qualifiedName, TypeKind kind, std::type_index cpp, std::optional<std::type_index> base,
                  uint32_t hooks, TypeInfo::Factory factory, Value (*defaultValue)());
}  // namespace detail

template <class T>
class TypeRegistrar {
 public:
  TypeRegistrar(const char* qualifiedName, size_t nameHash)
      : node_{&Register, qualifiedName, nameHash, &typeid(T), 0, nullptr} {
    DeferRegistration(&node_);
  }

 private:
  static void Register(const char* qualifiedName) {
    TypeKind kind = TypeKind::Record;
    if constexpr (std::is_base_of_v<Component, T>)
      kind = TypeKind::Component;
    else if constexpr (std::is_base_of_v<Asset, T>)
      kind = TypeKind::Asset;
    else if constexpr (std::is_same_v<SceneObject, T>)
      kind = TypeKind::SceneObject;
    else if constexpr (std::is_base_of_v<Object, T>)
      kind = TypeKind::Object;
    std::optional<std::type_index> base;
    if constexpr (HasSuper<T>) base = std::type_index(typeid(typename T::Super));
    uint32_t hooks = 0;
    if constexpr (std::is_base_of_v<Component, T>) hooks = ComputeHooks<T>();
    TypeInfo::Factory factory = nullptr;
    if constexpr ((std::is_base_of_v<Component, T> || std::is_base_of_v<Asset, T>) && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>) {
      factory = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
    }
    Value (*defaultValue)() = nullptr;
    if constexpr (!std::is_base_of_v<Object, T> && std::is_default_constructible_v<T>) {
      defaultValue = [] { return ToValue(T{}); };
    }
    TypeInfo& info = detail::AddType(qualifiedName, kind, std::type_index(typeid(T)), base, hooks, factory, defaultValue);
    if constexpr (std::is_base_of_v<Component, T>) info.SetLinesReadWhenFreed(LinesReadWhenFreed<T>());
    TypeBuilder<T> builder(info);
    T::DescribeType(builder);
  }

  PendingRegistration node_;
};

}  // namespace engine

// Aligned as its type asks, not the wider alignment compilers give large statics: a launch
// writes every block's node, and denser nodes take fewer pages.
#define ENGINE_REGISTER_TYPE(T)                                                                 \
  alignas(::engine::TypeRegistrar<T>) static const ::engine::TypeRegistrar<T> ENGINE_UNIQUE(engine_type_registrar_)( \
      #T, ::std::integral_constant<size_t, ::engine::ShortNameHash(#T)>::value);                \
  void T::DescribeType([[maybe_unused]] ::engine::TypeBuilder<T>& t)
