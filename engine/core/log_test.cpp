#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/engine_fixture.h"
#include "engine/testing/temp_folder.h"

namespace engine {
namespace {

class PlainSink : public LogSink {
 public:
  std::vector<std::string> lines;
  void Write(LogLevel level, std::string_view text) override {
    lines.push_back(std::string(LogLevelName(level)) + " " + std::string(text));
  }
};

class LogSwitchTest : public testing::EngineFixture {
 protected:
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
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] a warning\n[error] an error\n");
}

}  // namespace
}  // namespace engine
