#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

// Puts the skip shop's cards (the children of its object) into the configured order one frame
// after it is enabled, and sets their dividers.
class SkipsShopItemsSort : public engine::Component {
  ENGINE_TYPE(SkipsShopItemsSort, engine::Component)

 public:
  // The order JSON: {"Order":[ids]}.
  struct SkipsShopOrderClass {
    ENGINE_RECORD(SkipsShopOrderClass)
    std::vector<std::string> Order;
  };

  // Item ids, first first; shared by every SkipsShopItemsSort for the whole run.
  static inline std::vector<std::string> trueItemsOrder = {
      "starter_pack", "special_offer", "skip_pack_video", "skip_pack_3", "skip_pack_2", "skip_pack_1", "skip_pack_0"};

  void OnEnable() override { SetChildIndexAfter1Frame(); }

  void SetChildIndexAfter1Frame();
  engine::Routine SetChildrenAfter1Frame();
  // Listed cards first, in the order of the list; unlisted cards keep their places behind them.
  void SetChildIndex();
  void SetupDividers(engine::Transform* card, bool last);

  static std::string GetCurrentOrderJson();
  // A text that is no order JSON leaves the order empty.
  static void SetOrderJson(std::string JSONorder);
};
