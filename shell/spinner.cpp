/*
 * Turns its object a fixed step about the z axis on each update.
 */
#include "shell/spinner.h"

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

void Spinner::Update() { transform().Rotate({0, 0, 1}); }

ENGINE_REGISTER_TYPE(Spinner) {}
