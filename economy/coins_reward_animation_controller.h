#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// The coin-gain animation: "+" and the amount on the rich text of its first child, and the
// animator trigger "AddCoins".
class CoinsRewardAnimationController : public engine::Component {
  ENGINE_TYPE(CoinsRewardAnimationController, engine::Component)

 public:
  static inline engine::Ref<CoinsRewardAnimationController> instance;

  void Awake() override;
  void OnDestroy() override;

  void ShowAddedCoinsAnim(int coins_amount);
};
