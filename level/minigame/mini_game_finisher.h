#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

class MinigameObject;

// Finds, before its first frame, the active minigame marker of the given interactable name.
class MiniGameFinisher : public engine::Component {
  ENGINE_TYPE(MiniGameFinisher, engine::Component)

 public:
  std::string minigameName;
  engine::Ref<MinigameObject> minigame;

  // The last active marker whose interactable name is `minigameName` (none: left empty).
  void Start() override;
};
