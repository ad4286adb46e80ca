#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// The start-up of the outside services, once per launch: with no remote configuration it takes
// the local fallbacks in order: the play list from the saved level order, the wallet, the
// special offers.
class FirebaseCustomController : public engine::Component {
  ENGINE_TYPE(FirebaseCustomController, engine::Component)

 public:
  static constexpr const char* kLevelOrderFetchedKey = "LevelOrderFetched";

  static inline engine::Ref<FirebaseCustomController> instance;

  // The wallet's first values (the wallet's JSON form, may be partial); used only when no wallet
  // is stored yet. Empty: the authored wallet.
  std::string userInventoryDefaultsJson;
  // The start-up work has run.
  bool initialized = false;

  void Awake() override;
  // Runs the start-up through the ad manager (directly when there is none).
  void Start() override;
  void OnDestroy() override;

  // The start-up, unless it has run.
  void FirebaseInit();
  void InitializeFirebase() { FirebaseInit(); }
  // The start-up with the remote configuration absent.
  void RemoteConfigFetchFailed();
};
