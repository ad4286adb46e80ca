#pragma once

#include <cstdint>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/platform/date_time.h"

// The banner-off window that a watched video buys: whether the offer may show, the offer dialog,
// and the window's start and end in Unix seconds, stored as 64-bit integers.
class RemoveBannerForXController : public engine::Component {
  ENGINE_TYPE(RemoveBannerForXController, engine::Component)

 public:
  static constexpr const char* kTimeStartKey = "disableBannerTimeStart";
  static constexpr const char* kTimeEndKey = "disableBannerTimeEnd";
  // The offer dialog's id.
  static constexpr int32_t kOfferDialog = 36;

  static inline engine::Ref<RemoveBannerForXController> instance;

  // The economy's remove-ads-for-hours item (its hours, whether it is offered).
  engine::Ref<engine::Asset> removeAdsForXItem;
  // Unix seconds of the last window start.
  int64_t timeStart = 0;
  engine::DateTime epochStart;
  // Not read.
  int64_t timeEnd = 0;
  int64_t timeLeft = 0;

  RemoveBannerForXController();
  void OnDestroy() override;

  // No window runs, the item is offered and a video for it is ready.
  bool ShouldShowOffer();
  // No banner-off window runs (logged, then evaluated a second time for the answer).
  bool IsRemoveBannerTimeLimitOver();
  // The stored end lies before the current Unix second.
  bool isTimeLimitOver();
  // The stored end, 0 when none is stored.
  int64_t GetEndTime() const;
  bool IsOfferEnabled();
  bool IsVideoAvailable();
  void RemoveBanner();
  // Stores the window: from now (Unix seconds, UTC) for the item's hours. Without an item nothing.
  void StartTimeLimit();
  void ActivateRemoveBannerForXOffer();
};
