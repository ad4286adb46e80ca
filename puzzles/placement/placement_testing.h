#pragma once

// Test steps the placement puzzles' tests share (header only, for the puzzle tests).

#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/core/event_list.h"
#include "engine/core/value.h"
#include "level/events/kv_event.h"
#include "level/minigame/minigame_harness.h"

namespace minigame_testing {

// A press at `from`, a drag to `to` over `frames` frames and the release there.
inline void CarryTo(MinigameHarness& h, engine::Vector3 from, engine::Vector3 to, int frames = 4) {
  h.PressAt(from);
  h.DragTo(to, frames);
  h.ReleaseTouch();
}

// One authored call, as a content event list makes it: `method` (a method or a property) on
// `target` with the constant `argument`, or without one.
inline void WireCall(engine::Object& target, std::string method, std::optional<engine::Value> argument = {}) {
  engine::PersistentCall call;
  call.target = &target;
  call.method = std::move(method);
  if (argument) {
    call.hasArgument = true;
    call.argument = *argument;
  }
  engine::detail::InvokePersistentCall(call, {});
}

// An entry of a list of timed events that writes `text` into the harness's journal.
inline KvEvent JournalEvent(MinigameHarness& h, std::string text, float delay = 0) {
  KvEvent e;
  e.delayTime = delay;
  e.eventToInvoke.AddListener([&h, text = std::move(text)] { h.journal.push_back(text); });
  return e;
}

}  // namespace minigame_testing
