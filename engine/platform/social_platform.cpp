/*
 * Game services calls go to a replaceable platform, and their results travel back through a queue
 * held by the engine's Social system. The scripted platform decides each result at the time of the
 * call, then queues a closure that delivers it when OnPoll runs. Sign-in takes effect only on that
 * delivery, so loads and reports made before it are treated as signed out.
 */
#include "engine/platform/social_platform.h"

#include <algorithm>

namespace engine {

Social& Social::get() { return Engine::get().GetSystem<Social>(); }

SocialPlatform& Social::platform() {
  Social& s = get();
  if (!s.platform_) s.platform_ = std::make_unique<ScriptedSocialPlatform>();
  return *s.platform_;
}

void Social::SetPlatform(std::unique_ptr<SocialPlatform> p) {
  Social& s = get();
  s.queue_.clear();  // answers of the old platform are dropped with it
  s.platform_ = std::move(p);
}

void Social::Later(std::function<void()> f) { get().queue_.push_back(std::move(f)); }

void Social::OnPoll() {
  // Swapping first means an answer queued by a callback waits for the next poll instead of
  // extending this loop.
  std::deque<std::function<void()>> now;
  now.swap(queue_);
  for (auto& f : now) Guarded(nullptr, "game services answer", f);
}

void ScriptedSocialPlatform::Authenticate(std::function<void(bool)> done) {
  // Read now, so changing signInAnswer before the poll does not alter this attempt.
  const bool ok = signInAnswer;
  Social::Later([this, ok, done = std::move(done)] {
    signedIn_ = ok;
    if (done) done(ok);
  });
}

void ScriptedSocialPlatform::LoadAchievements(std::function<void(std::vector<AchievementInfo>)> done) {
  // The list is copied at the call; later edits to `achievements` do not show up in it.
  std::vector<AchievementInfo> list = signedIn_ ? achievements : std::vector<AchievementInfo>{};
  Social::Later([list = std::move(list), done = std::move(done)] {
    if (done) done(list);
  });
}

void ScriptedSocialPlatform::ReportProgress(const std::string& achievementId, double percent,
                                            std::function<void(bool)> done) {
  const bool ok = signedIn_ && reportAnswer;
  // Stored at once, ahead of the callback, and clamped: 120 is kept as 100.
  if (ok) progressReports.push_back({achievementId, std::clamp(percent, 0.0, 100.0)});
  Social::Later([ok, done = std::move(done)] {
    if (done) done(ok);
  });
}

void ScriptedSocialPlatform::ReportScore(int64_t score, const std::string& leaderboardId,
                                         std::function<void(bool)> done) {
  const bool ok = signedIn_ && reportAnswer;
  if (ok) scoreReports.push_back({leaderboardId, double(score)});
  Social::Later([ok, done = std::move(done)] {
    if (done) done(ok);
  });
}

}  // namespace engine
