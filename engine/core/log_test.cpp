#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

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
