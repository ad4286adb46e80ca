#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A length of time in ticks of 100 ns.
struct TimeSpan {
  int64_t ticks = 0;

  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static TimeSpan FromSeconds(double s) { return {int64_t(s * double(kTicksPerSecond))}; }
  static TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
  double TotalSeconds() const { return double(ticks) / double(kTicksPerSecond); }
  double TotalMinutes() const { return TotalSeconds() / 60.0; }
  double TotalHours() const { return TotalSeconds() / 3600.0; }
  double TotalDays() const { return TotalSeconds() / 86400.0; }
  TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
  TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
  auto operator<=>(const TimeSpan&) const = default;
};

// A calendar date and time of day in ticks of 100 ns since 0001-01-01 00:00:00, with its kind.
//
// The packed 64-bit form keeps the ticks in the low 62 bits and the kind in the top 2 (0
// unspecified, 1 UTC, 2 local) and is saved as its signed decimal text. A local value is packed
// as the UTC instant it stands for and unpacked into the wall clock's local time, so a value
// saved in one time zone reads back as the same instant in another.
class DateTime {
 public:
  static constexpr int64_t kTicksPerSecond = TimeSpan::kTicksPerSecond;
  static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;
  static constexpr int64_t kUnixEpochTicks = 621355968000000000;  // 1970-01-01
  static constexpr int64_t kMaxTicks = 3155378975999999999;       // 9999-12-31 23:59:59.9999999

  DateTime() = default;
  DateTime(int64_t ticks, DateTimeKind kind);
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);

  int64_t ticks() const { return ticks_; }
  DateTimeKind kind() const { return kind_; }
  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;
  int millisecond() const;
  // 0 = Sunday.
  int dayOfWeek() const;

  // Arithmetic keeps the kind; results outside years 1..9999 are clamped to the range.
  DateTime AddTicks(int64_t t) const;
  DateTime AddSeconds(double s) const;
  DateTime AddMinutes(double m) const { return AddSeconds(m * 60.0); }
  DateTime AddHours(double h) const { return AddSeconds(h * 3600.0); }
  DateTime AddDays(double d) const { return AddSeconds(d * 86400.0); }
  DateTime operator+(TimeSpan s) const { return AddTicks(s.ticks); }
  DateTime operator-(TimeSpan s) const { return AddTicks(-s.ticks); }
  // The difference of the two values as they stand (kinds are not converted).
  TimeSpan operator-(const DateTime& o) const { return {ticks_ - o.ticks_}; }
  // Ordered by ticks alone, as the values stand.
  bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
  std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

  // Conversions through the wall clock's time zone; an unspecified value counts as local.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;
  // Whole seconds since 1970-01-01 UTC (fraction dropped toward the past).
  int64_t ToUnixSeconds() const;
  static DateTime FromUnixSeconds(int64_t seconds);

  // The packed form and its text.
  int64_t ToBinary() const;
  static DateTime FromBinary(int64_t packed);
  std::string ToPackedText() const;
  // Absent (with a log line) when the text is not a packed date-time.
  static std::optional<DateTime> ParsePacked(std::string_view text);
  // The same without the log line, for callers that report bad texts themselves.
  static std::optional<DateTime> TryParsePacked(std::string_view text);

  // "YYYY-MM-DD HH:MM:SS".
  std::string ToString() const;

  // The wall clock's current local time and UTC time.
  static DateTime Now();
  static DateTime UtcNow();

 private:
  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
