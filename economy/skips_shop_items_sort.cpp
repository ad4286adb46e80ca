/*
 * Delays the sorting of the skip shop's cards by a frame, then hands the card parent's transform
 * and the shared trueItemsOrder to economy_ui. The list is read when the sort runs, so an order
 * set during the waiting frame still counts.
 */
#include "economy/skips_shop_items_sort.h"

#include "economy/skips_shop_card.h"
#include "economy/economy_ui.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"

// The string must match the name the routine is registered under below.
void SkipsShopItemsSort::SetChildIndexAfter1Frame() { StartRoutine("SetChildrenAfter1Frame"); }

engine::Routine SkipsShopItemsSort::SetChildrenAfter1Frame() {
  co_await engine::WaitForFrame{};
  SetChildIndex();
}

void SkipsShopItemsSort::SetChildIndex() { economy_ui::SortCards<SkipsShopCard>(transform(), trueItemsOrder, false); }

void SkipsShopItemsSort::SetupDividers(engine::Transform* card, bool last) {
  economy_ui::SetupDividers<SkipsShopCard>(card, last);
}

std::string SkipsShopItemsSort::GetCurrentOrderJson() {
  return economy_ui::OrderJson<SkipsShopOrderClass>(trueItemsOrder);
}

// The list is static, so a new order reaches every instance at its next sort; no cards are moved
// here.
void SkipsShopItemsSort::SetOrderJson(std::string JSONorder) {
  economy_ui::SetOrder<SkipsShopOrderClass>(trueItemsOrder, JSONorder);
}

ENGINE_REGISTER_TYPE(SkipsShopItemsSort::SkipsShopOrderClass) {
  t.Field("Order", &SkipsShopItemsSort::SkipsShopOrderClass::Order);
}

ENGINE_REGISTER_TYPE(SkipsShopItemsSort) {
  t.Method("SetChildIndexAfter1Frame", &SkipsShopItemsSort::SetChildIndexAfter1Frame);
  t.Method("SetChildrenAfter1Frame", &SkipsShopItemsSort::SetChildrenAfter1Frame);
  t.Method("SetChildIndex", &SkipsShopItemsSort::SetChildIndex);
}
