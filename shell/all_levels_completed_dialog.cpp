/*
 * Passes the dialog's request for more games on to the game details; without details the call does
 * nothing.
 */
#include "shell/all_levels_completed_dialog.h"

#include "engine/core/registration.h"
#include "shell/game_details.h"

void AllLevelsCompletedDialog::MoreGames() {
  if (GameDetails* details = gameDetails.get()) details->MoreGames();
}

ENGINE_REGISTER_TYPE(AllLevelsCompletedDialog) {
  t.Field("gameDetails", &AllLevelsCompletedDialog::gameDetails);
  t.Method("MoreGames", &AllLevelsCompletedDialog::MoreGames);
}
