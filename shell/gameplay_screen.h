#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"

// The heads-up layer over the room in play.
class GameplayScreen : public engine::Component {
  ENGINE_TYPE(GameplayScreen, engine::Component)

 public:
  // Published when the component is created.
  static inline engine::Ref<GameplayScreen> instance;
  // Set when a minigame became active while no gameplay screen existed: the next enabling of
  // the screen enters minigame mode once.
  static inline bool skipOnEnable = false;

  engine::Ref<engine::SceneObject> helpButton;
  engine::Ref<engine::Button> exitZoomZoneButton;
  engine::Ref<engine::SceneObject> settingsButton;
  engine::Ref<engine::SceneObject> coinBalanceButton;

  GameplayScreen();
  void OnEnable() override;
  void OnDestroy() override;

  // The help dialog's minigame mode and room mode.
  virtual void MiniGameOpen();
  virtual void MiniGameClose();
  // A level is starting.
  virtual void LevelStarting();
  // Whether the help, settings and coin-balance buttons (and, when `includeExitZoomZone`, the
  // exit-zoom-zone button) can be pressed; the level loader holds them while a level loads.
  void SetLevelButtonsInteractable(bool interactable, bool includeExitZoomZone);
};
