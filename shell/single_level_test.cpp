/*
 * Checks how a level stores its states, names its download labels, scores a run, ends by
 * completion or skip, and restarts its script. The fixture makes the level assets and resets the
 * shared static state around each test; results are read from the asset, the preferences store,
 * the captured log and LevelDoneDialog's static state. Random scores are predicted by seeding the
 * engine's generator, taking the same draws and seeding it again before the call.
 */
#include "shell/single_level.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "shell/level_order.h"
#include "shell/shell_test_fixture.h"

namespace shell_testing {
namespace {

using engine::Preferences;
using ::testing::ElementsAre;
using Done = LevelDoneDialog::LevelDoneState;

// Tests that score call Order first. The level finds it through LevelOrder::instance, so the
// returned pointer is needed only to change the index later.
class SingleLevelTest : public ShellFixture {
 protected:
  // A level order whose frontier is at `activeIndex` (scoring reads it).
  LevelOrder* Order(int activeIndex) {
    auto* order = CreateWith<LevelOrder>("LevelOrder");
    order->SetEnabled(false);  // no launch: only its indices are read
    order->activeLevelIndex = activeIndex;
    return order;
  }
};

TEST_F(SingleLevelTest, StatesAreStoredByNameUnderKeysOfWorldAndLevel) {
  SingleLevel* a = Level("Office_01_01", LevelState::Locked, SingleLevel::Worlds::Office01);
  // The same level name in another world: only the world part keeps the two levels' keys apart.
  SingleLevel* b = Level("Office_01_01", LevelState::Locked, SingleLevel::Worlds::OfficeT04);
  a->SetLevelState(LevelState::FinalSkipped);
  b->SetDownloadState(DownloadState::NotDownloaded);
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01Office_01_01"), "FinalSkipped");
  EXPECT_EQ(Preferences::GetString("LevelDownloadStateOfficeT04Office_01_01"), "NotDownloaded");
  // This level saved only its download state, so no progress key may exist for it.
  EXPECT_FALSE(Preferences::HasKey("LevelStateOfficeT04Office_01_01"));

  // A second asset with the same world and name shares the keys, as after a restart. It starts as
  // Active so that the loaded value is seen to replace it.
  SingleLevel* again = Level("Office_01_01", LevelState::Active, SingleLevel::Worlds::Office01);
  again->LoadLevelState();
  again->LoadDownloadState();
  EXPECT_EQ(again->levelState, LevelState::FinalSkipped);
  EXPECT_EQ(again->downloadState, DownloadState::InBuild);  // no key: the authored value stands

  a->ClearLevelsState();
  EXPECT_FALSE(Preferences::HasKey("LevelStateOffice01Office_01_01"));
}

TEST_F(SingleLevelTest, AStoredTextThatNamesNoStateKeepsTheAuthoredValueAndTheKey) {
  Preferences::SetString("LevelStateOffice01L1", "Finished!");
  Preferences::SetString("LevelDownloadStateOffice01L1", "");
  SingleLevel* level = Level("L1", LevelState::Active);
  level->downloadState = DownloadState::Downloaded;
  level->LoadLevelState();
  level->LoadDownloadState();
  EXPECT_EQ(level->levelState, LevelState::Active);
  EXPECT_EQ(level->downloadState, DownloadState::Downloaded);
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01L1"), "Finished!");
  // One warning from each of the two loads.
  EXPECT_EQ(log.CountContaining("names no value", engine::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("the stored level state is the string \"Finished!\", which names no value; keeping Active"));

  // A value of another type is named as it is, not as the empty text.
  const struct {
    // A lambda without captures converts to this plain function pointer.
    void (*store)();
    const char* named;
  } others[] = {
      {[] { Preferences::SetInt("LevelStateOffice01L1", 5); }, "the stored level state is the int 5, which"},
      {[] { Preferences::SetFloat("LevelStateOffice01L1", 2.5f); }, "the stored level state is the float 2.5, which"},
      {[] { Preferences::SetString("LevelStateOffice01L1", std::string(1 << 20, 'x')); },
       "the stored level state is the string \"xxxxxxxx"},
  };
  for (const auto& other : others) {
    other.store();
    // Cleared after storing, so the single line expected below can only come from the load.
    log.Clear();
    level->LoadLevelState();
    EXPECT_EQ(level->levelState, LevelState::Active);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr(other.named));
    // The last case stores 1048576 characters; the bound shows that the warning quotes an excerpt
    // and not the whole text.
    EXPECT_LT(log.lines()[0].text.size(), 300u);
  }
}

TEST_F(SingleLevelTest, GuardedStateChanges) {
  struct Case {
    LevelState before;
    // A member pointer lets one loop run the different setters.
    void (SingleLevel::*op)();
    LevelState after;
    // Whether the key must exist afterwards: a refused change may not write anything.
    bool stored;
  };
  const Case cases[] = {
      {LevelState::Locked, &SingleLevel::SetLevelActiveIfNotPassed, LevelState::Active, true},
      {LevelState::Skipped, &SingleLevel::SetLevelActiveIfNotPassed, LevelState::Skipped, false},
      {LevelState::Completed, &SingleLevel::SetLevelActiveIfNotPassed, LevelState::Completed, false},
      {LevelState::Completed, &SingleLevel::SetLevelFinalSkipped, LevelState::FinalSkipped, true},
      {LevelState::FinalFinished, &SingleLevel::SetLevelFinalSkipped, LevelState::FinalFinished, false},
      {LevelState::Skipped, &SingleLevel::SetLevelFinalFinished, LevelState::FinalFinished, true},
  };
  for (const Case& c : cases) {
    // All cases share the key of level "L", so a value left by an earlier case would spoil the
    // check for a missing key.
    Preferences::DeleteAll();
    SingleLevel* level = Level("L", c.before);
    (level->*c.op)();
    EXPECT_EQ(level->levelState, c.after) << engine::EnumName(c.before);
    EXPECT_EQ(Preferences::HasKey("LevelStateOffice01L"), c.stored) << engine::EnumName(c.before);
  }
}

TEST_F(SingleLevelTest, DownloadLabelsAreWorldWorldAndLevelAndLevel) {
  SingleLevel* level = Level("Office_02_03", LevelState::Locked, SingleLevel::Worlds::Office02);
  EXPECT_THAT(level->GetLabelsForDownload(), ElementsAre("Office02", "Office02_Office_02_03", "Office_02_03"));
}

TEST_F(SingleLevelTest, ScoreTablesHaveTheirDefaults) {
  const std::vector<int> zero = SingleLevel::DefaultZeroPointTimes();
  const std::vector<int> max = SingleLevel::DefaultMaxPointAwarded();
  ASSERT_EQ(zero.size(), 150u);
  ASSERT_EQ(max.size(), 150u);
  EXPECT_EQ(zero[0], 60);
  // Indices 2 and 3 lie on both sides of a range's border, which would catch a last index treated
  // as exclusive.
  EXPECT_EQ(zero[2], 60);
  EXPECT_EQ(zero[3], 80);
  EXPECT_EQ(zero[48], 450);
  EXPECT_EQ(zero[139], 1000);
  EXPECT_EQ(max[0], 100);
  EXPECT_EQ(max[3], 120);
  EXPECT_EQ(max[4], 150);
  EXPECT_EQ(max[74], 1000);
  // The final pair covers index 149 alone, so 148 still belongs to the one before.
  EXPECT_EQ(max[148], 2800);
  EXPECT_EQ(max[149], 3000);
}

TEST_F(SingleLevelTest, ScoringWithASeededRandomSource) {
  Order(0);  // tables at index 0: zero points after 60 s, at most 100 points
  SingleLevel* level = Level("L1");
  struct Case {
    float seconds;
    int base;       // the score before the random part
    int drawSign;   // +1: base + R, -1: base - R, 0: no draw
  };
  const Case cases[] = {
      {5, 100, -1},    // faster than maxPointsTime: maxPoints - R
      {61, 10, 0},     // slower than zeroPointsTime: exactly 10
      {35, 50, +1},    // halfway down the line: (35 - 60) * 100 / (10 - 60) = 50, + R
      {59.5f, 1, +1},  // 1 + R is raised to 10 when below it
  };
  for (uint64_t seed : {1u, 7u, 42u}) {
    for (const Case& c : cases) {
      // The expected draw is taken first and the generator is then set back, so GetPoints makes
      // the same draw.
      engine::Random::InitState(seed);
      const int r = engine::Random::Range(0, 10);
      engine::Random::InitState(seed);
      const int points = level->GetPoints(c.seconds);
      int expected = c.base + c.drawSign * r;
      // Repeats the minimum of GetPoints. For the 59.5 s case, 1 plus at most 9 never exceeds 10,
      // so the result is 10 with every seed.
      if (c.drawSign > 0 && expected < 10) expected = 10;
      EXPECT_EQ(points, expected) << "seed " << seed << ", " << c.seconds << " s";
      // The asset starts with 1000 points and 600 s, so 100 and 60 show that the tables were read.
      EXPECT_EQ(level->maxPoints, 100);
      EXPECT_EQ(level->zeroPointsTime, 60);
    }
  }
  // The generator now runs on without reseeding; 100 less a draw of 0 to 9 must stay within 91 to
  // 100.
  for (int i = 0; i < 200; ++i) {
    const int p = level->GetPoints(5);
    EXPECT_GE(p, 91);
    EXPECT_LE(p, 100);
  }
}

TEST_F(SingleLevelTest, AScoreAboveTheMaximumDrawsAgain) {
  Order(0);
  SingleLevel* level = Level("L1");
  level->maxPointsTime = 30;  // a line that starts above maxPoints just after maxPointsTime
  // (31 - 60) * 100 / (30 - 60) = 96.67; with R of 4 or more it passes 100 and is redrawn.
  for (uint64_t seed = 1; seed < 40; ++seed) {
    engine::Random::InitState(seed);
    // Taken in the order GetPoints draws: the first is added to the line, the second is used only
    // if the sum passes the maximum.
    const int first = engine::Random::Range(0, 10);
    const int second = engine::Random::Range(0, 10);
    engine::Random::InitState(seed);
    const int points = level->GetPoints(31);
    // The formula with both signs turned: 29 of the 30 seconds between the limits remain. A first
    // draw of 3 gives 99.67 and so 99 points; a draw of 4 gives 100.67 and uses the second draw.
    const float p = 29.0f * 100 / 30 + float(first);
    EXPECT_EQ(points, p > 100 ? 100 - second : int(p)) << "seed " << seed;
  }
}

TEST_F(SingleLevelTest, AnActiveIndexAtTheEndOfTheTablesKeepsTheLastValues) {
  // The highest index at which GetPoints reads the tables.
  LevelOrder* order = Order(148);
  SingleLevel* level = Level("L1");
  // Called for its effect on the two fields; the score itself does not matter here.
  level->GetPoints(100);
  EXPECT_EQ(level->maxPoints, 2800);
  EXPECT_EQ(level->zeroPointsTime, 1000);
  order->activeLevelIndex = 149;
  // Both values differ from the table entries at 149, which are 3000 and 1000, so reading those
  // would show.
  level->maxPoints = 1234;
  level->zeroPointsTime = 500;
  // Just past the kept limit of 500 s, hence the minimum; with a limit of 1000 s the line would
  // apply instead.
  EXPECT_EQ(level->GetPoints(501), 10);
  EXPECT_EQ(level->maxPoints, 1234);
  EXPECT_EQ(level->zeroPointsTime, 500);
}

TEST_F(SingleLevelTest, CompletionScoresOnlyTheFirstTime) {
  Order(0);
  SingleLevel* level = Level("L1", LevelState::Active);
  Step();
  level->SetLevelStartTime();
  RunFor(70);  // slower than 60 s: 10 points
  level->LevelCompleted();
  EXPECT_EQ(LevelDoneDialog::levelDoneState, Done::FirstTime);
  EXPECT_EQ(Preferences::GetInt("previousScore"), 10);
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01L1"), "Completed");
  EXPECT_TRUE(log.Contains("Level: 0"));

  // Same asset, now Completed: the total must not grow.
  level->LevelCompleted();
  EXPECT_EQ(LevelDoneDialog::levelDoneState, Done::NthTime);
  EXPECT_EQ(Preferences::GetInt("previousScore"), 10);

  // The last level, FinalFinished since its first completion, is a repeat too: no points.
  level->levelState = LevelState::FinalFinished;
  level->LevelCompleted();
  EXPECT_EQ(LevelDoneDialog::levelDoneState, Done::NthTime);
  EXPECT_EQ(Preferences::GetInt("previousScore"), 10);
  EXPECT_EQ(level->levelState, LevelState::Completed);  // the level order marks it final again

  // A skipped level completed on a replay is a first completion.
  for (LevelState skipped : {LevelState::Skipped, LevelState::FinalSkipped}) {
    // Written straight to the field, so the outcome depends on the state in memory and not on a
    // stored one.
    level->levelState = skipped;
    level->LevelCompleted();
    EXPECT_EQ(LevelDoneDialog::levelDoneState, Done::FirstTime) << engine::EnumName(skipped);
  }
  // The start time was never reset, so both runs are again slower than 60 s: 10 + 10 + 10.
  EXPECT_EQ(Preferences::GetInt("previousScore"), 30);
}

TEST_F(SingleLevelTest, SkippingStoresOnlyFromActive) {
  SingleLevel* replayed = Level("L1", LevelState::Completed);
  replayed->LevelSkipped();
  EXPECT_EQ(LevelDoneDialog::levelDoneState, Done::Skipped);
  EXPECT_EQ(replayed->levelState, LevelState::Completed);
  // The refused change leaves no key behind, although the dialog was told of the skip.
  EXPECT_FALSE(Preferences::HasKey("LevelStateOffice01L1"));

  SingleLevel* frontier = Level("L2", LevelState::Active);
  frontier->LevelSkipped();
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01L2"), "Skipped");
}

TEST_F(SingleLevelTest, RestartingTheScriptClearsTheFlowButNotActiveFlagsOrSideConditions) {
  Interfaces::Tasks::TaskCollection group;
  group.isActive = true;
  group.isFinished = true;
  group.skipHint = true;
  Interfaces::Tasks::SingleTask task;
  task.isCompleted = true;
  // Relies on a newly made task already having one condition.
  task.conditions[0].completed = true;
  // The group holds a copy of the task, which is why the checks below read group.tasks.
  group.tasks = {task};
  Interfaces::Tasks::TaskCondition side;
  side.completed = true;
  group.nonFlowConditions = {side};
  SingleLevel* level = Level("L1");
  // The empty first slot must be stepped over and the group behind it still reset.
  level->taskCollection = {nullptr, &group};
  level->SetAllNotCompleted();
  EXPECT_FALSE(group.isFinished);
  EXPECT_FALSE(group.skipHint);
  EXPECT_TRUE(group.isActive);
  EXPECT_FALSE(group.tasks[0].isCompleted);
  EXPECT_FALSE(group.tasks[0].conditions[0].completed);
  EXPECT_TRUE(group.nonFlowConditions[0].completed);
}

}  // namespace
}  // namespace shell_testing
