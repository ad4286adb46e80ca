#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// The start-up of the outside services.
class FirebaseCustomController : public engine::Component {
  ENGINE_TYPE(FirebaseCustomController, engine::Component)

 public:
  static inline engine::Ref<FirebaseCustomController> instance;

  // The wallet's first values (the wallet's JSON form, may be partial); used only when no wallet
  // is stored yet. Empty: the authored wallet.
  std::string userInventoryDefaultsJson;

  void Awake() override;
  void OnDestroy() override;
};
