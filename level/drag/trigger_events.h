#pragma once

#include <string>
#include <vector>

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

// The drop spot's record of the same shape: lists fired when the interactable of that name enters
// or leaves the spot.
struct TriggerEvents {
  ENGINE_RECORD(TriggerEvents)

  std::string interactableName;
  engine::EventList<> onTriggerEnter;
  engine::EventList<> onTriggerExit;
};

// Fires, in list order, `onTriggerEnter` (enter) or `onTriggerExit` of every record named
// `interactableName`.
template <class Record>
void FireTriggerEvents(const std::vector<Record>& records, const std::string& interactableName, bool enter) {
  // By index: a list may change the records it is fired from.
  for (size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    if (r.interactableName != interactableName) continue;
    if (enter)
      r.onTriggerEnter.Invoke();
    else
      r.onTriggerExit.Invoke();
  }
}
