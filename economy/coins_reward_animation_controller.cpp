/*
 * Plays the coin-gain animation on its own object and publishes itself through the static
 * `instance`, so that callers need no reference of their own.
 */
#include "economy/coins_reward_animation_controller.h"

#include <string>

#include "engine/core/registration.h"
#include "engine/render/animator.h"
#include "engine/ui/rich_text.h"

void CoinsRewardAnimationController::Awake() { instance = this; }

void CoinsRewardAnimationController::OnDestroy() {
  // A later Awake may already have put another controller there, so only the current holder clears
  // it.
  if (instance == this) instance.reset();
}

void CoinsRewardAnimationController::ShowAddedCoinsAnim(int coins_amount) {
  if (transform().childCount() > 0)
    if (auto* label = transform().GetChild(0)->gameObject().GetComponent<engine::RichTextBase>())
      label->SetText("+" + std::to_string(coins_amount));
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("AddCoins");
}

ENGINE_REGISTER_TYPE(CoinsRewardAnimationController) {
  t.Method("ShowAddedCoinsAnim", &CoinsRewardAnimationController::ShowAddedCoinsAnim);
}
