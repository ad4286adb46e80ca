#pragma once

#include <string>

#include "engine/core/event_list.h"
#include "engine/core/registry.h"

namespace Interfaces::Interactable {

// Designer lists fired when the collection of that name enters or leaves a droppable's trigger.
struct TriggerEvents {
  ENGINE_RECORD(TriggerEvents)

  std::string interactableName;
  engine::EventList<> onTriggerEnter;
  engine::EventList<> onTriggerExit;
};

// The same for the enter-exit interactable.
struct TriggerEvent {
  ENGINE_RECORD(TriggerEvent)

  std::string interactableName;
  engine::EventList<> onEnterTrigger;
  engine::EventList<> onExitTrigger;
};

}  // namespace Interfaces::Interactable
