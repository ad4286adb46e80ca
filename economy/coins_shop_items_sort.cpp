/*
 * Orders the coin shop's cards by the shared id list `trueItemsOrder`. Enabling starts a routine
 * that waits one frame and then sorts; disabling stops it, so a shop closed within that frame is
 * not sorted. The list can be read and replaced as JSON, but replacing it moves no card until
 * SetChildIndex runs again.
 */
#include "economy/coins_shop_items_sort.h"

#include "economy/coins_shop_card.h"
#include "economy/economy_ui.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"

// Started by name, so the string must match the method registered below and the one OnDisable
// stops.
void CoinsShopItemsSort::SetChildIndexAfter1Frame() { StartRoutine("SetChildrenAfter1Frame"); }

void CoinsShopItemsSort::OnDisable() { StopRoutine("SetChildrenAfter1Frame"); }

engine::Routine CoinsShopItemsSort::SetChildrenAfter1Frame() {
  co_await engine::WaitForFrame{};
  SetChildIndex();
}

void CoinsShopItemsSort::SetChildIndex() { economy_ui::SortCards<CoinsShopCard>(transform(), trueItemsOrder, false); }

void CoinsShopItemsSort::SetupDividers(engine::Transform* card, bool last) {
  economy_ui::SetupDividers<CoinsShopCard>(card, last);
}

std::string CoinsShopItemsSort::GetCurrentOrderJson() {
  std::string json = economy_ui::OrderJson<ShopItemsOrderClass>(trueItemsOrder);
  engine::Debug::Log("COINS SHOP ITEMS SORT CURRENT JSON : " + json);
  return json;
}

void CoinsShopItemsSort::SetOrderJson(std::string JSONorder) {
  economy_ui::SetOrder<ShopItemsOrderClass>(trueItemsOrder, JSONorder);
}

ENGINE_REGISTER_TYPE(CoinsShopItemsSort::ShopItemsOrderClass) {
  t.Field("Order", &CoinsShopItemsSort::ShopItemsOrderClass::Order);
}

ENGINE_REGISTER_TYPE(CoinsShopItemsSort) {
  t.Method("SetChildIndexAfter1Frame", &CoinsShopItemsSort::SetChildIndexAfter1Frame);
  t.Method("SetChildrenAfter1Frame", &CoinsShopItemsSort::SetChildrenAfter1Frame);
  t.Method("SetChildIndex", &CoinsShopItemsSort::SetChildIndex);
}
