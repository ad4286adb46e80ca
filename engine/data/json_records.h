#pragma once

// JSON of registered records, components and data assets: field names as keys in declared order,
// enums as their numbers, compact unless asked for pretty text. Reading names only what it
// changes: fields the JSON leaves out keep their values, unknown keys are ignored.
//
//   std::string text = JsonRecords::ToJson(inventory);            // {"coinsBalance":100,...}
//   JsonRecords::FromJsonOverwrite("{\"coinsBalance\":250}", inventory);
//   auto order = JsonRecords::FromJson<LevelOrderList>(text);     // defaults, then the JSON

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/registry.h"
#include "engine/data/json_value.h"

namespace engine {

class JsonRecords {
 public:
  template <class T>
  static std::string ToJson(const T& x, bool pretty = false) {
    if constexpr (std::is_base_of_v<Object, T>)
      return WriteJson(ObjectFieldsToValue(x), pretty ? 4 : -1);
    else
      return WriteJson(ToValue(x), pretty ? 4 : -1);
  }

  // Overwrites the fields the JSON names. All or nothing: on invalid JSON or a value of the wrong
  // type the target is left as it was and the error is logged; returns false then.
  template <class T>
  static bool FromJsonOverwrite(std::string_view json, T& target) {
    std::string error;
    std::optional<Value> v = ParseJson(json, &error);
    if (!v) return Fail(TypeOf<T>(), error);
    if constexpr (std::is_base_of_v<Object, T>) {
      if (auto err = OverwriteObject(*v, target)) return Fail(target.GetType(), err->ToString());
    } else {
      T copy = target;
      if (auto err = FromValue(*v, copy)) return Fail(TypeOf<T>(), err->ToString());
      target = std::move(copy);
    }
    return true;
  }

  // A default record with the JSON applied (the default alone when the JSON is bad).
  template <class T>
    requires(!std::is_base_of_v<Object, T>)
  static T FromJson(std::string_view json) {
    T x{};
    FromJsonOverwrite(json, x);
    return x;
  }

 private:
  // Sets an object's fields from a record, restoring every field when one fails.
  static ConvertResult OverwriteObject(const Value& v, Object& target);
  static bool Fail(const TypeInfo& type, const std::string& error);
};

}  // namespace engine
