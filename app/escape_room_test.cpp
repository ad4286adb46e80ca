// The escape-room executable run as a player or a script would run it: its exit status, its
// messages and what it leaves in the data folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/data_folder_lock.h"
#include "engine/data/preferences.h"
#include "engine/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

fs::path SourceFolder() {
  const char* source = std::getenv("ESCAPE_ROOM_SOURCE_DIR");
  return fs::path(source && *source ? source : ".");
}

struct GameRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string output;  // stdout and stderr
};

// Runs the game with `args`; `watch` sees the output so far after each read and may act on the
// process (send it a signal); it returns true once it has acted.
GameRun RunGame(const std::vector<std::string>& args, const std::function<bool(pid_t, const std::string&)>& watch = {}) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv{const_cast<char*>(ESCAPE_ROOM_EXECUTABLE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  GameRun run;
  bool acted = !watch;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    run.output.append(buf, size_t(n));
    if (!acted) acted = watch(pid, run.output);
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

class EscapeRoomTest : public ::testing::Test {
 protected:
  // A copy of the sample content to break.
  fs::path Content() {
    const fs::path copy = scratch.path() / "content";
    if (!fs::exists(copy)) fs::copy(SourceFolder() / "content", copy, fs::copy_options::recursive);
    return copy;
  }
  std::vector<std::string> Args(std::vector<std::string> more) {
    std::vector<std::string> args{"--headless", "--data-dir", data.path().string(), "--content",
                                  (SourceFolder() / "content").string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  engine::testing::TempFolder data, scratch;
};

TEST_F(EscapeRoomTest, ASceneThatFailsToLoadEndsTheRunWithStatusOne) {
  const std::string deep = "{\"objects\":[" + std::string(2000, '[') + std::string(2000, ']') + "]}";
  const struct {
    const char* what;
    const char* file;
    std::string text;
  } cases[] = {
      {"missing", "scene.json", ""},
      {"empty", "scene.json", ""},
      {"truncated", "scene.json", "{\"objects\": [{\"name\": \"A\""},
      {"too deep", "scene.json", deep},
      {"a broken catalog", "catalog.json", "{\"locations\": ["},
      {"a level asset with a bad field", "levels/levels.json",
       R"({"assets": [{"type": "SingleLevel", "name": "Office_01_01", "fields": {"levelIndex": "one"}}]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path content = Content();
    const fs::path file = content / c.file;
    if (std::string(c.what) == "missing")
      fs::remove(file);
    else
      scratch.Write(fs::path("content") / c.file, c.text);
    const GameRun run = RunGame({"--headless", "--data-dir", data.path().string(), "--content", content.string(),
                             "--seconds", "1"});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("[error]"));
    EXPECT_THAT(run.output, ::testing::Not(HasSubstr("Scene loaded")));
    fs::remove_all(content);
  }
}

TEST_F(EscapeRoomTest, ArgumentsThatCannotBeUsedAreErrorsWithAMessage) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--content", (scratch.path() / "nothing").string()}, "is not a folder (give --content DIR)"},
      {{"--content", scratch.Write("file", "x").string()}, "is not a folder"},
      {{"--seconds", "ten"}, "--seconds needs a number of seconds (0 or more), not 'ten'"},
      {{"--seconds", "5s"}, "not '5s'"},
      {{"--seconds", "-1"}, "not '-1'"},
      {{"--seconds", "nan"}, "not 'nan'"},
      {{"--seconds", ""}, "not ''"},
      {{"--seed", "x"}, "--seed needs a whole number (0 or more), not 'x'"},
      {{"--seed", "-1"}, "not '-1'"},
      {{"--seed", "1.5"}, "not '1.5'"},
      {{"--seed", "18446744073709551616"}, "not '18446744073709551616'"},
      {{"--script", scratch.path().string()}, "it is a folder"},
      {{"--script", (scratch.path() / "none.txt").string()}, "Cannot read the input script"},
      {{"--script", scratch.Write("bad.txt", "1 jump").string()}, "bad.txt:1: unknown action 'jump'"},
      {{"--script", scratch.Write("far.txt", "1 press 1 1\n+10000000 release").string()},
       "far.txt:2: frame +10000000 is past the last frame a script may use (10000000)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args{"--headless", "--data-dir", data.path().string(), "--content",
                                  (SourceFolder() / "content").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const GameRun run = RunGame(args);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_THAT(run.output, HasSubstr(c.message));
  }
}

// The seed a run's log names ("Random seed N"); empty when it names none.
std::string SeedOf(const GameRun& run) {
  const std::string line = "Random seed ";
  const size_t at = run.output.find(line);
  if (at == std::string::npos) return "";
  const size_t from = at + line.size();
  return run.output.substr(from, run.output.find('\n', from) - from);
}

TEST_F(EscapeRoomTest, EveryLaunchDrawsANewSeedUnlessGivenOneOrPlayingAScript) {
  const GameRun first = RunGame(Args({"--seconds", "0"}));
  const GameRun second = RunGame(Args({"--seconds", "0"}));
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_FALSE(SeedOf(first).empty()) << first.output;
  EXPECT_NE(SeedOf(first), SeedOf(second));
  EXPECT_EQ(SeedOf(RunGame(Args({"--seconds", "0", "--seed", "42"}))), "42");
  EXPECT_EQ(SeedOf(RunGame(Args({"--seed", "18446744073709551615", "--seconds", "0"}))), "18446744073709551615");
  // A script plays the same at every run (what it meets is drawn alike), unless told otherwise.
  const std::string script = scratch.Write("wait.txt", "1 hold 1\n").string();
  EXPECT_EQ(SeedOf(RunGame(Args({"--script", script, "--seconds", "0"}))), "1");
  EXPECT_EQ(SeedOf(RunGame(Args({"--script", script, "--seconds", "0", "--seed", "7"}))), "7");
}

TEST_F(EscapeRoomTest, ASecondCopyOnTheSameDataFolderStopsAtOnceNamingIt) {
  engine::DataFolderLock first;
  ASSERT_TRUE(first.Acquire(data.path(), nullptr));
  const GameRun run = RunGame(Args({"--seconds", "1"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.output, HasSubstr("another copy of the game is using the data folder " + data.path().string()));
  EXPECT_FALSE(fs::exists(data.path() / "prefs.json"));
  EXPECT_FALSE(fs::exists(data.path() / "escape-room.log"));  // not even the log is touched
  first.Release();

  // Once free, a run takes the folder and clears what a killed run left behind.
  data.Write("prefs.json.tmp", "half a save");
  const GameRun next = RunGame(Args({"--seconds", "1"}));
  EXPECT_EQ(next.status, 0) << next.output;
  EXPECT_FALSE(fs::exists(data.path() / "prefs.json.tmp"));
  EXPECT_TRUE(fs::exists(data.path() / "prefs.json"));
}

TEST_F(EscapeRoomTest, AStopSignalSavesAndQuitsAsAClosedWindowDoes) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    fs::remove(data.path() / "prefs.json");
    // The level is wired about a second into the run; the signal comes after that, in a run
    // that would otherwise go on for years.
    const GameRun run = RunGame(Args({"--seconds", "1e9"}), [sig](pid_t pid, const std::string& out) {
      if (out.find("ShowDialog: GamePlayMenu") == std::string::npos) return false;
      kill(pid, sig);
      return true;
    });
    EXPECT_EQ(run.status, 0) << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
    EXPECT_THAT(run.output, HasSubstr("; saving and quitting"));
    engine::PreferencesStore saved(data.path());
    EXPECT_EQ(saved.GetString("LevelStateOffice01Office_19_6"), "Active");  // the tutorial office comes first
    EXPECT_TRUE(saved.HasKey("FirstEntryWentToGameplay"));
  }
}

}  // namespace
