#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

class MinigameObject;
struct KvEventSystem;

// The minigame host: knows the current minigame's marker and finishes or skips it.
class MinigameController : public engine::Component {
  ENGINE_TYPE(MinigameController, engine::Component)

 public:
  static constexpr const char* kNoCurrentMinigame = "You must have an active mini game";
  static constexpr const char* kNoFinishEvents = "<color=yellow>Nije bio moguc poziv Finish eventa.</color>";

  static inline engine::Ref<MinigameController> instance;

  // Kept after a finish; changed by the zoom zones, the markers and the scene-bound setters.
  engine::Ref<MinigameObject> currentMinigame;

  void Awake() override;
  void OnDestroy() override;

  // A minigame is current and still active.
  bool IsMiniGameActive() const;
  // A minigame is current.
  bool IsMiniGameOpened() const;
  // The current minigame is played in the room itself.
  bool IsInScene() const;
  void SetMinigame(MinigameObject* mgo);
  // The current minigame is no longer active, the gameplay screen leaves minigame mode and the
  // interaction bus reports the minigame complete.
  void Finish();
  // Makes the marker current, then finishes it: what a solved minigame calls with its own marker.
  void SetEndFinish(MinigameObject* minigameObject);
  // The interaction bus reports the current minigame skipped; nothing else changes.
  void Skip();

  // The FinishMinigame of every minigame class: nothing unless the current minigame is active;
  // otherwise, with `includeEvents`, the completion list fires first (without one the log line
  // `noEventsLog` is written), then the host finishes the current minigame.
  static void FinishMinigame(bool includeEvents, const KvEventSystem* completionEvents,
                             std::string_view noEventsLog = kNoFinishEvents);
};
