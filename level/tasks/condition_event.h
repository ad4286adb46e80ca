#pragma once

#include <cstdint>

namespace Interfaces::Tasks {

// What a player action means to the task script.
enum class ConditionEvent : int32_t {
  Clicked = 0,
  Collected = 1,
  Selected = 2,
  Deselected = 3,
  DroppedOn = 4,
  StayInTime = 5,
  StayOnMove = 6,
  CompleteMiniGame = 7,
  CompleteKeypad = 8,
  OpenZoomZone = 9,  // hints only; never offered to the script
  Shaken = 10,
  MiniGameSkipped = 11,
};

}  // namespace Interfaces::Tasks
