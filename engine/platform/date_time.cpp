/*
 * Converts ticks to and from calendar fields, local and UTC time, Unix seconds and the packed
 * form. Both constructors that take arguments clamp the ticks, so a value stays within
 * 0..kMaxTicks and the field getters can divide without minding signs. Zone offsets and the
 * current time come from the WallClock while Engine::current() is set, and from the system
 * otherwise. ToBinary and FromBinary share one encoding and must change together.
 */
#include "engine/platform/date_time.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/log.h"
#include "engine/platform/wall_clock.h"

namespace engine {

namespace {

constexpr int64_t kTicksCeiling = int64_t(1) << 62;
constexpr uint64_t kTicksMask = (uint64_t(1) << 62) - 1;

int64_t Clamp(int64_t t) { return t < 0 ? 0 : (t > DateTime::kMaxTicks ? DateTime::kMaxTicks : t); }

// Days since 0001-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years start in March here, so a leap day comes last in its year and shifts no later month.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // For 29 February the month counts as 11, so (153 * 11 + 2) / 5 = 337, plus 28 gives day 365.
  // Adding -3 wraps in unsigned arithmetic and still yields 0 for March.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468 + 719162;  // shifted from 1970 to 0001
}

struct Civil {
  int year;
  unsigned month, day;
};

Civil CivilFromDays(int64_t days) {
  int64_t z = days - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  // Takes out the leap days before dividing by 365. On the last day of an era, doe 146096, this
  // gives 146096 - 100 + 4 - 1 = 145999 and so year 399; the plain division would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp + (mp < 10 ? 3 : -9);
  return {int(y + (m <= 2)), m, d};
}

int64_t OffsetTicksAtUtc(int64_t utcTicks) {
  if (Engine::current()) return WallClock::get().UtcOffsetSeconds(utcTicks) * DateTime::kTicksPerSecond;
  const std::time_t t = std::time_t((utcTicks - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond);
  std::tm tm{};
  localtime_r(&t, &tm);
  return int64_t(tm.tm_gmtoff) * DateTime::kTicksPerSecond;
}

// The offset for a local wall time: the zone's offset at the instant it most likely stands for.
int64_t OffsetTicksAtLocal(int64_t localTicks) {
  // Reads the wall time as if it were UTC, which can land on the wrong side of a zone change. If a
  // zone goes from +1 h to +2 h at 01:00 UTC, local 01:30 first finds +2 h; the second lookup, at
  // 23:30 UTC, gets the right +1 h.
  const int64_t first = OffsetTicksAtUtc(localTicks);
  return OffsetTicksAtUtc(localTicks - first);
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(Clamp(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : kind_(kind) {
  const int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day));
  ticks_ = Clamp(days * kTicksPerDay + (int64_t(hour) * 3600 + int64_t(minute) * 60 + second) * kTicksPerSecond);
}

int DateTime::year() const { return CivilFromDays(ticks_ / kTicksPerDay).year; }
int DateTime::month() const { return int(CivilFromDays(ticks_ / kTicksPerDay).month); }
int DateTime::day() const { return int(CivilFromDays(ticks_ / kTicksPerDay).day); }
int DateTime::hour() const { return int((ticks_ % kTicksPerDay) / (kTicksPerSecond * 3600)); }
int DateTime::minute() const { return int((ticks_ % (kTicksPerSecond * 3600)) / (kTicksPerSecond * 60)); }
int DateTime::second() const { return int((ticks_ % (kTicksPerSecond * 60)) / kTicksPerSecond); }
int DateTime::millisecond() const { return int((ticks_ % kTicksPerSecond) / 10000); }
int DateTime::dayOfWeek() const { return int((ticks_ / kTicksPerDay + 1) % 7); }  // 0001-01-01 was a Monday

DateTime DateTime::AddTicks(int64_t t) const {
  const int64_t r = ticks_ + t;
  if ((t > 0 && r < ticks_) || r > kMaxTicks || r < 0) {
    Debug::LogWarning("Date-time arithmetic left the calendar range; the result is clamped");
    // The sign of the step picks the end to stop at. The clamp in the constructor is silent, so
    // the warning has to come from here.
    return DateTime(t > 0 ? kMaxTicks : 0, kind_);
  }
  return DateTime(r, kind_);
}

DateTime DateTime::AddSeconds(double s) const {
  const double t = std::round(s * double(kTicksPerSecond));
  // Converting a double beyond the range of int64_t is undefined, so huge steps are cut to the
  // calendar's length first.
  if (t > double(kMaxTicks)) return AddTicks(kMaxTicks);
  if (t < -double(kMaxTicks)) return AddTicks(-kMaxTicks);
  return AddTicks(int64_t(t));
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  return DateTime(ticks_ - OffsetTicksAtLocal(ticks_), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  if (kind_ == DateTimeKind::Unspecified) return DateTime(ticks_, DateTimeKind::Local);
  return DateTime(ticks_ + OffsetTicksAtUtc(ticks_), DateTimeKind::Local);
}

int64_t DateTime::ToUnixSeconds() const {
  const int64_t d = ToUniversalTime().ticks_ - kUnixEpochTicks;
  // Plain division would round toward zero. One tick before 1970 gives -((1 + 9999999) / 10000000)
  // = -1, not 0.
  return d >= 0 ? d / kTicksPerSecond : -((-d + kTicksPerSecond - 1) / kTicksPerSecond);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  return DateTime(kUnixEpochTicks + seconds * kTicksPerSecond, DateTimeKind::Utc);
}

int64_t DateTime::ToBinary() const {
  if (kind_ == DateTimeKind::Local) {
    // Not done through ToUniversalTime, whose clamp would lose an instant before year 1. At +2 h,
    // 0001-01-01 01:00 becomes minus one hour; adding the ceiling keeps it from spilling into the
    // kind bits, and FromBinary takes it off again.
    int64_t stored = ticks_ - OffsetTicksAtLocal(ticks_);
    if (stored < 0) stored += kTicksCeiling;
    return int64_t(uint64_t(stored) | (uint64_t(2) << 62));
  }
  return int64_t(uint64_t(ticks_) | (uint64_t(kind_) << 62));
}

DateTime DateTime::FromBinary(int64_t packed) {
  const unsigned kind = unsigned(uint64_t(packed) >> 62);
  int64_t ticks = int64_t(uint64_t(packed) & kTicksMask);
  // Top bits 2 and 3 both read as local, though ToBinary writes only 2.
  if (kind >= 2) {
    // Stored as UTC; a value just below the ceiling stands for a time just before year 1.
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    return DateTime(ticks + OffsetTicksAtUtc(ticks), DateTimeKind::Local);
  }
  return DateTime(ticks, DateTimeKind(kind));
}

std::string DateTime::ToPackedText() const { return std::to_string(ToBinary()); }

std::optional<DateTime> DateTime::ParsePacked(std::string_view text) {
  std::optional<DateTime> parsed = TryParsePacked(text);
  if (!parsed) Debug::LogWarning("Not a packed date-time: \"" + Debug::Excerpt(text) + "\"");
  return parsed;
}

std::optional<DateTime> DateTime::TryParsePacked(std::string_view text) {
  int64_t v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  // from_chars accepts no leading space, p != end turns down trailing characters, and ec covers
  // numbers beyond 64 bits. Local values skip the range check because they may lie just below the
  // ceiling.
  if (text.empty() || ec != std::errc() || p != end ||
      (int64_t(uint64_t(v) & kTicksMask) > kMaxTicks && (uint64_t(v) >> 62) < 2))
    return std::nullopt;
  return FromBinary(v);
}

std::string DateTime::ToString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year(), month(), day(), hour(), minute(), second());
  return buf;
}

DateTime DateTime::Now() {
  if (Engine::current()) return WallClock::get().Now();
  return UtcNow().ToLocalTime();
}

DateTime DateTime::UtcNow() {
  if (Engine::current()) return WallClock::get().UtcNow();
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return DateTime(kUnixEpochTicks + std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10,
                  DateTimeKind::Utc);
}

}  // namespace engine
