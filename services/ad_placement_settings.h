#pragma once

#include <cstdint>

#include "engine/core/asset.h"
#include "engine/core/registry.h"

// An ad placement: where in the game an ad may be shown.
class AdPlacementSettings : public engine::Asset {
  ENGINE_TYPE(AdPlacementSettings, engine::Asset)

 public:
  // Stored in authored data by number: never reorder.
  enum class Location : int32_t {
    Start = 0,
    LevelComplete = 1,
    LevelEnd = 2,
    GameScreen = 3,
    MainMenu = 4,
    Resume = 5,
    SpinAgain = 6,
    ShopItemCoins = 7,
    ShopItemHints = 8,
    GamePlayScreenSkipMini = 9,
    ShopItemSkips = 10,
    RemoveAdsForXHours = 11,
    NonWatchers = 12,
    BckupRVOffer = 13,
  };

  Location location = Location::Start;
};
