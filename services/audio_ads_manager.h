#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_2d.h"

// The manager of the in-scene audio-ad radios.
class AudioAdsManager : public engine::Component {
  ENGINE_TYPE(AudioAdsManager, engine::Component)

 public:
  // The first manager created.
  static inline engine::Ref<AudioAdsManager> instance;

  // A radio was tapped on the current level.
  bool audioAdsClickedOnLevel = false;
  // The registered radios.
  std::vector<engine::Ref<engine::SceneObject>> placements;
  // Show the explanation dialog on the first tap ever.
  bool showDialogFirstTime = true;

  void Awake() override;
  void OnDestroy() override;

  // A release that counted as a click, with its 2D hit: a tap on a registered radio shows the
  // explanation dialog once ever, else marks the level.
  void ClickedObject(engine::RaycastHit2D releasedObject);
  // At the start of every level load: the previous level's radios and tap are forgotten.
  virtual void ResetPlacements();
  virtual void LevelFinished();
  void MoreImportantAdClosed() {}
  void MoreImportantAdShown() {}
};
