#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Lowers an element of the wheel dialog by 150 on screens of aspect 1.5 or less.
class SpinTheWheelBckiPadFix : public engine::Component {
  ENGINE_TYPE(SpinTheWheelBckiPadFix, engine::Component)

 public:
  void OnEnable() override;
};
