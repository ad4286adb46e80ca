/*
 * Signs the player in to the platform's game services and sends achievements, scores and screen
 * requests there. A sign-in runs through callbacks: Authenticate, ProcessAuthentication, then
 * ProcessLoadedAchievements, which serves a request that was waiting for it. The loggedIn flag
 * gates the calls. Without a sign-in, a screen request sets a pending flag and starts one, while
 * unlocks, progress and scores are dropped.
 */
#include "services/custom_apple_game_center_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "services/game_services_controller.h"

using engine::Debug;
using engine::Social;

namespace {
constexpr const char* kAppleLinePrefix = "GAME CENTER - APPLE CONTROLLER - ";
void AppleLine(const std::string& text) { Debug::Log(kAppleLinePrefix + text); }
}  // namespace

namespace GameServices {

void CustomAppleGameCenterController::Awake() { instance = this; }

void CustomAppleGameCenterController::OnDestroy() {
  // A newer component may already have taken the static reference; that one must stay.
  if (instance == this) instance.reset();
}

void CustomAppleGameCenterController::Authenticate() {
  // The answer may come after this component is destroyed, so the callback holds a Ref and tests
  // it instead of using a bare this.
  engine::Ref<CustomAppleGameCenterController> self(this);
  Social::platform().Authenticate([self](bool success) {
    if (CustomAppleGameCenterController* c = self.get()) c->ProcessAuthentication(success);
  });
}

void CustomAppleGameCenterController::Initialize() {
  AppleLine("INITIALIZE");
  if (engine::Preferences::HasKey(kLogInCalledKey)) return;
  AppleLine("NOT LOGGED IN - AUTHENTICATE");
  // Stored before the attempt, so a failed sign-in also counts and is not repeated at the next
  // start. Only the key's presence is tested, not its value.
  engine::Preferences::SetString(kLogInCalledKey, "sss");
  Authenticate();
}

void CustomAppleGameCenterController::ProcessAuthentication(bool success) {
  AppleLine("PROCESS AUTHENTICATION");
  // Cleared first, so a failed repeat sign-in also ends an earlier signed-in state. The pending
  // flags are left as they are on failure.
  loggedIn = false;
  if (!success) {
    AppleLine("PROCESS AUTHENTICATION - FAILED");
    Debug::Log("Ach, Failed to authenticate");
    return;
  }
  AppleLine("PROCESS AUTHENTICATION - SUCCESS");
  // Must be set before the hub is told: calls that the hub makes back into this component would
  // otherwise be dropped as not signed in.
  loggedIn = true;
  if (GameServicesController* hub = GameServicesController::instance.get()) hub->LoggedIn();
  Debug::Log("Ach, Authenticated, checking achievements");
  engine::Ref<CustomAppleGameCenterController> self(this);
  Social::platform().LoadAchievements([self](std::vector<engine::AchievementInfo> list) {
    if (CustomAppleGameCenterController* c = self.get()) c->ProcessLoadedAchievements(list);
  });
}

void CustomAppleGameCenterController::ProcessLoadedAchievements(const std::vector<engine::AchievementInfo>& list) {
  AppleLine("PROCESS LOADED ACHIEVEMENTS");
  // An empty list returns before the pending flags are looked at, so they stay set.
  if (list.empty()) {
    AppleLine("PROCESS LOADED ACHIEVEMENTS - NO ACHIEVEMENTS FOUND");
    Debug::Log("Ach, Error: no achievements found");
    return;
  }
  AppleLine("PROCESS LOADED ACHIEVEMENTS - GOT ACHIEVEMENTS");
  Debug::Log("Ach, Got " + std::to_string(list.size()) + " achievements");
  // One pending request is served per loaded list, in the order unlock, achievements, leaderboard.
  // With both screens pending, the achievements open now and the leaderboard flag waits for the
  // next list. Each flag is cleared before its call, because the show methods may set it again.
  if (logAchAfterLoggedIn) {
    logAchAfterLoggedIn = false;
    AppleLine("PROCESS LOADED ACHIEVEMENTS - UnlockAch");
    UnlockAch(currentAchIDs);
  } else if (showAchAfterLoggedIn) {
    showAchAfterLoggedIn = false;
    AppleLine("PROCESS LOADED ACHIEVEMENTS - ShowAch");
    ShowAchievements();
  } else if (showLeaderAfterLoggedIn) {
    showLeaderAfterLoggedIn = false;
    AppleLine("PROCESS LOADED ACHIEVEMENTS - ShowLeaderboard");
    ShowLeaderboard();
  }
}

void CustomAppleGameCenterController::ShowAchievements() {
  AppleLine("SHOW ACHIEVEMENTS");
  if (loggedIn) {
    AppleLine("LOGGED IN - SHOW ACHIEVEMENTS UI");
    Social::platform().ShowAchievementsUI();
    return;
  }
  AppleLine("NOT LOGGED IN - SHOW ACHIEVEMENTS UI AFTER LOGIN");
  // Set before signing in, so the request is already noted if the answer arrives within the call.
  // This path ignores the stored key, so the player can retry after the one automatic attempt.
  showAchAfterLoggedIn = true;
  Authenticate();
  Debug::Log("Ach, ShowAchievements error, not logged in");
}

void CustomAppleGameCenterController::ShowLeaderboard() {
  AppleLine("SHOW LEADERBOARD");
  if (loggedIn) {
    AppleLine("SHOW LEADERBOARD LOGGED IN");
    Social::platform().ShowLeaderboardUI();
    return;
  }
  AppleLine("SHOW LEADERBOARD NOT LOGGED IN -> LOGIN");
  showLeaderAfterLoggedIn = true;
  Authenticate();
}

void CustomAppleGameCenterController::ReportProgress(const std::string& achId, double progress) {
  // The callback captures nothing, so it does not depend on this component still existing.
  Social::platform().ReportProgress(achId, progress, [](bool ok) {
    Debug::Log(ok ? "Ach, Successfully reported achievement progress" : "Ach, Failed to report achievement");
  });
}

void CustomAppleGameCenterController::UnlockAch(std::string achId) {
  AppleLine("UNLOCK ACH : " + achId);
  if (!loggedIn) {
    AppleLine("UNLOCK ACH : " + achId + " NOT LOGGED IN");
    return;
  }
  // Progress is a percentage; 100 completes the achievement.
  ReportProgress(achId, 100);
}

void CustomAppleGameCenterController::SetAchievementProgress(std::string achId, double progress) {
  AppleLine("SET ACHIEVEMENTS PROGRESS achId : " + achId + " progress : " + std::to_string(progress));
  // Brings the value into the percentage range: 130 becomes 100 and -5 becomes 0. The line logged
  // above still shows the value as it was passed in.
  progress = std::clamp(progress, 0.0, 100.0);
  if (!loggedIn) {
    AppleLine("SET ACHIEVEMENTS PROGRESS NOT LOGGED IN");
    return;
  }
  ReportProgress(achId, progress);
}

void CustomAppleGameCenterController::PublishScoreToLeaderboard(int64_t score) {
  AppleLine("PUBLISH SCORE TO LEADERBOARD");
  // A score is not kept for later: the caller has to publish it again after a sign-in.
  if (!loggedIn) {
    AppleLine("PUBLISH SCORE TO LEADERBOARD NOT LOGGED IN - NOTHING");
    return;
  }
  Social::platform().ReportScore(score, leaderboardId, [](bool ok) {
    AppleLine(ok ? "PUBLISH SCORE TO LEADERBOARD - SUCCESS - Leaderboard, Successfully reported score"
            : "PUBLISH SCORE TO LEADERBOARD - FAIL -  Leaderboard, Failed to report score");
  });
}

}  // namespace GameServices

ENGINE_REGISTER_TYPE(GameServices::CustomAppleGameCenterController) {
  using C = GameServices::CustomAppleGameCenterController;
  t.Field("leaderboardId", &C::leaderboardId);
  t.Method("Initialize", &C::Initialize);
  t.Method("UnlockAch", &C::UnlockAch);
  t.Method("ShowAchievements", &C::ShowAchievements);
  t.Method("ShowLeaderboard", &C::ShowLeaderboard);
}
