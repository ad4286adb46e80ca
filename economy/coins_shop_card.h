#pragma once

#include <cstdint>
#include <vector>

#include "economy/purchasable_item.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rich_text.h"
#include "shell/scriptable_text.h"

// A card of the coin shop: one item with its title, amount, price label and ribbon.
class CoinsShopCard : public engine::Component {
  ENGINE_TYPE(CoinsShopCard, engine::Component)

 public:
  enum class DividerType : int32_t { left = 0, right = 1 };

  engine::Ref<Economy::Items::PurchasableItem> purchasableItem;
  engine::Ref<ScriptableText> cardTitle;
  engine::Ref<engine::RichText> cardNameText;
  engine::Ref<engine::RichText> rewardText;
  engine::Ref<engine::RichText> priceText;
  // Shown for `mostPopular`, `bestValue` and `specialOffer` in this order, at most one.
  std::vector<engine::Ref<engine::SceneObject>> ribbons;
  engine::Ref<engine::SceneObject> videoParts;
  // The toast of an inactive video card.
  engine::Ref<ScriptableText> NoAvailableAdText;
  engine::Ref<engine::SceneObject> divider_l;
  engine::Ref<engine::SceneObject> divider_r;

  void OnEnable() override { SetCard(); }

  void SetCard();
  // Buys the item; the answer is not used.
  void CardClicked();
  // The video card's inactive button: a toast says no video is available.
  void InactiveCardClicked();
  void EnableDivider(DividerType type);
  void DisableDivider(DividerType type);
};
