#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {
class Animator;
}

// Switches whether the object's animator keeps its state while the object is disabled.
class Kv_AnimatorStateSave : public engine::Component {
  ENGINE_TYPE(Kv_AnimatorStateSave, engine::Component)

 public:
  engine::Ref<engine::Animator> anim;
  bool saveState = true;

  void Awake() override;
  void SaveState();
  void DontSaveState();

 private:
  void Apply(bool state);
};
