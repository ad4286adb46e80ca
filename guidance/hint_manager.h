#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

class SingleLevel;

// The hint and skip entry points; walks the current level's task script for the next step.
class HintManager : public engine::Component {
  ENGINE_TYPE(HintManager, engine::Component)

 public:
  // Why the hint hand is held back.
  enum class HintBlockReason : int32_t { MouseDown = 0, DialogOpen = 1, Default = 2, TutorialDisabled = 3 };

  static inline engine::Ref<HintManager> instance;

  // The level being played; its task script is what the hints walk.
  engine::Ref<SingleLevel> currentLevel;
  // Number of the hint group opened (paid for) on this level; -1 for none.
  int activeHintGroup = -1;
  // False while hints are held back.
  bool hintEnabled = true;
  // The reasons the hand is held back for; a reason may be listed more than once.
  std::vector<HintBlockReason> blockReasons;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Per-level reset: no hint group open, the current level taken from the level controller.
  virtual void Setup();
  // The player's hint button.
  virtual void HintButtonClicked();
  // The skip-minigame button: the skip buttons' dark panel goes off; with a current minigame one
  // skip is spent, "MiniGame Skipped" is announced and the minigame is skipped.
  virtual void SkipMiniGameClicked();
  // Shows the next open condition when it lies in the hint group already open.
  virtual void TasksChanged();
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
};
