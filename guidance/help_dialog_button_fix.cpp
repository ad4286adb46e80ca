/*
 * Turns a state into the look of one help-dialog button. SetButton picks the path by buttonType,
 * the path picks by state, and each change of look ends in SetLook. That one writes the press flag
 * and both badges together, so a badge from an earlier state does not stay on beside the new one.
 */
#include "guidance/help_dialog_button_fix.h"

#include "engine/core/registration.h"
#include "engine/ui/button.h"

void HelpDialogButtonFix::SetButton(HelpDialogButtonState state) {
  switch (buttonType) {
    case HelpDialogButtonType::HintButton: SetHintButton(state); break;
    case HelpDialogButtonType::SkipButton: SetSkipButton(state); break;
    case HelpDialogButtonType::SkipMinigameButton: break;
  }
}

void HelpDialogButtonFix::SetHintButton(HelpDialogButtonState state) {
  switch (state) {
    case HelpDialogButtonState::ActiveStandard: SetActiveStandardButton(); break;
    case HelpDialogButtonState::ActiveFree: SetActiveFreeButton(); break;
    case HelpDialogButtonState::Inactive: SetInactiveButton(); break;
  }
}

void HelpDialogButtonFix::SetSkipButton(HelpDialogButtonState state) {
  switch (state) {
    // Both active states share one result: a skip button given ActiveFree ends in SetLook(true,
    // true, false), usable with its balance badge.
    case HelpDialogButtonState::ActiveStandard:
    case HelpDialogButtonState::ActiveFree: SetActiveStandardButton(); break;
    case HelpDialogButtonState::Inactive: SetInactiveButton(); break;
  }
}

void HelpDialogButtonFix::SetLook(bool usable, bool balance, bool free) {
  // The button is looked up at each call, so it may be added to the object after this component.
  if (engine::Button* button = GetComponent<engine::Button>()) button->interactable = usable;
  if (BalanceHolder) BalanceHolder->SetActive(balance);
  if (FreeHolder) FreeHolder->SetActive(free);
}

// Names and enumerators are paired by hand here, so a new enumerator needs its own entry.
ENGINE_REGISTER_ENUM(HelpDialogButtonFix::HelpDialogButtonType,
                     {"HintButton", HelpDialogButtonFix::HelpDialogButtonType::HintButton},
                     {"SkipButton", HelpDialogButtonFix::HelpDialogButtonType::SkipButton},
                     {"SkipMinigameButton", HelpDialogButtonFix::HelpDialogButtonType::SkipMinigameButton})

ENGINE_REGISTER_ENUM(HelpDialogButtonFix::HelpDialogButtonState,
                     {"ActiveStandard", HelpDialogButtonFix::HelpDialogButtonState::ActiveStandard},
                     {"ActiveFree", HelpDialogButtonFix::HelpDialogButtonState::ActiveFree},
                     {"Inactive", HelpDialogButtonFix::HelpDialogButtonState::Inactive})

ENGINE_REGISTER_TYPE(HelpDialogButtonFix) {
  t.Field("buttonType", &HelpDialogButtonFix::buttonType);
  t.Field("BalanceHolder", &HelpDialogButtonFix::BalanceHolder);
  t.Field("FreeHolder", &HelpDialogButtonFix::FreeHolder);
  t.Method("SetButton", &HelpDialogButtonFix::SetButton);
  t.Method("SetActiveStandardButton", &HelpDialogButtonFix::SetActiveStandardButton);
  t.Method("SetActiveFreeButton", &HelpDialogButtonFix::SetActiveFreeButton);
  t.Method("SetInactiveButton", &HelpDialogButtonFix::SetInactiveButton);
}
