#pragma once

#include "engine/core/event_list.h"
#include "level/events/kv_event_system.h"
#include "presentation/kv_sprite_fader.h"

// What the light boards share: tests of their authored event lists and the fades of their lamps.
struct LightHelpers {
  // The list has something to fire: a wired call or a listener.
  static bool HasEvents(const engine::EventList<>& list) {
    return list.GetPersistentEventCount() > 0 || list.listenerCount() > 0;
  }
  // The hook has entries.
  static bool HasEvents(const KvEventSystem& hook) { return !hook.events.empty(); }
  // FadeIn or FadeOut of `fader` (none: nothing).
  static void Fade(KvSpriteFader* fader, bool in, bool startFromCurrentAlpha) {
    if (!fader) return;
    if (in)
      fader->FadeIn(startFromCurrentAlpha);
    else
      fader->FadeOut(startFromCurrentAlpha);
  }
};
