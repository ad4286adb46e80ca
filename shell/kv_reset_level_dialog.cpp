/*
 * Passes the restart to the current level order, and does nothing without one.
 */
#include "shell/kv_reset_level_dialog.h"

#include "engine/core/registration.h"
#include "shell/level_order.h"

void KvResetLevelDialog::ResetLevel() {
  if (LevelOrder* order = LevelOrder::instance.get()) order->RestartLevel();
}

ENGINE_REGISTER_TYPE(KvResetLevelDialog) { t.Method("ResetLevel", &KvResetLevelDialog::ResetLevel); }
