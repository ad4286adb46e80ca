#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/platform/date_time.h"

class AdUnitId;

// Where in the game an ad may show, which units serve it (one, or a regular and a native unit for
// interstitials and banners) and how often: display limits over the times its ads closed, kept
// in the preferences across runs, and over the levels finished since its last ad.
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

  struct AdLimit {
    ENGINE_RECORD(AdLimit)
    // Stored in authored data by number: never reorder.
    enum class LimitType : int32_t { MaxNumberInTimeFrame = 0, MaxNumberInLevelFrame = 1 };
    LimitType limitType = LimitType::MaxNumberInTimeFrame;
    // At most this many ads ...
    int32_t numOfImpressions = 0;
    // ... within this many seconds.
    int32_t timeLimit = 0;
    // At least this many finished levels between two ads.
    int32_t levelNumberLimit = 0;
  };

  // The stored shown times keep at most this many entries of earlier runs.
  static constexpr size_t kStoredTimesKept = 11;

  // Used in log lines.
  std::string remoteConfigId;
  // The shown times are stored under this + "_times".
  std::string uniqueId;
  bool isEnabled = true;
  std::vector<engine::Ref<AdUnitId>> adUnitIds;
  // With two units: the native one is tried first.
  bool nativeIsFirst = false;
  Location location = Location::Start;
  std::vector<AdLimit> limitConditions;
  // Every limit must allow (else one allowing limit is enough).
  bool allLimitsMustBeOk = true;
  // When its ads closed, oldest first; absent stands for no list at all.
  std::optional<std::vector<engine::DateTime>> timesWhenShown = std::vector<engine::DateTime>{};
  // Run time only: levels finished since the placement's last ad.
  int32_t numOfLevelsShown = 0;

  // Loaded: the stored shown times.
  void OnEnable() override { LoadTimes(); }

  std::string TimesKey() const { return uniqueId + "_times"; }
  // The newest stored entries (at most 11), when the key holds a readable list; otherwise the
  // list stays as it is. Unreadable entries are passed over, with one log line naming the key.
  void LoadTimes();
  void SaveTimes();
  // An ad of this placement closed now.
  void DidShowAd();
  bool CanShowAd();
  bool CheckLimit(const AdLimit& limit);
  void LevelDone() { ++numOfLevelsShown; }

  // True when there are units and every one is of the kind.
  bool IsInterstitial() const;
  bool IsBanner() const;
  bool IsRewarded() const;
  bool IsRewardedInterstitial() const;
  bool IsAppOpen() const;

  bool TryAndShowInterstitial();
  void TryAndShowBanner();
  void HideBanner();
  bool TryAndShowRewarded();
  bool TryAndShowRewardedInterstitial();
  void TryAndShowAppOpen();
  // Now, or when the first time-frame limit would allow the next ad.
  engine::DateTime GetNextAvailableTime() const;

  // Remote-configuration hooks.
  std::string GetJson() const;
  void LoadFromJson(const std::string& json);

 private:
  // The two-unit order of interstitials and banners: the unit shown, or null.
  AdUnitId* ShowFirstReadyOfPair(const char* kind);
};
