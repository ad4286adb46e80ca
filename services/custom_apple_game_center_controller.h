#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/platform/social_platform.h"

namespace GameServices {

// Signs the player in to the platform's game services (once per installation by itself, again
// from a screen request), opens their screens and reports to them. A successful sign-in starts
// the hub's replay.
class CustomAppleGameCenterController : public engine::Component {
  ENGINE_TYPE(CustomAppleGameCenterController, engine::Component)

 public:
  static constexpr const char* kLogInCalledKey = "SocialLogInCalled";

  static inline engine::Ref<CustomAppleGameCenterController> instance;

  bool loggedIn = false;
  bool logAchAfterLoggedIn = false;
  std::string currentAchIDs;
  bool showAchAfterLoggedIn = false;
  // The store account's leaderboard (configuration).
  std::string leaderboardId;
  bool showLeaderAfterLoggedIn = false;

  void Awake() override;
  void OnDestroy() override;

  void Initialize();
  void UnlockAch(std::string achId);
  void ShowAchievements();
  void ShowLeaderboard();
  void SetAchievementProgress(std::string achId, double progress);
  void PublishScoreToLeaderboard(int64_t score);

 private:
  void Authenticate();
  void ProcessAuthentication(bool success);
  void ProcessLoadedAchievements(const std::vector<engine::AchievementInfo>& list);
  void ReportProgress(const std::string& achId, double progress);
};

}  // namespace GameServices
