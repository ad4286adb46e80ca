#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// The in-scene ad boards.
class InGameAdsManager : public engine::Component {
  ENGINE_TYPE(InGameAdsManager, engine::Component)

 public:
  static inline engine::Ref<InGameAdsManager> instance;

  void Awake() override;
  void OnDestroy() override;

  // Whether in-scene ad boards may show.
  virtual void EnableInGameAds(bool enable);
};
