#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// The ad placements and the start-up of the outside services.
class AdsManager : public engine::Component {
  ENGINE_TYPE(AdsManager, engine::Component)

 public:
  static inline engine::Ref<AdsManager> instance;

  void Awake() override;
  void OnDestroy() override;

  // Starts the outside-services start-up (at most once per launch).
  virtual void InitializeAll();
};
