/*
 * Gives reward bundles their JSON form, checks them when they are enabled and registers them with
 * the engine. OnEnable runs Check, which tests the weight and then passes the list to
 * RewardsAccepted; the result stays in refused_. RewardsAccepted is static, so a list can be
 * checked without a bundle.
 */
#include "economy/rewardable_item.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/json_records.h"

namespace Economy::Rewards {

std::string RewardableItem::GetJson() const { return engine::JsonRecords::ToJson(*this); }

void RewardableItem::LoadFromJson(const std::string& json) {
  engine::Debug::Log("Loading to :" + remoteConfigId + " \n" + json);
  engine::JsonRecords::FromJsonOverwrite(json, *this);
}

// Stops at the first bad entry and names it by its index from 0: {Hints, 4} followed by {Coins,
// -500} gives "reward 1 has the negative amount -500". An empty list and zero amounts pass. why is
// written only on failure and must not be null.
bool RewardableItem::RewardsAccepted(const std::vector<OneReward>& rewards, std::string* why) {
  for (size_t i = 0; i < rewards.size(); ++i) {
    const OneReward& r = rewards[i];
    if (!engine::EnumOf<OneReward::ItemType>()->NameOf(int64_t(r.itemType))) {
      *why = "reward " + std::to_string(i) + " is of the unknown kind " + std::to_string(int(r.itemType));
      return false;
    }
    if (r.amount < 0) {
      *why = "reward " + std::to_string(i) + " has the negative amount " + std::to_string(r.amount);
      return false;
    }
  }
  return true;
}

bool RewardableItem::Check(std::string* why) const {
  // The isfinite test is needed for NaN, which compares false with < 0 and would otherwise pass.
  if (!std::isfinite(probability) || probability < 0) {
    *why = "the weight " + std::to_string(probability) + " is negative or not finite";
    return false;
  }
  return RewardsAccepted(rewards, why);
}

void RewardableItem::OnEnable() {
  std::string why;
  refused_ = !Check(&why);
  if (refused_)
    engine::Debug::LogError("RewardableItem " + name() + (address().empty() ? "" : " (" + address() + ")") + ": " + why +
                            "; the bundle is refused");
}

}  // namespace Economy::Rewards

using Economy::Rewards::RewardableItem;

// RewardsAccepted looks kinds up here, so a new kind must be added to this list too or its rewards
// are refused.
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
