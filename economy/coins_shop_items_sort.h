#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

// Puts the coin shop's cards (the children of its object) into the configured order one frame
// after it is enabled, and sets their dividers.
class CoinsShopItemsSort : public engine::Component {
  ENGINE_TYPE(CoinsShopItemsSort, engine::Component)

 public:
  // The order JSON: {"Order":[ids]}.
  struct ShopItemsOrderClass {
    ENGINE_RECORD(ShopItemsOrderClass)
    std::vector<std::string> Order;
  };

  // Item ids, first first; shared by every CoinsShopItemsSort for the whole run.
  static inline std::vector<std::string> trueItemsOrder = {"money_pack_video", "special_offer_3900_coins",
                                                           "money_pack_5",     "money_pack_4",
                                                           "money_pack_3",     "money_pack_2",
                                                           "money_pack_1",     "money_pack_0"};

  void OnEnable() override { SetChildIndexAfter1Frame(); }
  void OnDisable() override;

  void SetChildIndexAfter1Frame();
  engine::Routine SetChildrenAfter1Frame();
  // Listed cards first, in the order of the list; unlisted cards keep their places behind them.
  void SetChildIndex();
  void SetupDividers(engine::Transform* card, bool last);

  static std::string GetCurrentOrderJson();
  // A text that is no order JSON leaves the order empty.
  static void SetOrderJson(std::string JSONorder);
};
