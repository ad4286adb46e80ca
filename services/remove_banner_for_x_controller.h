#pragma once

#include <cstdint>

#include "economy/remove_ads_for_x_item.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// The banner-off window that the remove-banner offer buys.
class RemoveBannerForXController : public engine::Component {
  ENGINE_TYPE(RemoveBannerForXController, engine::Component)

 public:
  static constexpr const char* kTimeStartKey = "disableBannerTimeStart";
  static constexpr const char* kTimeEndKey = "disableBannerTimeEnd";

  static inline engine::Ref<RemoveBannerForXController> instance;

  engine::Ref<Economy::Items::RemoveAdsForXItem> removeAdsForXItem;
  // Unix seconds of the last window start.
  int64_t timeStart = 0;

  RemoveBannerForXController();
  void OnDestroy() override;

  void RemoveBanner();
  // Stores the window: from now (Unix seconds, UTC) for the item's hours. Without an item nothing.
  void StartTimeLimit();
};
