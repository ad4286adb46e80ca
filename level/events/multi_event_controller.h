#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// Fires one designer list with an object's name; the last one created is the instance.
class MultiEventController : public engine::Component {
  ENGINE_TYPE(MultiEventController, engine::Component)

 public:
  using MyMultiEvent = engine::EventList<std::string>;

  static inline engine::Ref<MultiEventController> instance;
  MyMultiEvent multiEvent;

  void Awake() override;
  void InvokeMultiEvent(const std::string& objName);
};
