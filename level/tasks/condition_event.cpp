/*
 * Ties the condition events to their names as text, so that values can be found and printed by
 * name.
 */
#include "level/tasks/condition_event.h"

#include "engine/core/registry.h"

namespace Interfaces::Tasks {

// Each pair must name its own enumerator; a new event needs a pair here as well as its value in
// the enum.
ENGINE_REGISTER_ENUM(ConditionEvent, {"Clicked", ConditionEvent::Clicked}, {"Collected", ConditionEvent::Collected},
                     {"Selected", ConditionEvent::Selected}, {"Deselected", ConditionEvent::Deselected},
                     {"DroppedOn", ConditionEvent::DroppedOn}, {"StayInTime", ConditionEvent::StayInTime},
                     {"StayOnMove", ConditionEvent::StayOnMove},
                     {"CompleteMiniGame", ConditionEvent::CompleteMiniGame},
                     {"CompleteKeypad", ConditionEvent::CompleteKeypad},
                     {"OpenZoomZone", ConditionEvent::OpenZoomZone}, {"Shaken", ConditionEvent::Shaken},
                     {"MiniGameSkipped", ConditionEvent::MiniGameSkipped})

}  // namespace Interfaces::Tasks
