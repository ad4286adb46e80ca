#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

// The look of a help-dialog button: its balance badge, its free-hint badge, and whether the
// button on the same object can be pressed. A missing button or badge is skipped.
class HelpDialogButtonFix : public engine::Component {
  ENGINE_TYPE(HelpDialogButtonFix, engine::Component)

 public:
  enum class HelpDialogButtonType : int32_t { HintButton = 0, SkipButton = 1, SkipMinigameButton = 2 };
  // ActiveStandard: usable with the balance badge; ActiveFree: usable with the free badge;
  // Inactive: not usable, no badge.
  enum class HelpDialogButtonState : int32_t { ActiveStandard = 0, ActiveFree = 1, Inactive = 2 };

  HelpDialogButtonType buttonType = HelpDialogButtonType::HintButton;
  engine::Ref<engine::SceneObject> BalanceHolder;
  engine::Ref<engine::SceneObject> FreeHolder;

  // By `buttonType`; the minigame-skip button keeps its look.
  void SetButton(HelpDialogButtonState state);
  void SetHintButton(HelpDialogButtonState state);
  // A skip has no free look: ActiveFree shows the balance.
  void SetSkipButton(HelpDialogButtonState state);
  void SetSkipMinigameButton(HelpDialogButtonState /*state*/) {}
  void SetActiveStandardButton() { SetLook(true, true, false); }
  void SetActiveFreeButton() { SetLook(true, false, true); }
  void SetInactiveButton() { SetLook(false, false, false); }

 private:
  void SetLook(bool usable, bool balance, bool free);
};
