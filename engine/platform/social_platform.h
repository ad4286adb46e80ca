#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

struct AchievementInfo {
  std::string id;
  double percentCompleted = 0;
  bool completed = false;
};

// The platform's game services. Answers arrive through the callbacks, never inside the call.
class SocialPlatform {
 public:
  virtual ~SocialPlatform() = default;
  virtual bool authenticated() const = 0;
  virtual void Authenticate(std::function<void(bool)> done) = 0;
  virtual void LoadAchievements(std::function<void(std::vector<AchievementInfo>)> done) = 0;
  virtual void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) = 0;
  virtual void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) = 0;
  virtual void ShowAchievementsUI() = 0;
  virtual void ShowLeaderboardUI() = 0;
};

// A platform whose answers are set by hand: the desktop (never signed in) and tests (any
// sign-in answer, achievements to load, report answers). It records what was reported.
class ScriptedSocialPlatform : public SocialPlatform {
 public:
  struct Report {
    std::string id;  // achievement or leaderboard
    double value = 0;
  };

  bool signInAnswer = false;
  bool reportAnswer = true;
  std::vector<AchievementInfo> achievements;

  std::vector<Report> progressReports, scoreReports;
  int achievementsShown = 0, leaderboardsShown = 0;

  bool authenticated() const override { return signedIn_; }
  void Authenticate(std::function<void(bool)> done) override;
  void LoadAchievements(std::function<void(std::vector<AchievementInfo>)> done) override;
  void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) override;
  void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
  void ShowAchievementsUI() override { ++achievementsShown; }
  void ShowLeaderboardUI() override { ++leaderboardsShown; }

 private:
  bool signedIn_ = false;
};

// The game's entry to the game services of the current engine. Callbacks run at the next
// frame's input poll; an error inside one is logged.
class Social : public System {
 public:
  static Social& get();
  static SocialPlatform& platform();
  static void SetPlatform(std::unique_ptr<SocialPlatform> p);
  // Queues an answer for the next poll (platforms use it).
  static void Later(std::function<void()> f);

  void OnPoll() override;

 private:
  std::unique_ptr<SocialPlatform> platform_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace engine
