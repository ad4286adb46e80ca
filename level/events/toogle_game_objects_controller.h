#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// Fires one designer list with the name of an object to toggle; the last one created is the
// instance.
class ToogleGameObjectsController : public engine::Component {
  ENGINE_TYPE(ToogleGameObjectsController, engine::Component)

 public:
  using MyToggleEvent = engine::EventList<std::string>;

  static inline engine::Ref<ToogleGameObjectsController> instance;
  MyToggleEvent toggleEvent;

  void Awake() override;
  void ToggleGameObject(const std::string& objName);
};
