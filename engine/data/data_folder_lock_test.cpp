/*
 * Checks that the folder lock excludes other holders, both within one process and across a fork,
 * and that the cleanup of temporary files deletes, keeps and logs the right things. The tests
 * build their files in the fixture's temporary folder and compare error texts and log lines word
 * for word.
 */
#include "engine/data/data_folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/testing/engine_fixture.h"
#include "engine/testing/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class DataFolderLockTest : public testing::EngineFixture {
 protected:
  testing::TempFolder folder;
};

TEST_F(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  DataFolderLock first, second;
  std::string error;
  ASSERT_TRUE(first.Acquire(folder.path(), &error)) << error;
  // An flock belongs to the open file description, so a second open of the same file conflicts
  // even within one process.
  EXPECT_FALSE(second.Acquire(folder.path(), &error));
  EXPECT_EQ(error, "another copy of the game is using the data folder " + folder.path().string());
  EXPECT_FALSE(second.held());

  // Another process is refused too, and gets the folder once this one lets go.
  auto tryInChild = [&] {
    // The child inherits the first lock's descriptor, but its own Acquire opens the file anew and
    // so competes with it.
    const pid_t pid = fork();
    if (pid == 0) {
      DataFolderLock child;
      // _exit ends the child without running destructors or test teardown; the exit code carries
      // the result, and the system drops any lock the child took.
      _exit(child.Acquire(folder.path(), nullptr) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  EXPECT_FALSE(tryInChild());
  first.Release();
  EXPECT_TRUE(tryInChild());
  EXPECT_TRUE(second.Acquire(folder.path(), &error)) << error;
}

TEST_F(DataFolderLockTest, AFolderThatCannotHoldTheLockFileIsAnError) {
  folder.Write("file", "not a folder");
  DataFolderLock lock;
  std::string error;
  // A regular file stands where the folder should be, so the lock file's path cannot be opened.
  EXPECT_FALSE(lock.Acquire(folder.path() / "file", &error));
  EXPECT_NE(error.find("cannot open the lock file"), std::string::npos) << error;
}

TEST_F(DataFolderLockTest, TemporaryFilesOfAKilledRunAreRemovedAndNothingElse) {
  folder.Write("prefs.json", "{}");
  folder.Write("prefs.json.tmp", "half a save");
  folder.Write("notifications.json.tmp", "half a list");
  folder.Write("content-cache/levels/a.json.tmp", "half a download");
  folder.Write("content-cache/levels/a.json", "{}");
  // Outside both the top level and the cache, so the scan does not reach it.
  folder.Write("other/b.tmp", "not ours to look at");
  fs::create_directory(folder.path() / "dir.tmp");
  fs::create_symlink(folder.path() / "prefs.json", folder.path() / "link.tmp");
  // A link at a temporary name goes too (a save would write through it), never what it names.
  EXPECT_EQ(DataFolderLock::RemoveStaleTemporaryFiles(folder.path()), 4);
  for (const char* gone : {"prefs.json.tmp", "notifications.json.tmp", "content-cache/levels/a.json.tmp", "link.tmp"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path() / gone))) << gone;
  for (const char* kept : {"prefs.json", "content-cache/levels/a.json", "other/b.tmp", "dir.tmp"})
    EXPECT_TRUE(fs::exists(fs::symlink_status(folder.path() / kept))) << kept;
  EXPECT_EQ(log.Count("Removed 4 temporary files left behind by an earlier run in " + folder.path().string()), 1)
      << log.Dump();
  // A folder that does not exist counts as nothing to remove, not as an error.
  EXPECT_EQ(DataFolderLock::RemoveStaleTemporaryFiles(folder.path() / "missing"), 0);
}

TEST_F(DataFolderLockTest, ManyTemporaryFilesGiveOneLineWithTheirNumber) {
  for (int i = 0; i < 3000; ++i) folder.Write("content-cache/c" + std::to_string(i % 10) + "/f" + std::to_string(i) + ".json.tmp", "x");
  // Drops earlier lines, so the line count below covers the cleanup alone.
  log.Clear();
  EXPECT_EQ(DataFolderLock::RemoveStaleTemporaryFiles(folder.path()), 3000);
  EXPECT_EQ(log.lines().size(), 1u) << log.lines().size();
  EXPECT_EQ(log.Count("Removed 3000 temporary files left behind by an earlier run in " + folder.path().string()), 1);
}

}  // namespace
}  // namespace engine
