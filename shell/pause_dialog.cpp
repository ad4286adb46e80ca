/*
 * Registers the marker component, which exposes no fields or methods.
 */
#include "shell/pause_dialog.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(PauseDialog) {}
