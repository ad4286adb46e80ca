#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "services/ad_placement_settings.h"

// The video card of a coin or hint shop: its active button while a rewarded video is ready, its
// inactive one otherwise. Checked every 10 s while ready, every second while not; a press on the
// video or a pause marks the video as not ready at once.
class ShopRewardedVideoAvailability : public engine::Component {
  ENGINE_TYPE(ShopRewardedVideoAvailability, engine::Component)

 public:
  engine::Ref<engine::SceneObject> ShopVideoCard;
  engine::Ref<engine::SceneObject> ShopVideoCardActiveButton;
  engine::Ref<engine::SceneObject> ShopVideoCardInActiveButton;
  // The periodic check runs.
  bool init = false;
  // The video was ready at the last check.
  bool temp_available = false;
  // Game time of the next check.
  float time = 0;
  float t_offset_available = 10;
  float t_offset_not_available = 1;

  void OnEnable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  void CheckAvailability();
  void VideoClicked();

 private:
  // The placement of the card's kind: coins or hints; none for any other card.
  std::optional<AdPlacementSettings::Location> CardLocation() const;
  // False (the inactive button shown, the cards re-sorted) when the location's video is off.
  bool LocationEnabled(AdPlacementSettings::Location location);
  void ShowButtons(bool available);
};
