// The escape-room executable run as a player or a script would run it: its exit status, its
// messages and what it leaves in the data folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/data_folder_lock.h"
#include "engine/data/preferences.h"
#include "engine/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

fs::path SourceFolder() {
  const char* source = std::getenv("ESCAPE_ROOM_SOURCE_DIR");
  return fs::path(source && *source ? source : ".");
}

struct GameRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string output;  // stdout and stderr
};

struct RunOptions {
  // Sees the output so far after each read and may act on the process (send it a signal); it
  // returns true once it has acted.
  std::function<bool(pid_t, const std::string&)> watch;
  // Once `watch` has acted, the reader leaves (as `| grep -m1` does): the output's pipe closes.
  bool leaveAfterWatch = false;
  // The largest file the run may write (RLIMIT_FSIZE): writes past it fail, as on a full disk.
  long fileSizeLimit = -1;
  // A run still going after this long is killed (it hangs).
  int timeoutSeconds = 120;
};

// Runs the game with `args` as a shell would start it (SIGPIPE at its default).
GameRun RunGame(const std::vector<std::string>& args, const RunOptions& options) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    signal(SIGPIPE, SIG_DFL);
    if (options.fileSizeLimit >= 0) {
      const rlimit limit{rlim_t(options.fileSizeLimit), rlim_t(options.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    }
    std::vector<char*> argv{const_cast<char*>(ESCAPE_ROOM_EXECUTABLE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  GameRun run;
  bool acted = !options.watch;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
  auto late = [&] { return std::chrono::steady_clock::now() >= deadline; };
  char buf[4096];
  while (!(acted && options.leaveAfterWatch) && !late()) {
    pollfd readable{out[0], POLLIN, 0};
    if (poll(&readable, 1, 100) <= 0) continue;
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buf, size_t(n));
    if (!acted) acted = options.watch(pid, run.output);
  }
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (late()) {
      kill(pid, SIGKILL);
      run.output += "\n(killed: still running after " + std::to_string(options.timeoutSeconds) + " s)";
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

GameRun RunGame(const std::vector<std::string>& args, const std::function<bool(pid_t, const std::string&)>& watch = {}) {
  return RunGame(args, RunOptions{watch});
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
      {{"--script", scratch.Write("nul.txt", std::string("1 ju\0mp", 7)).string()}, "nul.txt:1: unknown action 'ju\\x00mp'\n"},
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

// The seed a run's log names ("Random seed N", an info line: on the terminal with --verbose);
// empty when it names none.
std::string SeedOf(const GameRun& run) {
  const std::string line = "Random seed ";
  const size_t at = run.output.find(line);
  if (at == std::string::npos) return "";
  const size_t from = at + line.size();
  return run.output.substr(from, run.output.find('\n', from) - from);
}

TEST_F(EscapeRoomTest, EveryLaunchDrawsANewSeedUnlessGivenOneOrPlayingAScript) {
  const GameRun first = RunGame(Args({"--seconds", "0", "--verbose"}));
  const GameRun second = RunGame(Args({"--seconds", "0", "--verbose"}));
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_FALSE(SeedOf(first).empty()) << first.output;
  EXPECT_NE(SeedOf(first), SeedOf(second));
  EXPECT_EQ(SeedOf(RunGame(Args({"--seconds", "0", "--seed", "42", "--verbose"}))), "42");
  EXPECT_EQ(SeedOf(RunGame(Args({"--seed", "18446744073709551615", "--seconds", "0", "--verbose"}))), "18446744073709551615");
  // A script plays the same at every run (what it meets is drawn alike), unless told otherwise.
  const std::string script = scratch.Write("wait.txt", "1 hold 1\n").string();
  EXPECT_EQ(SeedOf(RunGame(Args({"--script", script, "--seconds", "0", "--verbose"}))), "1");
  EXPECT_EQ(SeedOf(RunGame(Args({"--script", script, "--seconds", "0", "--seed", "7", "--verbose"}))), "7");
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
    const GameRun run = RunGame(Args({"--seconds", "1e9", "--verbose"}), [sig](pid_t pid, const std::string& out) {
      if (out.find("ShowDialog: GamePlayMenu") == std::string::npos) return false;
      kill(pid, sig);
      return true;
    });
    EXPECT_EQ(run.status, 0) << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
    EXPECT_THAT(run.output, HasSubstr("; saving and quitting"));
    EXPECT_THAT(run.output, ::testing::EndsWith("Stopped by SIG" + std::string(sigabbrev_np(sig)) +
                                                 ". No office won, 0 coins; 100 coins in the wallet\n"));
    engine::PreferencesStore saved(data.path());
    EXPECT_EQ(saved.GetString("LevelStateOffice01Office_19_6"), "Active");  // the tutorial office comes first
    EXPECT_TRUE(saved.HasKey("FirstEntryWentToGameplay"));
  }
}

TEST_F(EscapeRoomTest, ADataFolderThatCannotBeUsedStopsTheRunNamingItAndWhy) {
  const fs::path file = scratch.Write("file", "not a folder");
  fs::create_symlink(scratch.path() / "gone" / "saves", scratch.path() / "dangling");
  const struct {
    fs::path folder;
    const char* why;
  } cases[] = {
      {scratch.path() / "dangling", "it is a symbolic link to nothing"},
      {file / "saves", "Not a directory"},
      {file, "Not a directory"},
      {scratch.path() / std::string(300, 'a'), "File name too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const GameRun run = RunGame({"--headless", "--data-dir", c.folder.string(), "--content",
                                 (SourceFolder() / "content").string(), "--seconds", "1"});
    EXPECT_EQ(run.status, 1) << run.output;
    const std::string shown = c.folder.string().size() > 120 ? c.folder.string().substr(0, 120) : c.folder.string();
    EXPECT_THAT(run.output, HasSubstr("escape-room: the data folder '" + shown));
    EXPECT_THAT(run.output, HasSubstr(std::string("' cannot be used (") + c.why + "); stopping"));
    EXPECT_THAT(run.output, ::testing::Not(HasSubstr("Scene loaded")));
  }
  EXPECT_FALSE(fs::exists(scratch.path() / "gone"));
}

TEST_F(EscapeRoomTest, ARunWhoseLastSaveFailedSaysSoAndExitsWithStatusOne) {
  // Every file the run writes stops at 64 bytes, as on a full disk.
  RunOptions fullDisk;
  fullDisk.fileSizeLimit = 64;
  const GameRun run = RunGame(Args({"--seconds", "1"}), fullDisk);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr("Preferences not saved: cannot write " + (data.path() / "prefs.json.tmp").string()));
  EXPECT_THAT(run.output, HasSubstr("The last save failed (cannot write "));
  EXPECT_THAT(run.output, HasSubstr("exiting with status 1"));
  EXPECT_FALSE(fs::exists(data.path() / "prefs.json"));

  // With room on the disk the same run saves and exits 0.
  const GameRun next = RunGame(Args({"--seconds", "1"}));
  EXPECT_EQ(next.status, 0) << next.output;
  EXPECT_TRUE(fs::exists(data.path() / "prefs.json"));
}

TEST_F(EscapeRoomTest, AReaderThatLeavesEarlyDoesNotEndTheRunBeforeItSaves) {
  // `escape-room ... | grep -m1 Scene`: the pipe closes after the first line that matches.
  RunOptions grep;
  grep.watch = [](pid_t, const std::string& out) { return out.find("Scene loaded") != std::string::npos; };
  grep.leaveAfterWatch = true;
  const GameRun run = RunGame(Args({"--seconds", "2", "--verbose"}), grep);
  EXPECT_EQ(run.status, 0) << run.output;
  engine::PreferencesStore saved(data.path());
  EXPECT_EQ(saved.GetString("LevelStateOffice01Office_19_6"), "Active");
  EXPECT_THAT(data.Read("escape-room.log"), HasSubstr("Scene loaded"));
}

TEST_F(EscapeRoomTest, ALogPathThatIsNotAFileIsSetAsideAndANewLogTakesItsPlace) {
  const fs::path log = data.path() / "escape-room.log";
  const struct {
    const char* what;
    std::function<void()> make;
    fs::file_type type;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(log.c_str(), 0600), 0); }, fs::file_type::fifo},
      {"a folder", [&] { data.Write("escape-room.log/kept", "a file of the player's"); }, fs::file_type::directory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(data.path())) fs::remove_all(e.path());
    c.make();
    RunOptions options;
    options.timeoutSeconds = 30;  // a FIFO opened for writing would wait for a reader for ever
    const GameRun run = RunGame(Args({"--seconds", "1"}), options);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("The log file " + log.string() + " was not a regular file; moved to escape-room.log.corrupt-"));
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(log)));  // reading a FIFO would wait
    EXPECT_THAT(data.Read("escape-room.log"), HasSubstr("Scene loaded"));
    std::vector<fs::file_type> aside;
    for (const auto& e : fs::directory_iterator(data.path()))
      if (e.path().filename().string().rfind("escape-room.log.corrupt-", 0) == 0) aside.push_back(e.symlink_status().type());
    EXPECT_THAT(aside, ::testing::ElementsAre(c.type));
  }
}

// The terminal gets the warnings and errors, without colour tags, and one closing line saying what
// the run did; the log file gets every line as it was written. --verbose prints every line.
TEST_F(EscapeRoomTest, AHeadlessRunPrintsOnlyWhatMattersAndEndsWithWhatItDid) {
  const std::string script = (SourceFolder() / "content/scripts/level1.txt").string();
  const GameRun run = RunGame(Args({"--script", script}));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "Office_19_6 and Office_01_01 won, 50 coins; 150 coins in the wallet\n");
  std::ifstream in(data.path() / "escape-room.log");
  std::stringstream file;
  file << in.rdbuf();
  EXPECT_THAT(file.str(), HasSubstr("[info] <color=magenta>DialogShown: LevelDone</color>\n"));
  EXPECT_THAT(file.str(), ::testing::EndsWith("[info] Office_19_6 and Office_01_01 won, 50 coins; 150 coins in the wallet\n"));

  fs::remove_all(data.path());
  fs::create_directories(data.path());
  const GameRun verbose = RunGame(Args({"--script", script, "--verbose"}));
  EXPECT_EQ(verbose.status, 0);
  EXPECT_THAT(verbose.output, HasSubstr("[info] DialogShown: LevelDone\n"));
  EXPECT_THAT(verbose.output, ::testing::Not(HasSubstr("<color=")));
  EXPECT_THAT(verbose.output, ::testing::EndsWith("\nOffice_19_6 and Office_01_01 won, 50 coins; 150 coins in the wallet\n"));
}

// --level opens one office from the main menu's Play, on fresh saves too, and the saves then go
// on from it; a name of no level is an error line and the saved progress is played.
TEST_F(EscapeRoomTest, TheLevelFlagMakesPlayOpenThatOffice) {
  const std::string play = scratch.Write("play.txt", "240 press 960 420\n+2 release\n+120 hold 1\n").string();
  const GameRun run = RunGame(Args({"--level", "Office_01_05", "--script", play, "--verbose"}));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("LevelOrder: playing Office_01_05 next, as asked at launch"));
  EXPECT_THAT(run.output, HasSubstr("SpawnActiveLevel Office_01_05"));
  EXPECT_THAT(run.output, Not(HasSubstr("[error]")));
  // The next launch goes on from there without the flag.
  const GameRun again = RunGame(Args({"--script", play, "--verbose"}));
  EXPECT_THAT(again.output, HasSubstr("SpawnActiveLevel Office_01_05"));

  const GameRun unknown = RunGame(Args({"--level", "Office_99", "--script", play, "--verbose"}));
  EXPECT_EQ(unknown.status, 0) << unknown.output;
  EXPECT_THAT(unknown.output, HasSubstr("no level named Office_99 in the play list; the saved progress is played"));
  EXPECT_THAT(unknown.output, HasSubstr("SpawnActiveLevel Office_01_05"));
}

}  // namespace
