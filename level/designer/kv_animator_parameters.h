#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {
class Animator;
}

// Sets parameters of an animator from a designer list, all of them when enabled or one by index.
class KvAnimatorParameters : public engine::Component {
  ENGINE_TYPE(KvAnimatorParameters, engine::Component)

 public:
  enum class Type : int32_t { Int = 0, Float = 1, Bool = 2, Trigger = 3 };

  struct Parameter {
    ENGINE_RECORD(Parameter)

    Type type = Type::Int;
    std::string name;
    // Int (nearest integer, halves to even) and Float.
    float value = 0;
    // Bool; Trigger: set when true, reset when false.
    bool state = false;
  };

  bool applyAllOnEnable = false;
  std::vector<Parameter> parameter;
  // The object's own animator, taken before the first frame.
  engine::Ref<engine::Animator> animator;

  void OnEnable() override;
  void Start() override;

  void SetStateApplyOnEnable(bool state);
  void ApplyAllParameters();
  void ApplyParameter(int i);

 private:
  // `animator`, else the own one (kept); none is reported.
  engine::Animator* ResolveAnimator();
  static void Apply(engine::Animator& target, const Parameter& p);
};
