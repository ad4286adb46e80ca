/*
 * Registers the type and its empty handler under the name "ResetProgress".
 */
#include "shell/kv_reset_progress_dialog.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(KvResetProgressDialog) { t.Method("ResetProgress", &KvResetProgressDialog::ResetProgress); }
