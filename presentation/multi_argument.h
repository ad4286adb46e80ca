#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace Holvet::Events {

// The kind of one argument of a multi-argument call. The numbers are stored in authored data.
enum class MultiType : int32_t {
  Int = 0,
  String = 1,
  Bool = 2,
  Float = 3,
  Double = 4,
  Color = 100,
  Vector2 = 101,
  Vector3 = 102,
  Vector4 = 103,
  Object = 200,
  GameObject = 201,
  Transform = 202,
  Camera = 203,
  Light = 204,
  Collider = 205,
  Renderer = 206,
  Material = 207,
  Texture = 208,
};

// One authored argument: `type` (a MultiType number) says which value field is used; every kind
// from Object upward takes its value from `object`.
//
// Kinds and parameter types: Int is `int`, String `std::string`, Bool `bool`, Float `float`,
// Double `double`, Color, Vector2..4 the engine's; GameObject, Transform, Camera, Collider,
// Renderer and Material are links to exactly engine::SceneObject, Transform, Camera, Collider2D,
// Renderer and Material. Light and Texture name classes this engine does not have: such an
// argument fits no parameter, so its call is never resolved.
struct MultiArgument {
  ENGINE_RECORD(MultiArgument)

  std::string name;  // the editor's label
  int type = int(MultiType::Int);
  int int_ = 0;
  std::string string;
  bool bool_ = false;
  float float_ = 0;
  double double_ = 0;
  engine::Color color;
  engine::Vector2 vector2;
  engine::Vector3 vector3;
  engine::Vector4 vector4;
  engine::Ref<engine::Object> object;

  // The parameter type of `type` (TypeOf).
  engine::ParamType Type() const { return TypeOf(MultiType(type)); }
  // The value as the registry passes it: the field of its kind, the `object` link from Object up
  // and for any number that is no kind.
  engine::Value Object() const;

  // The kind of a parameter type: exact types only (a class derived from Renderer is Object).
  static MultiType MultiTypeOf(const engine::ParamType& type);
  // The parameter type of a kind; Object and numbers that are no kind give the engine-object
  // class, Light and Texture a type no parameter has.
  static engine::ParamType TypeOf(MultiType type);
};

}  // namespace Holvet::Events
