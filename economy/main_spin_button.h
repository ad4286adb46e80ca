#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

// The main menu's spin button: the badge while a free spin waits, the countdown while the wheel
// is time-locked, clickable only when a spin can be had. Its click is wired to the controller.
class MainSpinButton : public engine::Component {
  ENGINE_TYPE(MainSpinButton, engine::Component)

 public:
  // Carries the countdown's rich text.
  engine::Ref<engine::SceneObject> timeObject;
  engine::Ref<engine::SceneObject> notifIcon;

  void OnEnable() override;
  void OnDisable() override;

  // Another state than the four throws std::out_of_range.
  void WheelStateChanged();
  void WheelTimeChanged();

 private:
  engine::ListenerId stateListener_ = 0;
  engine::ListenerId timeListener_ = 0;
};
