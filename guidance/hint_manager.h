#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/tasks/task_condition.h"

class SingleLevel;
namespace Interfaces::Tasks {
class TaskCollection;
struct SingleTask;
}  // namespace Interfaces::Tasks

// What a hint shows and when it is paid for. A hint walks the current level's task script to the
// first condition not yet met, then leads the player into the zoom zone of its task, or announces
// it with its before-hint reaction, points the hand at it and swings the camera there. Hints are
// sold per hint group: the first hint that reaches a group not yet opened opens it and spends one
// hint from the wallet after the showing; later conditions of the open group are shown for free
// whenever the level's tasks change. Also the level and minigame skips, and the reasons that hold
// the hand back.
class HintManager : public engine::Component {
  ENGINE_TYPE(HintManager, engine::Component)

 public:
  // Why the hint hand is held back.
  enum class HintBlockReason : int32_t { MouseDown = 0, DialogOpen = 1, Default = 2, TutorialDisabled = 3 };

  // The next open condition of the walk, with its task and task group.
  struct OpenStep {
    Interfaces::Tasks::TaskCollection* group = nullptr;
    Interfaces::Tasks::SingleTask* task = nullptr;
    Interfaces::Tasks::TaskCondition* condition = nullptr;
  };

  static inline engine::Ref<HintManager> instance;

  // The level being played; its task script is what the hints walk.
  engine::Ref<SingleLevel> currentLevel;
  // Number of the hint group opened (paid for) on this level; -1 for none.
  int activeHintGroup = -1;
  // False from StopAndHoldHint until AllowHint.
  bool hintEnabled = true;
  // The `tutorialActive` of the last walk; a deferred hint walks with it again.
  bool isHintForTutorialActive = false;
  // The reasons the hand is held back for; a reason may be listed more than once.
  std::vector<HintBlockReason> blockReasons;
  // Set by the player's hint press, cleared when the help dialog opens.
  bool hintButtonJustClicked = false;
  // The object the camera was sent to last.
  std::string moveCameraString;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Per-level reset: no hint group open, the current level taken from the level controller.
  virtual void Setup();
  // The player's hint: on a tutorial level the tutorial hears of it first; a new group is paid.
  virtual void HintButtonClicked();
  // The tutorial's own press: a new group is opened without paying.
  virtual void TutorialHintButtonClicked();
  // Shows the next open condition when it lies in the hint group already open.
  virtual void TasksChanged();
  void RepeatHint() { FindNextCondition(false, false); }
  void FindNextConditionFromBlockedHint() { FindNextCondition(false, isHintForTutorialActive); }
  // The walk: shows the next open condition when its group is open, or, with `checkForNewGroup`,
  // opens its group and then (unless `tutorialActive`) spends one hint.
  void FindNextCondition(bool checkForNewGroup, bool tutorialActive);
  // Leads the player into the zone (the zoom-zone guide) and moves the camera towards it; false
  // (and no camera move) when the guide pointed nowhere.
  bool ShowHintForZoomZone(std::string zoomZone);
  // The before-hint reaction, the hand and the camera. False when the condition lacks the names
  // its kind needs: the hint ends there (logged).
  bool ShowStandardHintForCondition(Interfaces::Tasks::TaskCondition condition);
  // While no zoom zone is open, the camera moves to the named zone (or the room-level zone holding
  // it), else to the last of the names, zooming in where the hand allows it.
  void CheckIfVisible(std::vector<std::string> interactableNames, std::string zoomZone, bool isDrag);
  // The innermost open zoom zone; "default" for the room.
  std::string GetActiveZone() const;

  // The level skip: one skip spent when there is one, then "Level Skipped" is announced.
  void SkipButtonClicked();
  // The skip-minigame button: the skip buttons' dark panel goes off; with a current minigame one
  // skip is spent, "MiniGame Skipped" is announced, the minigame is skipped and every minigame is
  // told.
  virtual void SkipMiniGameClicked();

  // Lists the reason and holds the hint hand back.
  void StopAndHoldHint(HintBlockReason reason);
  // Unlists the reason (every occurrence of MouseDown and TutorialDisabled, one of the others);
  // with none left the hand is allowed again.
  void RemoveBlockReason(HintBlockReason reason);
  // Allows the hand whatever reasons are listed.
  void AllowHint();
  bool IsHintEnabled() const { return hintEnabled; }
  // "BLOCK REASONS LIST : " and each listed reason, for the log.
  std::string GetBlockReasons() const;

  // True when the current level is one of the tutorial levels.
  bool CheckIfTutorialLevel() const;
  // True when the next open step carries the reaction "Finish level".
  bool IsFinishLevelNext();
  // The next open condition is a minigame's completion.
  bool IsMiniGameNext();
  // The next open condition lies in the open hint group.
  bool HasUnfinishedTasksInActiveGroup();
  // The walk to the next open condition (empty zone ids of the tasks passed read "default").
  std::optional<OpenStep> FindOpenStep();

 private:
  // The hand's masking is switched off.
  void UnmaskHand();
  // The zone guide when the step's task lies in another zone than the open one, else the
  // standard hint; false when the hint ended early.
  bool ShowStep(const OpenStep& step);
};
