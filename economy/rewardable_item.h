#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/registry.h"

namespace Economy::Rewards {

// A reward bundle: the entries a level, the spin wheel, a notification or an ad reward grants
// together.
class RewardableItem : public engine::Asset {
  ENGINE_TYPE(RewardableItem, engine::Asset)

 public:
  struct OneReward {
    ENGINE_RECORD(OneReward)

    // A kind of its own, not the shop item's.
    enum class ItemType : int32_t {
      Coins = 0,
      Hints = 1,
      Skips = 2,
    };

    ItemType itemType = ItemType::Coins;
    int32_t amount = 0;
    float probability = 0;
  };

  std::string remoteConfigId;
  // The bundle's weight in the spin wheel's draw.
  float probability = 0;
  std::vector<OneReward> rewards;

  // The bundle's JSON: every field by name, in declaration order.
  std::string GetJson() const;
  // Overwrites the fields the JSON names; a text that is not a bundle JSON changes nothing.
  void LoadFromJson(const std::string& json);

  // Loaded content is checked: a bundle with a reward of an unknown kind or a negative amount,
  // or a weight that is negative or not finite, is refused (logged) and grants nothing.
  void OnEnable() override;
  bool Refused() const { return refused_; }
  // Whether the bundle can be granted; `why` says what is wrong.
  bool Check(std::string* why) const;
  // The same for a list of rewards (of a bundle or an offer).
  static bool RewardsAccepted(const std::vector<OneReward>& rewards, std::string* why);

 private:
  bool refused_ = false;
};

}  // namespace Economy::Rewards
