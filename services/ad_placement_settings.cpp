#include "services/ad_placement_settings.h"

#include "engine/core/registration.h"

using Location = AdPlacementSettings::Location;

ENGINE_REGISTER_ENUM(AdPlacementSettings::Location, {"Start", Location::Start},
                     {"LevelComplete", Location::LevelComplete}, {"LevelEnd", Location::LevelEnd},
                     {"GameScreen", Location::GameScreen}, {"MainMenu", Location::MainMenu},
                     {"Resume", Location::Resume}, {"SpinAgain", Location::SpinAgain},
                     {"ShopItemCoins", Location::ShopItemCoins}, {"ShopItemHints", Location::ShopItemHints},
                     {"GamePlayScreenSkipMini", Location::GamePlayScreenSkipMini},
                     {"ShopItemSkips", Location::ShopItemSkips},
                     {"RemoveAdsForXHours", Location::RemoveAdsForXHours},
                     {"NonWatchers", Location::NonWatchers}, {"BckupRVOffer", Location::BckupRVOffer})

ENGINE_REGISTER_TYPE(AdPlacementSettings) { t.Field("location", &AdPlacementSettings::location); }
