#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace engine {
class BoxCollider2D;
}

// A tappable radio in a room that would play an audio ad. It hides itself (and its collider)
// when it starts and shows again only while the audio network is ready and its placement is
// switched on.
class AudioAdsPlacement : public engine::Component {
  ENGINE_TYPE(AudioAdsPlacement, engine::Component)

 public:
  // The radio's collider, taken when it starts.
  engine::Ref<engine::BoxCollider2D> Placement;
  std::vector<engine::Ref<engine::SceneObject>> RadioObjects;
  std::vector<engine::Ref<engine::SceneObject>> ObjsOnForPlaying;
  // The key into the audio-ad settings.
  std::string AudioAdsPlacementID;
  engine::RoutineHandle idleAnim;

  void Start() override;
  void RegisterToManager();
  void EnablePlacements(bool enable);
  void GetConfig();
  void Refresh() { GetConfig(); }
  void PlaybackStarted();
  void PlaybackEnded();
  void PlayIdleAnim() {}
  engine::Routine IdleAnim();
};
