#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// Play periods and play time.
class UserEarningsController : public engine::Component {
  ENGINE_TYPE(UserEarningsController, engine::Component)

 public:
  static inline engine::Ref<UserEarningsController> instance;

  void Awake() override;
  void OnDestroy() override;

  // The stored count of play periods ("SessionsCount", 1 when absent).
  int GetSessionsCount() const;
};
