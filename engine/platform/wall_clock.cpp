/*
 * Local time is derived from UTC by adding an offset, and each of the two can be fixed separately.
 * With a fixed time, the clock is a start value plus the engine's real time elapsed since Set.
 */
#include "engine/platform/wall_clock.h"

#include <chrono>
#include <ctime>

namespace engine {

WallClock& WallClock::get() { return Engine::get().GetSystem<WallClock>(); }

DateTime WallClock::UtcNow() const {
  if (fixed_) {
    const double elapsed = Engine::get().time().realtimeSinceStartup - startRealtime_;
    return DateTime(startTicks_ + int64_t(elapsed * double(DateTime::kTicksPerSecond)), DateTimeKind::Utc);
  }
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  // Microseconds times ten gives ticks, counted from the Unix epoch.
  return DateTime(DateTime::kUnixEpochTicks + std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10,
                  DateTimeKind::Utc);
}

DateTime WallClock::Now() const {
  const DateTime utc = UtcNow();
  return DateTime(utc.ticks() + UtcOffsetSeconds(utc.ticks()) * DateTime::kTicksPerSecond, DateTimeKind::Local);
}

int64_t WallClock::UtcOffsetSeconds(int64_t utcTicks) const {
  if (fixedOffset_) return offsetSeconds_;
  // The zone is asked about the given instant, not the present, so daylight saving follows the
  // date passed in.
  const std::time_t t = std::time_t((utcTicks - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return 0;
  return int64_t(tm.tm_gmtoff);
}

void WallClock::Set(DateTime utcNow, int offsetMinutes) {
  fixed_ = true;
  // A start not marked as UTC is read as local: 10:00 with an offset of 120 minutes is stored as
  // 08:00.
  startTicks_ = utcNow.kind() == DateTimeKind::Utc ? utcNow.ticks() : utcNow.ticks() - int64_t(offsetMinutes) * 60 * DateTime::kTicksPerSecond;
  startRealtime_ = Engine::get().time().realtimeSinceStartup;
  SetOffsetMinutes(offsetMinutes);
}

void WallClock::SetOffsetMinutes(int offsetMinutes) {
  // Leaves fixed_ alone, so a fixed zone can be combined with the running system clock.
  fixedOffset_ = true;
  offsetSeconds_ = int64_t(offsetMinutes) * 60;
}

void WallClock::UseSystemClock() { fixed_ = fixedOffset_ = false; }

}  // namespace engine
