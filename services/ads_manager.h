#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "services/ad_placement_settings.h"

namespace Economy::Items {
class PurchasableItem;
}

// The ad placements and the start-up of the outside services.
class AdsManager : public engine::Component {
  ENGINE_TYPE(AdsManager, engine::Component)

 public:
  static inline engine::Ref<AdsManager> instance;

  void Awake() override;
  void OnDestroy() override;

  // Starts the outside-services start-up (at most once per launch).
  virtual void InitializeAll();
  // Shows the rewarded video of the first rewarded placement of `location` that may show an ad,
  // remembering the item (may be none) for the reward; nothing while the ads are not initialised.
  virtual void PlayVideoForItem(Economy::Items::PurchasableItem* item, AdPlacementSettings::Location location);
};
