#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "level/reactions/reaction_object.h"
#include "shell/single_level.h"

class LevelManager;
namespace engine {
class RichText;
}

// The ordered list of level assets authored in the editor.
using LevelsReordable = std::vector<engine::Ref<SingleLevel>>;

// Owns the play list: which levels exist, in which order the player meets them, the frontier
// ("active") level and the level started for play. At launch it rebuilds the play list from the
// saved order and level states and loads the active level; it ends a level on "Finish level" or
// "Level Skipped", moves the frontier on, and its common exit loads the next level.
class LevelOrder : public engine::Component {
  ENGINE_TYPE(LevelOrder, engine::Component)

 public:
  // The saved play order: {"levelNames":[...]} under "DefaultLevelOrder".
  struct LevelsOrderList {
    ENGINE_RECORD(LevelsOrderList)
    std::vector<std::string> levelNames;

    std::string GetJson() const;
    // False (logged, unchanged) when the text is not a valid order.
    bool LoadFromJson(const std::string& json);
  };

  static constexpr const char* kOrderKey = "DefaultLevelOrder";

  engine::Ref<LevelManager> levelManager;
  LevelsReordable defaultLevels;
  // The play list; every index of this class points into it.
  std::vector<engine::Ref<SingleLevel>> finalLevels;
  std::vector<engine::Ref<SingleLevel>> tempOrderLevels;
  // Published when the component is constructed (no guard against a second copy).
  static inline engine::Ref<LevelOrder> instance;
  bool foundActive = false;
  int activeLevelIndex = 0;
  int startedLevelIndex = 0;
  // Every level counts as Completed in memory at each build.
  bool unlockAllLevels = false;
  // Development mode: load the level already set on the loader instead of the active one.
  bool loadFromScene = false;
  // A level to play next whatever the saves say (the launch's --level): at the next build of the
  // play list the levels before it are saved as won (those skipped stay skipped), it as the one
  // to play, and an active level after it as locked. Used once; a name of no level logs an error.
  static inline std::string launchLevel;
  engine::RoutineHandle _checkAllLevelsDownloadState;
  // The end of the current level has been handled; further end reactions are ignored until the
  // common exit.
  bool levelDoneCheck = false;
  engine::Ref<engine::RichText> levelText;
  // Seconds between a level's finish and its level-done dialog, so that the last step's reaction
  // is seen; gameplay is blocked meanwhile. 0 opens the dialog at once (a skip always does).
  float levelDoneDialogDelay = 0;
  bool isActiveLevelPlaying = false;
  bool checkedAddressablesLevels = false;

  LevelOrder();
  void Start() override;
  void OnDestroy() override;

  // ---- launch ----
  void SortLevelsByOrder(bool loadLevelAfterGenerate);
  void GenerateLevels(bool loadLevelAfterGenerate);
  void ApplyLaunchLevel(const std::string& name);
  void ContinueLoading();
  void SpawnActiveLevel();
  void LoadLevelFromScene();
  void FetchLevelOrderFailed();
  void FetchLevelOrderCompleted();

  // ---- play ----
  void ActiveLevelStarted();
  void SpawnLevelByIndex(int index, bool forceLoad);
  void RestartLevel();
  void ExitNotFinishedLevel();
  void LevelFinishedReaction(std::string reactionId, ReactionObject::CompletionType completionType);
  // The common exit after the post-level dialogs.
  void LevelCompletedDialogClosed();
  void ResetLevelDoneCheck();

  // ---- questions ----
  bool IsWallHit();
  int GetIndexLastDownloadedLevel() const;
  void StartCheckAllLevelsDownloadState();
  // After every load; the first one starts the download-state check.
  void LevelLoaded();
  bool AreAllLevelsCompleted() const;
  int GetActiveLevelIndex() const { return activeLevelIndex; }
  int GetCurrentLevelIndex() const { return startedLevelIndex; }

  // ---- development ----
  void LockAllLevelsAfterFirst();
  void UnLockAllLevels();
  void UnlockAllLevelsUntil(int var);
  SingleLevel* GetNextDefaultSingleLevel(SingleLevel* current) const;
  SingleLevel* GetPreviousDefaultSingleLevel(SingleLevel* current) const;

 private:
  // The play-list entry, or null (logged) when the index is outside it.
  SingleLevel* Entry(int index, const char* what) const;
  // Destroys the loader's current content (when it holds a level), then loads `level`, the
  // play-list entry `index`.
  void LoadOnLoader(SingleLevel* level, int index);
  void SetLevelText(int index);
  void CloseLevel();
  void MoveOn(bool finished);
  engine::Routine CheckAllLevelsDownloadState();
  engine::Routine ShowLevelDoneAfter(float delay);

  engine::ListenerId reactionListener_ = 0;
};
