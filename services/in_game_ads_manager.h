#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "services/in_game_ads_settings.h"

// The manager of the ad boards built into rooms: it keeps the boards registered on the current
// level and refreshes them when the screens change or a level loads. No in-scene ad network is
// part of the game: a refresh hides every board's network objects.
class InGameAdsManager : public engine::Component {
  ENGINE_TYPE(InGameAdsManager, engine::Component)

 public:
  static inline engine::Ref<InGameAdsManager> instance;

  engine::Ref<Ads::InGameAdsSettings> inGameAdsSettings;
  bool sayoloInitialized = false;
  bool adInMoInitialized = false;
  // In-scene ads are allowed now.
  bool inGameAdsEnabled = false;
  engine::RoutineHandle pendingCheck;
  std::vector<engine::Ref<engine::SceneObject>> placements;
  // The in-scene network's account identifier (configuration; not read).
  std::string AppID;
  // The network's manager object (not used).
  engine::Ref<engine::SceneObject> networkManagerObject;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void InitAll() {}
  void InitSayollo() {}
  void InitAdInMo() {}
  void AdInMoDelegate(std::string /*message*/) { adInMoInitialized = true; }

  // Called with false at the start of every level load.
  virtual void EnableInGameAds(bool enable);
  // Allowed while the gameplay screen is the only one, the ad facade exists and no level loads.
  void InGameAdsCheckMethod();
  engine::Routine CheckInGameAdsCor(float delay);
  void CheckInGameAdsFromLoading() { RestartCheck(0.5f); }
  void RegisterPlacement(engine::SceneObject* placement);
  void ResetPlacements() { placements.clear(); }
  void RefreshPlacements();

  void ShowDialog(int32_t dialogId);
  void CloseDialog(int32_t dialogId);

 private:
  void RestartCheck(float delay);
  void StopCheck();
};
