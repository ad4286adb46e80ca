/*
 * Translates between the three forms of an authored argument: its kind number, the C++ parameter
 * type for that kind, and the boxed value handed to a method. One table pairs kinds with types and
 * is searched in both directions, by type in MultiTypeOf and by kind in TypeOf, so the two agree
 * for every kind it lists. Object reads the same kind number to pick the value field. The
 * registrations at the end expose the enum's names and the record's fields to the engine's type
 * registry.
 */
#include "presentation/multi_argument.h"

#include <array>
#include <utility>

#include "engine/core/registration.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace Holvet::Events {

namespace {

// Kinds with a parameter type of their own.
const std::array<std::pair<MultiType, engine::ParamType>, 15>& KindTable() {
  // Object, Light and Texture have no row, so both searches need an answer of their own for them.
  // The table is built on the first call and shared afterwards.
  static const std::array<std::pair<MultiType, engine::ParamType>, 15> table{{
      {MultiType::Int, engine::ParamTypeOf<int>()},
      {MultiType::String, engine::ParamTypeOf<std::string>()},
      {MultiType::Bool, engine::ParamTypeOf<bool>()},
      {MultiType::Float, engine::ParamTypeOf<float>()},
      {MultiType::Double, engine::ParamTypeOf<double>()},
      {MultiType::Color, engine::ParamTypeOf<engine::Color>()},
      {MultiType::Vector2, engine::ParamTypeOf<engine::Vector2>()},
      {MultiType::Vector3, engine::ParamTypeOf<engine::Vector3>()},
      {MultiType::Vector4, engine::ParamTypeOf<engine::Vector4>()},
      {MultiType::GameObject, engine::ParamTypeOf<engine::SceneObject*>()},
      {MultiType::Transform, engine::ParamTypeOf<engine::Transform*>()},
      {MultiType::Camera, engine::ParamTypeOf<engine::Camera*>()},
      {MultiType::Collider, engine::ParamTypeOf<engine::Collider2D*>()},
      {MultiType::Renderer, engine::ParamTypeOf<engine::Renderer*>()},
      {MultiType::Material, engine::ParamTypeOf<engine::Material*>()},
  }};
  return table;
}

}  // namespace

engine::Value MultiArgument::Object() const {
  switch (MultiType(type)) {
    case MultiType::Int:
      return engine::Value(int_);
    case MultiType::String:
      return engine::Value(string);
    case MultiType::Bool:
      return engine::Value(bool_);
    case MultiType::Float:
      return engine::Value(float_);
    case MultiType::Double:
      return engine::Value(double_);
    case MultiType::Color:
      return engine::ToValue(color);
    case MultiType::Vector2:
      return engine::ToValue(vector2);
    case MultiType::Vector3:
      return engine::ToValue(vector3);
    case MultiType::Vector4:
      return engine::ToValue(vector4);
    // Takes Object to Texture and also stray numbers: a type of 57 yields the link, and the value
    // fields are ignored.
    default:
      return engine::Value::FromObject(object.get());
  }
}

MultiType MultiArgument::MultiTypeOf(const engine::ParamType& type) {
  for (const auto& [kind, param] : KindTable())
    if (param == type) return kind;
  // Light and Texture are never returned, so an argument of either kind cannot pass a comparison
  // with this result.
  return MultiType::Object;
}

engine::ParamType MultiArgument::TypeOf(MultiType type) {
  // Must come before the fallback below: with engine::Object* as its type, a Light argument would
  // exactly match a method taking any engine object.
  if (type == MultiType::Light || type == MultiType::Texture) return engine::ParamType{typeid(void), true};
  for (const auto& [kind, param] : KindTable())
    if (kind == type) return param;
  return engine::ParamTypeOf<engine::Object*>();
}

}  // namespace Holvet::Events

using Holvet::Events::MultiType;
ENGINE_REGISTER_ENUM(MultiType, {"Int", MultiType::Int}, {"String", MultiType::String}, {"Bool", MultiType::Bool},
                     {"Float", MultiType::Float}, {"Double", MultiType::Double}, {"Color", MultiType::Color},
                     {"Vector2", MultiType::Vector2}, {"Vector3", MultiType::Vector3},
                     {"Vector4", MultiType::Vector4}, {"Object", MultiType::Object},
                     {"GameObject", MultiType::GameObject}, {"Transform", MultiType::Transform},
                     {"Camera", MultiType::Camera}, {"Light", MultiType::Light},
                     {"Collider", MultiType::Collider}, {"Renderer", MultiType::Renderer},
                     {"Material", MultiType::Material}, {"Texture", MultiType::Texture})

ENGINE_REGISTER_TYPE(Holvet::Events::MultiArgument) {
  using Holvet::Events::MultiArgument;
  t.Field("name", &MultiArgument::name);
  t.Field("type", &MultiArgument::type);
  // The registered names drop the underscore that the members carry because int, bool, float and
  // double are keywords.
  t.Field("int", &MultiArgument::int_);
  t.Field("string", &MultiArgument::string);
  t.Field("bool", &MultiArgument::bool_);
  t.Field("float", &MultiArgument::float_);
  t.Field("double", &MultiArgument::double_);
  t.Field("color", &MultiArgument::color);
  t.Field("vector2", &MultiArgument::vector2);
  t.Field("vector3", &MultiArgument::vector3);
  t.Field("vector4", &MultiArgument::vector4);
  t.Field("object", &MultiArgument::object);
}
