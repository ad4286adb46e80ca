#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace GameServices {

// The other platform's wrapper: never signed in; an unlock is reported without waiting for the
// answer.
class CustomGoogleGameCenterController : public engine::Component {
  ENGINE_TYPE(CustomGoogleGameCenterController, engine::Component)

 public:
  static inline engine::Ref<CustomGoogleGameCenterController> instance;

  bool isLoggedIn = false;
  bool currentlyLoggingIn = false;
  // The store account's leaderboard (configuration).
  std::string gpgLeaderboardId;

  void Awake() override;
  void OnDestroy() override;

  bool IsUserLoggedIn() const { return false; }
  void UnlockAchievement(std::string achId);
  void IncrementAchievement(std::string /*achId*/, int /*steps*/) {}
};

}  // namespace GameServices
