#include "guidance/help_dialog.h"

#include <stdexcept>

#include "economy/user_inventory.h"
#include "engine/core/registration.h"
#include "shell/gameplay_screen.h"

void HelpDialog::Awake() { instance = this; }

void HelpDialog::OnDestroy() {
  if (instance == this) instance.reset();
}

void HelpDialog::OnEnable() {
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->ActivateHelpButton(false);
}

void HelpDialog::OnDisable() {
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->ActivateHelpButton(true);
}

void HelpDialog::RefreshHelpDialog() {
  if (isMiniGameShown)
    MiniGameOpen();
  else
    MiniGameClose();
}

namespace {
HelpDialog::ButtonState ByBalance(int balance) {
  return balance >= 1 ? HelpDialog::ButtonState::Active : HelpDialog::ButtonState::Missing;
}
}  // namespace

void HelpDialog::MiniGameOpen() {
  isMiniGameShown = true;
  const int skips = inventory ? inventory->skipsBalance : 0;
  SetHintButton(ButtonState::Disabled, 0);
  SetSkipButton(ButtonState::Disabled, 0);
  SetSkipMiniGameButton(ByBalance(skips), skips);
}

void HelpDialog::MiniGameClose() {
  isMiniGameShown = false;
  const int hints = inventory ? inventory->hintsBalance : 0;
  const int skips = inventory ? inventory->skipsBalance : 0;
  SetSkipMiniGameButton(ButtonState::Disabled, 0);
  SetHintButton(ByBalance(hints), hints);
  SetSkipButton(ByBalance(skips), skips);
}

void HelpDialog::SetHintButton(ButtonState state, int /*balance*/) { SetEntry(0, 2, state); }
void HelpDialog::SetSkipButton(ButtonState state, int /*balance*/) { SetEntry(3, 4, state); }
void HelpDialog::SetSkipMiniGameButton(ButtonState state, int /*balance*/) { SetEntry(5, 6, state); }

void HelpDialog::SetEntry(size_t entry, size_t replacement, ButtonState state) {
  bool showEntry = false, showReplacement = false;
  switch (state) {
    case ButtonState::Active: showEntry = true; break;
    case ButtonState::Missing: showReplacement = true; break;
    case ButtonState::Disabled: break;
    default: throw std::out_of_range("state");
  }
  auto set = [this](size_t i, bool on) {
    if (i < helpButtons.size())
      if (engine::SceneObject* o = helpButtons[i].get()) o->SetActive(on);
  };
  set(entry, showEntry);
  set(replacement, showReplacement);
}

ENGINE_REGISTER_ENUM(HelpDialog::ButtonState, {"Active", HelpDialog::ButtonState::Active},
                     {"Missing", HelpDialog::ButtonState::Missing}, {"Disabled", HelpDialog::ButtonState::Disabled})

ENGINE_REGISTER_TYPE(HelpDialog) {
  t.Field("helpButtons", &HelpDialog::helpButtons);
  t.Field("inventory", &HelpDialog::inventory);
  t.Field("isMiniGameShown", &HelpDialog::isMiniGameShown);
  t.Method("RefreshHelpDialog", &HelpDialog::RefreshHelpDialog);
  t.Method("MiniGameOpen", &HelpDialog::MiniGameOpen);
  t.Method("MiniGameClose", &HelpDialog::MiniGameClose);
}
