/*
 * Turns the asset into JSON and back through the engine's record functions; loading overwrites
 * this same object instead of creating another.
 */
#include "economy/coins_shop_order.h"

#include "engine/core/registration.h"
#include "engine/data/json_records.h"

std::string CoinsShopOrder::GetJson() const { return engine::JsonRecords::ToJson(*this); }

void CoinsShopOrder::LoadFromJson(const std::string& json) { engine::JsonRecords::FromJsonOverwrite(json, *this); }

ENGINE_REGISTER_TYPE(CoinsShopOrder) {
  t.Method("GetJson", &CoinsShopOrder::GetJson);
  t.Method("LoadFromJson", &CoinsShopOrder::LoadFromJson);
}
