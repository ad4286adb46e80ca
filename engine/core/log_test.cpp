/*
 * Checks escaping, shortening, colour tags and the switches, partly by calling the text functions
 * directly and partly by collecting what the sinks, the file and the terminal streams receive. The
 * log's settings are process-wide, so one left changed carries over into the next test of the same
 * run. Tests that need the file or the info switch therefore use LogSwitchTest, whose destructor
 * resets both.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/engine_fixture.h"
#include "engine/testing/temp_folder.h"

namespace engine {
namespace {

TEST(LogTest, ExcerptsEscapeWhatIsNotPrintableAndCutWithoutSplittingIt) {
  struct Case {
    std::string text;
    size_t max;
    std::string quoted;
  };
  // The limit of 60 leaves room to show the escapes alone; the smaller limits test the cut. In the
  // last two cases "ab" fills 2 bytes and the next piece needs 2 or 4, which passes the limit, so
  // it is dropped whole.
  const Case cases[] = {
      {"short", 60, "short"},
      {std::string("ju\0mp", 5), 60, "ju\\x00mp"},                      // a NUL no longer cuts the text
      {"a\nb\tc\rd\x1b" "e\x7f", 60, "a\\nb\\tc\\rd\\x1Be\\x7F"},
      {"caf\xC3\xA9 \xFF\xC3(", 60, "caf\xC3\xA9 \\xFF\\xC3("},          // a stray byte, a broken sequence
      {"\xED\xA0\x80", 60, "\\xED\\xA0\\x80"},                            // an encoded surrogate is not UTF-8
      {std::string(150, 'y'), 100, std::string(100, 'y') + "... (150 bytes)"},
      {"ab\xC5\xA1" "cd", 3, "ab... (6 bytes)"},                          // "\xC5\xA1" is one character
      {"ab\x01" "cd", 4, "ab... (5 bytes)"},                              // nor is an escape split
  };
  for (const Case& c : cases) {
    // All cases share one EXPECT line, so the trace tells which of them failed.
    SCOPED_TRACE(c.quoted);
    EXPECT_EQ(Debug::Excerpt(c.text, c.max), c.quoted);
  }
  // A huge text is not walked to its end.
  EXPECT_EQ(Debug::Excerpt(std::string(64 << 20, 'z'), 2), "zz... (67108864 bytes)");
}

TEST(LogTest, WarningAndErrorLinesArePrintableAndShortInfoLinesAsGiven) {
  LogCapture log;
  Debug::SetStderr(false);
  // The NUL is added as a char because a string literal converted to std::string would end at it.
  Debug::LogError(std::string("bad.txt:1: unknown action 'ju") + '\0' + "mp'");
  Debug::LogWarning("a\nb \xFF");
  // With the two-byte character between them this makes 252 bytes. The cuts fall at 130 and 192,
  // inside the h and t runs, so the character vanishes with the middle.
  const std::string head(150, 'h'), tail(100, 't');
  Debug::LogError(head + "\xC5\xA1" + tail);
  Debug::Log("line one\nline two \xFF");
  // Switched back before the ASSERT, which leaves the test at once when it fails.
  Debug::SetStderr(true);
  ASSERT_EQ(log.lines().size(), 4u);
  EXPECT_EQ(log.lines()[0].text, "bad.txt:1: unknown action 'ju\\x00mp'");
  EXPECT_EQ(log.lines()[1].text, "a\\nb \\xFF");
  const std::string& cut = log.lines()[2].text;
  EXPECT_LE(cut.size(), Debug::kMaxLine);
  EXPECT_EQ(cut, std::string(130, 'h') + " ... " + std::string(60, 't'));
  EXPECT_EQ(log.lines()[3].text, "line one\nline two \xFF");
}

// Keeps the default TakesSilencedLines, unlike LogCapture, and so stands for an ordinary sink.
class PlainSink : public LogSink {
 public:
  std::vector<std::string> lines;
  void Write(LogLevel level, std::string_view text) override {
    lines.push_back(std::string(LogLevelName(level)) + " " + std::string(text));
  }
};

class LogSwitchTest : public testing::EngineFixture {
 protected:
  // Runs even when an ASSERT ends the test early.
  ~LogSwitchTest() override {
    Debug::SetFile("");
    Debug::SetInfoEnabled(true);
  }
};

TEST_F(LogSwitchTest, TheInfoSwitchSilencesInformationalLinesButNeverWarningsOrErrors) {
  testing::TempFolder folder;
  ASSERT_TRUE(Debug::SetFile((folder.path() / "game.log").string()));
  PlainSink plain;
  Debug::AddSink(&plain);
  Debug::Log("before");
  Debug::SetInfoEnabled(false);
  Debug::Log("silenced");
  Debug::LogWarning("a warning");
  Debug::LogError("an error");
  // The log holds a bare pointer to this local, so it must be taken out before the test returns.
  Debug::RemoveSink(&plain);
  Debug::SetFile("");

  EXPECT_EQ(folder.Read("game.log"), "[info] before\n[warning] a warning\n[error] an error\n");
  EXPECT_EQ(plain.lines, (std::vector<std::string>{"info before", "warning a warning", "error an error"}));
  // A capture takes every line, the silenced ones too.
  EXPECT_EQ(log.Count("silenced"), 1);
  EXPECT_EQ(log.ErrorCount(), 1);
}

TEST(LogTest, TheTerminalLeavesOutColourTagsAndNothingElse) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<color=magenta>DialogShown: MainMenu</color>", "DialogShown: MainMenu"},
      {"<color=#FF8800AA>a</color> and <color=red>b</color>", "a and b"},
      {"no tags", "no tags"},
      {"<b>bold</b> stays, as does a < b", "<b>bold</b> stays, as does a < b"},
      {"an unclosed <color=red", "an unclosed <color=red"},
      {"", ""},
  };
  for (const auto& [line, shown] : cases) EXPECT_EQ(Debug::WithoutColourTags(line), shown) << line;
}

TEST(LogTest, AReportGoesToTheSinksAsAnInfoLineWithItsTags) {
  LogCapture log;
  ::testing::internal::CaptureStdout();
  // The capture redirects the descriptor itself, so it also catches output written past stdio.
  Debug::Report("Office_01_02 won, 25 coins; 175 coins in the wallet");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Office_01_02 won, 25 coins; 175 coins in the wallet\n");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
}

TEST(LogTest, TheTerminalShowsTheLinesFromItsLevelOnWithoutTags) {
  Debug::SetStderr(true, LogLevel::Warning);
  ::testing::internal::CaptureStderr();
  Debug::Log("<color=white>an info line</color>");
  Debug::LogWarning("<color=orange>a warning</color>");
  Debug::LogError("an error");
  // The info line is below the minimum level and is missing; the warning is exactly at it and
  // passes.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] a warning\n[error] an error\n");
}

}  // namespace
}  // namespace engine
