#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "services/ad_placement_settings.h"
#include "services/ad_unit_id.h"

namespace Firebase {

// The start-up of the outside services, once per launch. No remote configuration is part of the
// game, so it always takes the local fallbacks, in order: the play list from the saved level
// order, the wallet, the in-scene ad managers, the ads, the special offers. It also silences the
// informational log lines for the rest of the run in a release build.
class FirebaseCustomController : public engine::Component {
  ENGINE_TYPE(FirebaseCustomController, engine::Component)

 public:
  static constexpr const char* kLevelOrderFetchedKey = "LevelOrderFetched";

#ifdef ESCAPE_ROOM_RELEASE
  static constexpr bool kReleaseBuild = true;
#else
  static constexpr bool kReleaseBuild = false;
#endif
  // Whether waking silences the informational log lines (a release build's setting).
  static inline bool silenceInfoLinesAtWake = kReleaseBuild;

  static inline engine::Ref<FirebaseCustomController> instance;

  // Not read.
  std::string firebaseVersionName;
  bool remoteDataFetched = false;
  // The wallet's first values (the wallet's JSON form, may be partial); used only when no wallet
  // is stored yet. Empty: the authored wallet.
  std::string userInventoryDefaultsJson;
  // The assets a remote configuration would update (not read).
  std::vector<engine::Ref<engine::Asset>> purchasableItems;
  std::vector<engine::Ref<engine::Asset>> rewardableItems;
  std::vector<engine::Ref<AdUnitId>> adUnits;
  std::vector<engine::Ref<AdPlacementSettings>> adPlacementSettings;
  // The start-up work has run.
  bool initialized = false;
  // Hand-over flags of remote-configuration callbacks; nothing sets them.
  std::atomic<bool> initializeFirebaseRemoteConfig{false};
  std::atomic<bool> fetchDataAsync{false};
  std::atomic<bool> fetchRemoteConfigData{false};

  void Awake() override;
  // Runs the start-up through the ad facade (directly when there is none).
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The start-up, unless it has run.
  void FirebaseInit();
  void InitializeFirebase() { FirebaseInit(); }
  // The start-up with the remote configuration absent.
  void RemoteConfigFetchFailed();
  void InitializeFirebaseRemoteConfig() {}
  void FetchRemoteConfigData() {}
};

}  // namespace Firebase

// The start-up is used by this name across the game.
using Firebase::FirebaseCustomController;
