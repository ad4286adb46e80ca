#pragma once

#include <cstdint>

#include "economy/purchasable_item.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rich_text.h"
#include "shell/scriptable_text.h"

// A card of the skip shop: one item with its title, amount and price in coins (or its video parts).
class SkipsShopCard : public engine::Component {
  ENGINE_TYPE(SkipsShopCard, engine::Component)

 public:
  enum class DividerType : int32_t { left = 0, right = 1 };

  engine::Ref<Economy::Items::PurchasableItem> purchasableItem;
  engine::Ref<ScriptableText> cardTitle;
  engine::Ref<engine::RichText> cardNameText;
  engine::Ref<engine::RichText> rewardText;
  engine::Ref<engine::RichText> priceText;
  engine::Ref<engine::SceneObject> videoParts;
  engine::Ref<engine::SceneObject> coinsParts;
  engine::Ref<engine::SceneObject> specialOfferParts;
  // Authored; not read.
  bool isBook = false;
  engine::Ref<engine::SceneObject> divider_l;
  engine::Ref<engine::SceneObject> divider_r;

  void OnEnable() override { SetCard(); }

  void SetCard();
  // Buys the item; a purchase for coins the wallet cannot pay leads to the coin shop.
  void CardClicked();
  void EnableDivider(DividerType type);
  void DisableDivider(DividerType type);
};
