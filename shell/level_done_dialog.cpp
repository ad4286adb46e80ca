#include "shell/level_done_dialog.h"

#include "engine/core/registration.h"

void LevelDoneDialog::Awake() { instance = this; }

void LevelDoneDialog::OnDestroy() {
  if (instance == this) instance.reset();
}

ENGINE_REGISTER_ENUM(LevelDoneDialog::LevelDoneState, {"FirstTime", LevelDoneDialog::LevelDoneState::FirstTime},
                     {"Skipped", LevelDoneDialog::LevelDoneState::Skipped},
                     {"NthTime", LevelDoneDialog::LevelDoneState::NthTime})

ENGINE_REGISTER_TYPE(LevelDoneDialog) {}
