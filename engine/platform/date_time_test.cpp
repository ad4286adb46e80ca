/*
 * Checks DateTime against known dates, then its arithmetic, its packed text and its link to the
 * engine's WallClock. The tests that depend on a time zone set the clock and its offset in minutes
 * first, so their results do not depend on the machine's zone.
 */
#include "engine/platform/date_time.h"

#include "engine/platform/wall_clock.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

class DateTimeTest : public testing::EngineFixture {};

TEST_F(DateTimeTest, CalendarFieldsAndUnixSeconds) {
  const DateTime t(2024, 2, 29, 13, 45, 30, DateTimeKind::Utc);
  EXPECT_EQ(t.year(), 2024);
  EXPECT_EQ(t.month(), 2);
  EXPECT_EQ(t.day(), 29);
  EXPECT_EQ(t.hour(), 13);
  EXPECT_EQ(t.minute(), 45);
  EXPECT_EQ(t.second(), 30);
  EXPECT_EQ(t.dayOfWeek(), 4);  // a Thursday
  EXPECT_EQ(t.ToString(), "2024-02-29 13:45:30");
  EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc).ticks(), DateTime::kUnixEpochTicks);
  EXPECT_EQ(t.ToUnixSeconds(), 1709214330);
  EXPECT_EQ(DateTime::FromUnixSeconds(1709214330), t);
  EXPECT_EQ(DateTime(1, 1, 1).ticks(), 0);
  // kMaxTicks includes the last .9999999 of a second, and the constructor takes whole seconds
  // only, hence the 9999999 ticks between them.
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59).ticks(), DateTime::kMaxTicks - 9999999);
}

TEST_F(DateTimeTest, ArithmeticAndComparison) {
  const DateTime a(2023, 12, 31, 22, 30, 0, DateTimeKind::Local);
  const DateTime b = a.AddHours(2).AddSeconds(30.5);
  EXPECT_EQ(b.ToString(), "2024-01-01 00:30:30");
  EXPECT_EQ(b.kind(), DateTimeKind::Local);
  // Two hours and 30.5 seconds are 7200 + 30.5; the half second is kept in the ticks although
  // ToString does not show it.
  EXPECT_DOUBLE_EQ((b - a).TotalSeconds(), 7230.5);
  EXPECT_LT(a, b);
  EXPECT_EQ(a.AddDays(1).day(), 1);
  // Out of the calendar: clamped, with a warning.
  EXPECT_EQ(DateTime(9999, 12, 31).AddDays(5).ticks(), DateTime::kMaxTicks);
  // Exactly one: the additions above stay inside the calendar and must not warn.
  EXPECT_EQ(log.CountContaining("clamped", LogLevel::Warning), 1);
}

TEST_F(DateTimeTest, PackedFormRoundTripsAndRejectsBadText) {
  engine().GetSystem<WallClock>().Set(DateTime(2024, 6, 1, 12, 0, 0, DateTimeKind::Utc), 120);
  const DateTime utc(2024, 6, 1, 12, 0, 0, DateTimeKind::Utc);
  // Kind 1 in the top bits, the ticks below.
  EXPECT_EQ(utc.ToBinary(), int64_t(uint64_t(utc.ticks()) | (uint64_t(1) << 62)));
  const DateTime plain(2020, 1, 2, 3, 4, 5);
  // Kind 0 leaves the top bits clear, so the packed number is the tick count itself.
  EXPECT_EQ(plain.ToBinary(), plain.ticks());

  for (const DateTime& d : {utc, plain, DateTime(2024, 6, 1, 14, 0, 0, DateTimeKind::Local)}) {
    auto back = DateTime::ParsePacked(d.ToPackedText());
    ASSERT_TRUE(back.has_value()) << d.ToString();
    EXPECT_EQ(back->ticks(), d.ticks());
    EXPECT_EQ(back->kind(), d.kind());
  }
  // A local value is stored as its UTC instant (two hours east: 14:00 local is 12:00 UTC) and
  // its text is negative (the top bit is set).
  const DateTime local(2024, 6, 1, 14, 0, 0, DateTimeKind::Local);
  EXPECT_EQ(uint64_t(local.ToBinary()) & ((uint64_t(1) << 62) - 1), uint64_t(utc.ticks()));
  EXPECT_EQ(local.ToPackedText().front(), '-');
  // Read in another zone, it is the same instant there.
  const std::string saved = local.ToPackedText();
  // Moving the clock from +120 to -60 minutes leaves the stored 12:00 UTC alone, so it now reads
  // as 11:00.
  engine().GetSystem<WallClock>().SetOffsetMinutes(-60);
  EXPECT_EQ(DateTime::ParsePacked(saved)->ToString(), "2024-06-01 11:00:00");

  // In order: no digits, letters, a trailing letter, a leading space, a number too large for 64
  // bits, and kMaxTicks + 1 with kind 0. The log is cleared for each text so that one warning is
  // counted per text.
  for (const char* bad : {"", "abc", "12x", " 5", "99999999999999999999", "3155378976000000000"}) {
    log.Clear();
    EXPECT_FALSE(DateTime::ParsePacked(bad).has_value()) << bad;
    EXPECT_EQ(log.CountContaining("Not a packed date-time", LogLevel::Warning), 1) << bad;
  }
}

TEST_F(DateTimeTest, WallClockIsSettableAndAdvancesWithTheEngine) {
  WallClock& clock = engine().GetSystem<WallClock>();
  clock.Set(DateTime(2024, 3, 10, 21, 59, 0, DateTimeKind::Utc), 60);
  EXPECT_EQ(DateTime::UtcNow().ToString(), "2024-03-10 21:59:00");
  EXPECT_EQ(DateTime::Now().ToString(), "2024-03-10 22:59:00");
  EXPECT_EQ(DateTime::Now().kind(), DateTimeKind::Local);
  // 90 seconds carry 22:59:00 local past the hour to 23:00:30, which is 22:00:30 UTC at the 60
  // minute offset.
  RunFor(90);
  EXPECT_EQ(DateTime::Now().ToString(), "2024-03-10 23:00:30");
  EXPECT_EQ(DateTime::Now().ToUniversalTime().ToString(), "2024-03-10 22:00:30");
  EXPECT_EQ(DateTime::Now().ToUnixSeconds(), DateTime::UtcNow().ToUnixSeconds());
}

}  // namespace
}  // namespace engine
