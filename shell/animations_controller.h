#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// Relays a string to a designer-wired event list.
class AnimationsController : public engine::Component {
  ENGINE_TYPE(AnimationsController, engine::Component)

 public:
  using MyAnimationsEvent = engine::EventList<std::string>;

  // The last one created.
  static inline engine::Ref<AnimationsController> instance;
  MyAnimationsEvent animationsEvent;

  void Awake() override;
  void OnDestroy() override;

  void InvokeAnimation(std::string animator);
};
