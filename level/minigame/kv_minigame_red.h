/*
 * Gives the shared placeholder a completion method under its own name and leaves only the log line
 * to define.
 */
#pragma once

#include <string>

#include "engine/core/registry.h"
#include "level/minigame/kv_minigame_placeholder.h"

// A placeholder minigame (red).
class KvMinigameRed : public KvMinigamePlaceholder {
  ENGINE_TYPE(KvMinigameRed, KvMinigamePlaceholder)

 public:
  void CompleteRed() { Complete(); }

 protected:
  std::string NoFinishEventsLog() const override;
};
