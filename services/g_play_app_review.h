#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

// Opens the game's own page in the store app, so that the player can rate it.
class GPlayAppReview : public engine::Component {
  ENGINE_TYPE(GPlayAppReview, engine::Component)

 public:
  static constexpr const char* kStoreApp = "com.android.vending";

  static inline engine::Ref<GPlayAppReview> instance;

  float rateTime = 0;
  bool isFromSettings = false;
  // The store's web host and the game's package id (configuration).
  std::string storeHost = "https://play.google.com";
  std::string packageName;

  void Awake() override;
  void OnDestroy() override;

  void RateFunct();
  engine::Routine CallAppRateCor();
};
