/*
 * Keeps one level's progress and download state in step with the preferences store, scores a
 * finished level and resets its task script. Setters change the field in memory and then write its
 * enum name under a key made of world and level name; loaders read it back and leave the field
 * alone when nothing usable is stored. A timed run goes from SetLevelStartTime to LevelCompleted,
 * which turns the elapsed time into points through GetPoints, adds them to one running total and
 * leaves the outcome in LevelDoneDialog's static state. Level order, gameplay screen and game
 * services are reached through their static instances, each checked for null before use.
 */
#include "shell/single_level.h"

#include <initializer_list>
#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/data/preferences.h"
#include "services/game_services_controller.h"
#include "shell/gameplay_screen.h"
#include "shell/level_done_dialog.h"
#include "shell/level_order.h"

using engine::Preferences;

namespace {

// A table of kScoreTableLength entries from (last index of a range, value) pairs in order.
std::vector<int> Table(std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<int> t;
  t.reserve(SingleLevel::kScoreTableLength);
  // Each pair fills from the current length up to and including its last index, so the pairs must
  // ascend: {2, 60}, {4, 80} gives 60, 60, 60, 80, 80. A pair whose index is already covered adds
  // nothing.
  for (const auto& [last, value] : ranges)
    while (int(t.size()) <= last) t.push_back(value);
  return t;
}

// Reads an enum stored by name; a text that names no value keeps `value` and is logged.
template <class E>
void LoadState(const std::string& key, E& value, const char* what) {
  // A state that was never saved is normal and stays silent; only a stored value that cannot be
  // parsed is logged.
  if (!Preferences::HasKey(key)) return;
  const std::string stored = Preferences::GetString(key);
  if (std::optional<E> parsed = engine::EnumParse<E>(stored)) {
    value = *parsed;
    return;
  }
  // Named as it is stored: an int or a float is not the empty text GetString answers for it.
  engine::Debug::LogWarning(engine::Debug::Excerpt(key) + ": the stored " + what + " is " +
                            engine::Preferences::store().Describe(key) + ", which names no value; keeping " +
                            engine::EnumName(value));
}

// One key for all levels: LevelCompleted adds the points of each first completion to the total
// kept here.
const char* const kPreviousScore = "previousScore";

}  // namespace

// Seconds after which a finished level earns only 10 points; index 3 falls under {4, 80}, so its
// limit is 80 seconds. The last pair must end at index 149 to give kScoreTableLength entries.
std::vector<int> SingleLevel::DefaultZeroPointTimes() {
  return Table({{2, 60}, {4, 80}, {8, 100}, {12, 150}, {16, 200}, {20, 250}, {25, 300}, {31, 350}, {38, 400},
                {48, 450}, {58, 500}, {68, 550}, {79, 600}, {88, 650}, {98, 700}, {108, 750}, {118, 800},
                {128, 850}, {138, 900}, {149, 1000}});
}

// The most points to be earned at each index. GetPoints reads both tables at the same index and
// only if both hold it, so shortening one also cuts off the other.
std::vector<int> SingleLevel::DefaultMaxPointAwarded() {
  return Table({{0, 100},   {1, 110},   {3, 120},   {4, 150},   {6, 160},   {7, 170},   {8, 180},   {10, 200},
                {13, 230},  {16, 250},  {19, 280},  {22, 320},  {25, 360},  {28, 400},  {32, 450},  {36, 500},
                {40, 550},  {44, 600},  {48, 650},  {52, 700},  {56, 750},  {60, 800},  {64, 850},  {68, 900},
                {74, 1000}, {79, 1100}, {84, 1200}, {89, 1300}, {94, 1400}, {99, 1500}, {104, 1600}, {109, 1700},
                {114, 1800}, {119, 1900}, {124, 2000}, {130, 2200}, {136, 2400}, {142, 2600}, {148, 2800},
                {149, 3000}});
}

// The parts are joined without a separator, as in "LevelStateOffice01L1". Renaming a level or a
// world's registered name changes the key, and progress saved before is no longer found.
std::string SingleLevel::LevelStateKey() const { return "LevelState" + engine::EnumName(levelWorld) + levelName; }

// The separate prefix keeps this state from overwriting the progress state of the same level.
std::string SingleLevel::DownloadStateKey() const {
  return "LevelDownloadState" + engine::EnumName(levelWorld) + levelName;
}

void SingleLevel::SaveLevelState() { Preferences::SetString(LevelStateKey(), engine::EnumName(levelState)); }

// The field is passed by reference, so whatever it holds before the call is the fallback.
void SingleLevel::LoadLevelState() { LoadState(LevelStateKey(), levelState, "level state"); }

// Removes only the stored copy; levelState keeps its value, and a later save writes it back.
void SingleLevel::ClearLevelsState() { Preferences::DeleteKey(LevelStateKey()); }

void SingleLevel::SetLevelState(LevelState state) {
  // The field has to change first, since SaveLevelState writes what it holds.
  levelState = state;
  SaveLevelState();
}

// Unconditional: this also turns a completed level back to Active, which SetLevelActiveIfNotPassed
// avoids.
void SingleLevel::SetLevelActive() { SetLevelState(LevelState::Active); }

void SingleLevel::SetLevelActiveIfNotPassed() {
  // In any other state nothing is written either, so skipped and completed levels keep their
  // record.
  if (levelState == LevelState::Locked) SetLevelState(LevelState::Active);
}

void SingleLevel::SetLevelFinalFinished() { SetLevelState(LevelState::FinalFinished); }

void SingleLevel::SetLevelFinalSkipped() {
  // Only FinalFinished holds out against a skip; a level that is merely Completed does become
  // FinalSkipped.
  if (levelState != LevelState::FinalFinished) SetLevelState(LevelState::FinalSkipped);
}

void SingleLevel::SaveDownloadState() { Preferences::SetString(DownloadStateKey(), engine::EnumName(downloadState)); }

void SingleLevel::LoadDownloadState() { LoadState(DownloadStateKey(), downloadState, "download state"); }

void SingleLevel::ClearDownloadState() { Preferences::DeleteKey(DownloadStateKey()); }

void SingleLevel::SetDownloadState(DownloadState state) {
  downloadState = state;
  SaveDownloadState();
}

std::vector<std::string> SingleLevel::GetLabelsForDownload() const {
  const std::string world = engine::EnumName(levelWorld);
  return {world, world + "_" + levelName, levelName};
}

void SingleLevel::SetAllNotCompleted() {
  for (const auto& ref : taskCollection) {
    Interfaces::Tasks::TaskCollection* group = ref.get();
    if (!group) continue;
    group->isFinished = false;
    group->skipHint = false;
    // Tasks and conditions are taken by reference, so the flags change in the group itself and not
    // in a copy.
    for (Interfaces::Tasks::SingleTask& task : group->tasks) {
      task.isCompleted = false;
      for (Interfaces::Tasks::TaskCondition& condition : task.conditions) condition.completed = false;
    }
  }
}

// Must run when play begins, because the score is measured from here. Without it the time counts
// from the last stored start, which is 0 by default.
void SingleLevel::SetLevelStartTime() { levelStartedTime = engine::Time::realtimeSinceStartup(); }

float SingleLevel::GetTimeSpentOnLevel() const { return engine::Time::realtimeSinceStartup() - levelStartedTime; }

void SingleLevel::LevelStarted() {
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->LevelStarting();
}

void SingleLevel::LevelCompleted() {
  LevelOrder* order = LevelOrder::instance.get();
  // Without a level order the level's own index is logged instead.
  engine::Debug::Log("Level: " + std::to_string(order ? order->startedLevelIndex : levelIndex));
  // A repeat is assumed first; the branch below turns it into a first completion. That test needs
  // the old state, so it has to stay ahead of the assignment of Completed.
  LevelDoneDialog::levelDoneState = LevelDoneDialog::LevelDoneState::NthTime;
  // The last level stays FinalFinished once completed: finishing it again is a repeat as well.
  if (levelState != LevelState::Completed && levelState != LevelState::FinalFinished) {
    LevelDoneDialog::levelDoneState = LevelDoneDialog::LevelDoneState::FirstTime;
    const int previous = Preferences::GetInt(kPreviousScore, 0);
    // Skipped and FinalSkipped levels get here too, so finishing a level after skipping it still
    // earns points.
    Preferences::SetInt(kPreviousScore, previous + GetPoints(GetTimeSpentOnLevel()));
  }
  // Set before the level order is asked about all levels, so that this level's new state is
  // already in place. The field is assigned directly and saved once at the end.
  levelState = LevelState::Completed;
  if (order && order->AreAllLevelsCompleted())
    if (GameServicesController* services = GameServicesController::instance.get()) services->AllLevelsCompleted();
  SaveLevelState();
}

void SingleLevel::LevelSkipped() {
  LevelDoneDialog::levelDoneState = LevelDoneDialog::LevelDoneState::Skipped;
  // The dialog hears of the skip in any case, but only an Active level changes: skipping out of a
  // replay does not cost a completed level its state.
  if (levelState == LevelState::Active) SetLevelState(LevelState::Skipped);
}

// The score falls in a straight line from maxPoints at maxPointsTime to nothing at zeroPointsTime,
// plus a small random part, and is never lower than 10 on that line. With 100 points, 10 s and 60
// s, a time of 35 s gives (35 - 60) * 100 / (10 - 60) = 50 plus the draw.
int SingleLevel::GetPoints(float secondsUsed) {
  // The upper bound is exclusive: a draw is 0 to 9.
  auto draw = [] { return engine::Random::Range(0, 10); };
  if (const LevelOrder* order = LevelOrder::instance.get()) {
    const int i = order->activeLevelIndex;
    // Indices 0 to 148 pass. Otherwise, or without a level order, maxPoints and zeroPointsTime
    // keep what they hold; values taken from the tables stay in the fields after the call.
    if (i >= 0 && i + 1 <= kScoreTableLength - 1 && i < int(zeroPointTimes.size()) && i < int(maxPointAwarded.size())) {
      zeroPointsTime = float(zeroPointTimes[i]);
      maxPoints = maxPointAwarded[i];
    }
  }
  if (secondsUsed < maxPointsTime) return maxPoints - draw();
  // Past this time the line below would go negative, so the minimum is returned without a draw.
  if (secondsUsed > zeroPointsTime) return 10;
  float p = (secondsUsed - zeroPointsTime) * float(maxPoints) / (maxPointsTime - zeroPointsTime) + float(draw());
  // Near the fast end the draw can lift the score over the maximum: 96.67 + 4 passes 100, so a new
  // draw is taken off 100 instead. At the slow end, 1 + 5 is raised to 10.
  if (p > float(maxPoints))
    p = float(maxPoints - draw());
  else if (p < 10)
    p = 10;
  // The fraction is cut off, not rounded: 98.67 becomes 98.
  return int(p);
}

void SingleLevel::SaveData() {
  // The number is the slot's position with empty slots counted, so emptying one slot leaves the
  // paths of the others unchanged, while reordering groups changes them.
  for (size_t i = 0; i < taskCollection.size(); ++i)
    if (auto* group = taskCollection[i].get()) group->SaveData(levelName + std::to_string(i));
}

void SingleLevel::LoadData() {
  // The paths must be built exactly as in SaveData for a group to get the same one back.
  for (size_t i = 0; i < taskCollection.size(); ++i)
    if (auto* group = taskCollection[i].get()) group->LoadData(levelName + std::to_string(i));
}

// These names become part of the preference keys and download labels, so changing one cuts off
// what was stored under it.
ENGINE_REGISTER_ENUM(SingleLevel::Worlds, {"Office01", SingleLevel::Worlds::Office01},
                     {"Office02", SingleLevel::Worlds::Office02}, {"Office03", SingleLevel::Worlds::Office03},
                     {"Office04", SingleLevel::Worlds::Office04}, {"Office05", SingleLevel::Worlds::Office05},
                     {"Office06", SingleLevel::Worlds::Office06}, {"Office07", SingleLevel::Worlds::Office07},
                     {"Office08", SingleLevel::Worlds::Office08}, {"Office09", SingleLevel::Worlds::Office09},
                     {"Office10", SingleLevel::Worlds::Office10}, {"Office11", SingleLevel::Worlds::Office11},
                     {"Office12", SingleLevel::Worlds::Office12}, {"Office13", SingleLevel::Worlds::Office13},
                     {"Office14", SingleLevel::Worlds::Office14}, {"Office15", SingleLevel::Worlds::Office15},
                     {"Office16", SingleLevel::Worlds::Office16}, {"Office17", SingleLevel::Worlds::Office17},
                     {"Office18", SingleLevel::Worlds::Office18}, {"Office19", SingleLevel::Worlds::Office19},
                     {"Office20", SingleLevel::Worlds::Office20}, {"Office21", SingleLevel::Worlds::Office21},
                     {"Office22", SingleLevel::Worlds::Office22}, {"Office23", SingleLevel::Worlds::Office23},
                     {"Office24", SingleLevel::Worlds::Office24}, {"Office25", SingleLevel::Worlds::Office25},
                     {"OfficeT01", SingleLevel::Worlds::OfficeT01}, {"OfficeT02", SingleLevel::Worlds::OfficeT02},
                     {"OfficeT03", SingleLevel::Worlds::OfficeT03}, {"OfficeT04", SingleLevel::Worlds::OfficeT04},
                     {"OfficeT05", SingleLevel::Worlds::OfficeT05})

ENGINE_REGISTER_ENUM(SingleLevel::DownloadState, {"InBuild", SingleLevel::DownloadState::InBuild},
                     {"Downloaded", SingleLevel::DownloadState::Downloaded},
                     {"NotDownloaded", SingleLevel::DownloadState::NotDownloaded},
                     {"NotButShouldBeDownloaded", SingleLevel::DownloadState::NotButShouldBeDownloaded})

ENGINE_REGISTER_ENUM(SingleLevel::LevelState, {"Locked", SingleLevel::LevelState::Locked},
                     {"Active", SingleLevel::LevelState::Active}, {"Skipped", SingleLevel::LevelState::Skipped},
                     {"Completed", SingleLevel::LevelState::Completed},
                     {"FinalFinished", SingleLevel::LevelState::FinalFinished},
                     {"FinalSkipped", SingleLevel::LevelState::FinalSkipped})

ENGINE_REGISTER_TYPE(SingleLevel) {
  // The text and the member pointer are independent, so renaming a C++ member does not require
  // changing its registered name.
  t.Field("levelName", &SingleLevel::levelName);
  t.Field("levelIndex", &SingleLevel::levelIndex);
  t.Field("levelWorld", &SingleLevel::levelWorld);
  t.Field("interactablesNames", &SingleLevel::interactablesNames);
  t.Field("zoomZoneNames", &SingleLevel::zoomZoneNames);
  t.Field("reactionIds", &SingleLevel::reactionIds);
  t.Field("taskCollection", &SingleLevel::taskCollection);
  t.Field("levelDescription", &SingleLevel::levelDescription);
  t.Field("downloadState", &SingleLevel::downloadState);
  t.Field("levelState", &SingleLevel::levelState);
  t.Field("levelStartedTime", &SingleLevel::levelStartedTime);
  t.Field("maxPoints", &SingleLevel::maxPoints);
  t.Field("maxPointsTime", &SingleLevel::maxPointsTime);
  t.Field("zeroPointsTime", &SingleLevel::zeroPointsTime);
  t.Field("zeroPointTimes", &SingleLevel::zeroPointTimes);
  t.Field("maxPointAwarded", &SingleLevel::maxPointAwarded);
  t.Method("SaveLevelState", &SingleLevel::SaveLevelState);
  t.Method("LoadLevelState", &SingleLevel::LoadLevelState);
  t.Method("ClearLevelsState", &SingleLevel::ClearLevelsState);
  t.Method("SetLevelState", &SingleLevel::SetLevelState);
  t.Method("SetLevelActive", &SingleLevel::SetLevelActive);
  t.Method("SetLevelActiveIfNotPassed", &SingleLevel::SetLevelActiveIfNotPassed);
  t.Method("SetLevelFinalFinished", &SingleLevel::SetLevelFinalFinished);
  t.Method("SetLevelFinalSkipped", &SingleLevel::SetLevelFinalSkipped);
  t.Method("SaveDownloadState", &SingleLevel::SaveDownloadState);
  t.Method("LoadDownloadState", &SingleLevel::LoadDownloadState);
  t.Method("ClearDownloadState", &SingleLevel::ClearDownloadState);
  t.Method("SetDownloadState", &SingleLevel::SetDownloadState);
  t.Method("SetAllNotCompleted", &SingleLevel::SetAllNotCompleted);
  t.Method("SetLevelStartTime", &SingleLevel::SetLevelStartTime);
  t.Method("GetTimeSpentOnLevel", &SingleLevel::GetTimeSpentOnLevel);
  t.Method("LevelStarted", &SingleLevel::LevelStarted);
  t.Method("LevelCompleted", &SingleLevel::LevelCompleted);
  t.Method("LevelSkipped", &SingleLevel::LevelSkipped);
  t.Method("GetPoints", &SingleLevel::GetPoints);
  t.Method("SaveData", &SingleLevel::SaveData);
  t.Method("LoadData", &SingleLevel::LoadData);
}
