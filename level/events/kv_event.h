#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace engine {
class Component;
}

// One timed action of the scene event layer: after `delayTime` seconds of game time it changes
// the input lock, announces its reaction ids and fires its event list.
struct KvEvent {
  ENGINE_RECORD(KvEvent)

  enum class InputState : int32_t {
    Current = 0,   // leave the input lock unchanged
    Active = 1,    // unlock input
    Inactive = 2,  // lock input
  };

  float delayTime = 0;
  InputState inputState = InputState::Current;
  std::vector<std::string> reactionId;
  engine::EventList<> eventToInvoke;

  // The event's routine, over a copy of the event. While waiting it ends without firing when
  // `objToCheck` is given, still exists and is inactive in the hierarchy. With no delay it
  // fires inside the call that starts it.
  engine::Routine InvokeDelayed(engine::SceneObject* objToCheck) const;
  // Input state, then the reaction ids in order (Normal), then the event list.
  void Fire() const;

  // Every event's InvokeDelayed (no object watched), all at once, as routines of `owner`: waits
  // still running end when the owner's object goes inactive (a KvEventSystem is played by the
  // shared runner instead, and outlives its holder).
  static void InvokeAll(engine::Component& owner, const std::vector<KvEvent>& events);

  // Waits `delay` seconds of game time frame by frame, starting with the frame of the call; sets
  // `dropped` and ends early when `watched` exists and is inactive in the hierarchy. For nesting
  // (`co_await`) in a routine that owns `dropped`.
  static engine::Routine WaitDelay(float delay, engine::Ref<engine::SceneObject> watched, bool& dropped);
};

// Announces each reaction id in order with completion type Normal.
void AnnounceReactions(const std::vector<std::string>& ids);
