#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {
class Button;
}

namespace Interfaces::Interactable {

// Turns a press of the gameplay screen's zoom-zone exit button into a tap of the clickable on
// the same object, while enabled.
class KvInteractableClicked : public engine::Component {
  ENGINE_TYPE(KvInteractableClicked, engine::Component)

 public:
  void OnEnable() override;
  void OnDisable() override;

  // Taps the ClickEventObject on this object, when there is one.
  void OnClickAction();
  // The hint hand taps the exit button once, with the UI hand.
  void ShowHintOnZoomZoneExitButton();

 private:
  engine::Ref<engine::Button> listened_;
  engine::ListenerId listener_ = 0;
};

}  // namespace Interfaces::Interactable
