#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// The heads-up layer over the room in play.
class GameplayScreen : public engine::Component {
  ENGINE_TYPE(GameplayScreen, engine::Component)

 public:
  static inline engine::Ref<GameplayScreen> instance;
  // Set when a minigame became active while no gameplay screen existed: the next enabling of
  // the screen enters minigame mode once.
  static inline bool skipOnEnable = false;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // The help dialog's minigame mode and room mode.
  virtual void MiniGameOpen();
  virtual void MiniGameClose();
};
