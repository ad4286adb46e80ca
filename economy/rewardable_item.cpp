#include "economy/rewardable_item.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/json_records.h"

namespace Economy::Rewards {

std::string RewardableItem::GetJson() const { return engine::JsonRecords::ToJson(*this); }

void RewardableItem::LoadFromJson(const std::string& json) {
  engine::Debug::Log("Loading to :" + remoteConfigId + " \n" + json);
  engine::JsonRecords::FromJsonOverwrite(json, *this);
}

}  // namespace Economy::Rewards

using Economy::Rewards::RewardableItem;

ENGINE_REGISTER_ENUM(RewardableItem::OneReward::ItemType, {"Coins", RewardableItem::OneReward::ItemType::Coins},
                     {"Hints", RewardableItem::OneReward::ItemType::Hints},
                     {"Skips", RewardableItem::OneReward::ItemType::Skips})

ENGINE_REGISTER_TYPE(Economy::Rewards::RewardableItem::OneReward) {
  t.Field("itemType", &RewardableItem::OneReward::itemType);
  t.Field("amount", &RewardableItem::OneReward::amount);
  t.Field("probability", &RewardableItem::OneReward::probability);
}

ENGINE_REGISTER_TYPE(Economy::Rewards::RewardableItem) {
  t.Field("remoteConfigId", &RewardableItem::remoteConfigId);
  t.Field("probability", &RewardableItem::probability);
  t.Field("rewards", &RewardableItem::rewards);
  t.Method("GetJson", &RewardableItem::GetJson);
  t.Method("LoadFromJson", &RewardableItem::LoadFromJson);
}
