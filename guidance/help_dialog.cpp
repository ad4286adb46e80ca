/*
 * Decides which help entries are shown, from the inventory and from whether a minigame is open,
 * and sets the look of the tutorial's hint and skip buttons. RefreshHelpDialog is the centre: it
 * runs on each enabling and on each inventory refresh while enabled, and leads through
 * MiniGameOpen or MiniGameClose down to SetEntry. Enabling and disabling also switch the gameplay
 * screen's help button off and on. On the fourth tutorial level, leaving the dialog without a hint
 * click makes it signal the tutorial dialog.
 */
#include "guidance/help_dialog.h"

#include <stdexcept>
#include <utility>

#include "economy/economy_manager.h"
#include "economy/user_inventory.h"
#include "engine/core/registration.h"
#include "engine/ui/button.h"
#include "guidance/help_dialog_button_fix.h"
#include "guidance/hint_manager.h"
#include "guidance/kv_tutorial_control.h"
#include "guidance/kv_tutorial_dialog.h"
#include "shell/gameplay_screen.h"
#include "shell/level_manager.h"
#include "shell/single_level.h"
#include "shell/ui_manager.h"

using Look = HelpDialogButtonFix::HelpDialogButtonState;

namespace {

// Never yields Disabled; hiding a button altogether is left to the minigame switch.
HelpDialog::ButtonState ByBalance(bool hasOne) {
  return hasOne ? HelpDialog::ButtonState::Active : HelpDialog::ButtonState::Missing;
}

// A button without the HelpDialogButtonFix component keeps its look.
void SetLook(const engine::Ref<engine::Button>& button, Look look) {
  if (!button) return;
  if (HelpDialogButtonFix* fix = button->GetComponent<HelpDialogButtonFix>()) fix->SetButton(look);
}

// The hint button's usable look: the free badge while free hints are left.
Look HintLook() {
  // Without an economy manager the button gets the standard look, not the free badge.
  Economy::EconomyManager* economy = Economy::EconomyManager::instance.get();
  return economy && economy->HasFreeHints(1) ? Look::ActiveFree : Look::ActiveStandard;
}

}  // namespace

void HelpDialog::Awake() { instance = this; }

void HelpDialog::Start() {
  if (UIManager* ui = UIManager::instance.get())
    ui->closeDialog.AddListener([this](DialogIDs id) { CloseDialog(id); }, this);
}

void HelpDialog::OnDestroy() {
  // Clears the reference only if it still points here, so destroying an older dialog does not drop
  // a newer one that has since woken.
  if (instance == this) instance.reset();
}

void HelpDialog::OnEnable() {
  // The balance listener is gone while the dialog is disabled, so the entries are brought up to
  // date here before listening again.
  RefreshHelpDialog();
  balanceListener_ = Economy::EconomyManager::refreshInventory.AddListener([this] { RefreshHelpDialog(); }, this);
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->ActivateHelpButton(false);
  // Starts the flag afresh for this opening. TutorialWaitsForHint reads it later to tell whether
  // the hint button was clicked in the meantime.
  if (HintManager* hints = HintManager::instance.get()) hints->hintButtonJustClicked = false;
}

void HelpDialog::OnDisable() {
  Economy::EconomyManager::refreshInventory.RemoveListener(balanceListener_);
  balanceListener_ = 0;
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->ActivateHelpButton(true);
  const KvTutorialControl* tutorial = KvTutorialControl::instance.get();
  // The order of the two tests matters: TutorialWaitsForHint returns true only when the tutorial
  // control exists, so pencil_picked is not read through a null pointer.
  if (!TutorialWaitsForHint() || tutorial->pencil_picked) return;
  if (KvTutorialDialog* dialog = KvTutorialDialog::instance.get()) dialog->InvokeTutorialEvent(3);
}

// Unlike OnDisable, this does not look at pencil_picked; the hand is hidden whether or not the
// pencil was taken.
void HelpDialog::CloseDialog(DialogIDs id) {
  if (id != DialogIDs::HelpDialog || !TutorialWaitsForHint()) return;
  if (KvTutorialDialog* dialog = KvTutorialDialog::instance.get()) dialog->HideTutorialHand();
}

// True only when the tutorial is active, the loaded level's name equals kTutorialLevelFour
// exactly, and a hint manager exists with no hint click noted. If any of these objects is absent
// the answer is false, so callers then do nothing.
bool HelpDialog::TutorialWaitsForHint() {
  const KvTutorialControl* tutorial = KvTutorialControl::instance.get();
  if (!tutorial || !tutorial->IsTutorialActiveOnLevel()) return false;
  const LevelManager* loader = LevelManager::instance.get();
  if (!loader || !loader->singleLevel || loader->singleLevel->levelName != kTutorialLevelFour) return false;
  const HintManager* hints = HintManager::instance.get();
  return hints && !hints->hintButtonJustClicked;
}

// Either branch sets isMiniGameShown to the value it already has, so a refresh redraws the current
// mode and never switches it.
void HelpDialog::RefreshHelpDialog() {
  UpdateFakeGraphic();
  if (isMiniGameShown)
    MiniGameOpen();
  else
    MiniGameClose();
}

void HelpDialog::UpdateFakeGraphic() {
  const KvTutorialDialog* tutorial = KvTutorialDialog::instance.get();
  // Without a tutorial dialog the stage is 0 and both buttons are usable. Stage 1 leaves the hint
  // usable and greys only the skip; stage -1 makes both inactive.
  const int stage = tutorial ? tutorial->tutorialHelpStep : 0;
  if (stage == -1) {
    SetLook(hintButtonTutorial, Look::Inactive);
    SetLook(skipButtonTutorial, Look::Inactive);
  } else {
    if (hintButtonTutorial) SetLook(hintButtonTutorial, HintLook());
    SetLook(skipButtonTutorial, stage == 1 ? Look::Inactive : Look::ActiveStandard);
  }
  // Runs at every stage, so the close panel is on even while both buttons are inactive.
  if (closePanel) closePanel->gameObject().SetActive(true);
}

void HelpDialog::MiniGameOpen() {
  isMiniGameShown = true;
  SetHintButton(ButtonState::Disabled, 0);
  SetSkipButton(ButtonState::Disabled, 0);
  // The minigame skip draws on the same skip balance as the ordinary skip button. A null inventory
  // counts as an empty one and shows the replacement.
  SetSkipMiniGameButton(ByBalance(inventory && inventory->HasSkips(1)), 0);
}

// With one paid hint and no skips, objects 0 and 4 are switched on and 2, 3, 5 and 6 off.
void HelpDialog::MiniGameClose() {
  isMiniGameShown = false;
  SetSkipMiniGameButton(ButtonState::Disabled, 0);
  // Paid hints only: free hints show on the hint button's badge.
  SetHintButton(ByBalance(inventory && inventory->HasHints(1)), 0);
  SetSkipButton(ByBalance(inventory && inventory->HasSkips(1)), 0);
}

void HelpDialog::SetHintButton(ButtonState state, int /*balance*/) { SetEntry(0, 2, state); }
void HelpDialog::SetSkipButton(ButtonState state, int /*balance*/) { SetEntry(3, 4, state); }
void HelpDialog::SetSkipMiniGameButton(ButtonState state, int /*balance*/) { SetEntry(5, 6, state); }

// Active shows the entry, Missing shows its replacement, and Disabled hides both. A value outside
// the enum throws before any object is touched.
void HelpDialog::SetEntry(size_t entry, size_t replacement, ButtonState state) {
  bool showEntry = false, showReplacement = false;
  switch (state) {
    case ButtonState::Active: showEntry = true; break;
    case ButtonState::Missing: showReplacement = true; break;
    case ButtonState::Disabled: break;
    default: throw std::out_of_range("state");
  }
  // Both indices must exist in helpButtons, up to 6 for the minigame skip; an empty reference at
  // an index is skipped.
  for (auto [i, on] : {std::pair{entry, showEntry}, std::pair{replacement, showReplacement}})
    if (engine::SceneObject* o = helpButtons.at(i).get()) o->SetActive(on);
}

ENGINE_REGISTER_ENUM(HelpDialog::ButtonState, {"Active", HelpDialog::ButtonState::Active},
                     {"Missing", HelpDialog::ButtonState::Missing}, {"Disabled", HelpDialog::ButtonState::Disabled})

ENGINE_REGISTER_TYPE(HelpDialog) {
  // These names are plain strings, so renaming a member in C++ does not change the name registered
  // for it.
  t.Field("helpButtons", &HelpDialog::helpButtons);
  t.Field("inventory", &HelpDialog::inventory);
  t.Field("hintButtonTutorial", &HelpDialog::hintButtonTutorial);
  t.Field("skipButtonTutorial", &HelpDialog::skipButtonTutorial);
  t.Field("closePanel", &HelpDialog::closePanel);
  t.Field("isMiniGameShown", &HelpDialog::isMiniGameShown);
  t.Method("CloseDialog", &HelpDialog::CloseDialog);
  t.Method("RefreshHelpDialog", &HelpDialog::RefreshHelpDialog);
  t.Method("UpdateFakeGraphic", &HelpDialog::UpdateFakeGraphic);
  t.Method("MiniGameOpen", &HelpDialog::MiniGameOpen);
  t.Method("MiniGameClose", &HelpDialog::MiniGameClose);
  t.Method("SetHintButton", &HelpDialog::SetHintButton);
  t.Method("SetSkipButton", &HelpDialog::SetSkipButton);
  t.Method("SetSkipMiniGameButton", &HelpDialog::SetSkipMiniGameButton);
}
