/*
 * Forwards the quit request to the engine and registers the method by name.
 */
#include "shell/kv_quit_dialog.h"

#include "engine/core/engine.h"
#include "engine/core/registration.h"

void KvQuitDialog::ApplicationQuit() { engine::Engine::get().RequestQuit(); }

ENGINE_REGISTER_TYPE(KvQuitDialog) { t.Method("ApplicationQuit", &KvQuitDialog::ApplicationQuit); }
