#pragma once

#include "engine/content/content_catalog.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

class SingleLevel;

// The level download manager.
class AssetManagementController : public engine::Component {
  ENGINE_TYPE(AssetManagementController, engine::Component)

 public:
  // The first controller woken.
  static inline engine::Ref<AssetManagementController> instance;

  void Awake() override;
  void OnDestroy() override;

  // The player has run out of playable levels.
  virtual bool DidHitTheWall();
  // The decision point after the launch check (true) or a level-done flow (false).
  virtual void LevelsLoaded(bool onGameStarted);
  // The launch check of one level's download state.
  virtual engine::Routine CheckLevelDownloadState(SingleLevel* level, engine::MergeMode mode);
  // A level load failed for want of content: starts the repeated connectivity check.
  virtual void NoInternetOnLevelLoadShown();
  virtual void StopCheckingOnRepeat();
  // The level-done flow has ended.
  virtual void LevelFinishedReaction();
};
