/*
 * Arranges the hint cards under this object by a list of item ids that can be exchanged as JSON.
 * The list is static, so a new order applies to later sorts by whichever component runs them.
 */
#include "economy/hints_shop_items_sort.h"

#include "economy/hints_shop_card.h"
#include "economy/economy_ui.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"

// The routine is started by name, so this string must match the method registered below.
void HintsShopItemsSort::SetChildIndexAfter1Frame() { StartRoutine("SetChildrenAfter1Frame"); }

engine::Routine HintsShopItemsSort::SetChildrenAfter1Frame() {
  co_await engine::WaitForFrame{};
  SetChildIndex();
}

// Passing true leaves inactive cards where they are.
void HintsShopItemsSort::SetChildIndex() { economy_ui::SortCards<HintsShopCard>(transform(), trueItemsOrder, true); }

void HintsShopItemsSort::SetupDividers(engine::Transform* card, bool last) {
  economy_ui::SetupDividers<HintsShopCard>(card, last);
}

std::string HintsShopItemsSort::GetCurrentOrderJson() {
  return economy_ui::OrderJson<HintsShopOrderClass>(trueItemsOrder);
}

// Cards don't move until SetChildIndex runs; after unreadable text the list is empty and that sort
// moves nothing.
void HintsShopItemsSort::SetOrderJson(std::string JSONorder) {
  economy_ui::SetOrder<HintsShopOrderClass>(trueItemsOrder, JSONorder);
}

ENGINE_REGISTER_TYPE(HintsShopItemsSort::HintsShopOrderClass) {
  t.Field("Order", &HintsShopItemsSort::HintsShopOrderClass::Order);
}

ENGINE_REGISTER_TYPE(HintsShopItemsSort) {
  t.Method("SetChildIndexAfter1Frame", &HintsShopItemsSort::SetChildIndexAfter1Frame);
  t.Method("SetChildrenAfter1Frame", &HintsShopItemsSort::SetChildrenAfter1Frame);
  t.Method("SetChildIndex", &HintsShopItemsSort::SetChildIndex);
}
