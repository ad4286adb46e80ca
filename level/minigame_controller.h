#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

class MinigameObject;

// The minigame host: knows the current minigame's marker.
class MinigameController : public engine::Component {
  ENGINE_TYPE(MinigameController, engine::Component)

 public:
  static inline engine::Ref<MinigameController> instance;

  engine::Ref<MinigameObject> currentMinigame;

  void Awake() override;
  void OnDestroy() override;

  // A minigame is current and still active.
  bool IsMiniGameActive() const;
  void SetMinigame(MinigameObject* mgo);
};
