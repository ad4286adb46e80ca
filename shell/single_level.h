#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/tasks/task_collection.h"

// The data asset of one level: its name and world, its task script, its progress and download
// state (each kept in the preferences store under its own key, as the enum name) and the numbers
// that score a finished level.
class SingleLevel : public engine::Asset {
  ENGINE_TYPE(SingleLevel, engine::Asset)

 public:
  enum class Worlds : int32_t {
    Office01, Office02, Office03, Office04, Office05, Office06, Office07, Office08, Office09, Office10,
    Office11, Office12, Office13, Office14, Office15, Office16, Office17, Office18, Office19, Office20,
    Office21, Office22, Office23, Office24, Office25,
    OfficeT01, OfficeT02, OfficeT03, OfficeT04, OfficeT05,
  };
  enum class DownloadState : int32_t {
    InBuild = 0,
    Downloaded = 1,
    NotDownloaded = 2,
    NotButShouldBeDownloaded = 3,
  };
  enum class LevelState : int32_t {
    Locked = 0,
    // The frontier level: the one the play button continues.
    Active = 1,
    Skipped = 2,
    Completed = 3,
    // The last level of the play list, completed or skipped.
    FinalFinished = 4,
    FinalSkipped = 5,
  };

  // Length of the two score tables (by play-list index).
  static constexpr int kScoreTableLength = 150;
  static std::vector<int> DefaultZeroPointTimes();
  static std::vector<int> DefaultMaxPointAwarded();

  std::string levelName;
  // Position in the play list; written by the level order when it starts a level by index.
  int levelIndex = 0;
  Worlds levelWorld = Worlds::Office01;
  std::vector<std::string> interactablesNames;
  std::vector<std::string> zoomZoneNames;
  std::vector<std::string> reactionIds;
  // The level's task groups in script order; an empty slot is skipped.
  std::vector<engine::Ref<Interfaces::Tasks::TaskCollection>> taskCollection;
  std::string levelDescription;
  DownloadState downloadState = DownloadState::InBuild;
  LevelState levelState = LevelState::Locked;
  // Real time since start-up when the content finished loading.
  float levelStartedTime = 0;
  int maxPoints = 1000;
  float maxPointsTime = 10;
  float zeroPointsTime = 600;
  std::vector<int> zeroPointTimes = DefaultZeroPointTimes();
  std::vector<int> maxPointAwarded = DefaultMaxPointAwarded();

  // Preference keys: "LevelState" / "LevelDownloadState" + world name + level name.
  std::string LevelStateKey() const;
  std::string DownloadStateKey() const;

  void SaveLevelState();
  // A missing key, or a stored text that names no state, leaves the value in memory.
  void LoadLevelState();
  void ClearLevelsState();
  void SetLevelState(LevelState state);
  void SetLevelActive();
  // Only a locked level becomes active.
  void SetLevelActiveIfNotPassed();
  void SetLevelFinalFinished();
  // Unless the level is FinalFinished.
  void SetLevelFinalSkipped();

  void SaveDownloadState();
  void LoadDownloadState();
  void ClearDownloadState();
  void SetDownloadState(DownloadState state);

  // The world name, world + "_" + level name, and the level name.
  std::vector<std::string> GetLabelsForDownload() const;

  // Restarts the script: every group, task and condition of the flow not completed (active
  // flags and side conditions untouched).
  void SetAllNotCompleted();
  void SetLevelStartTime();
  float GetTimeSpentOnLevel() const;
  // Tells the gameplay screen that a level is starting.
  void LevelStarted();

  // The level ends: the outcome for the level-done dialog, the score of a first completion, the
  // stored state.
  void LevelCompleted();
  void LevelSkipped();
  int GetPoints(float secondsUsed);

  // Hands each task group its save path (level name + group index); the groups store nothing.
  void SaveData();
  void LoadData();
};
