#pragma once

#include "engine/core/event_list.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/selectable.h"

namespace engine {

// A clickable control: a primary-button click while interactable fires onClick.
class Button : public Selectable {
  ENGINE_TYPE(Button, Selectable)

 public:
  EventList<> onClick;

  void OnPointerClick(const PointerEventData& e) override;
  // Fires onClick when interactable (what a click does).
  void Press();
};

}  // namespace engine
