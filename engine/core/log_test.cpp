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

}  // namespace
}  // namespace engine
