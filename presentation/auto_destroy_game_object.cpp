/*
 * Schedules the destruction once, in Start, so changing `destroyAfterSeconds` after that doesn't
 * move the moment.
 */
#include "presentation/auto_destroy_game_object.h"

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

void AutoDestroyGameObject::Start() { engine::Destroy(&gameObject(), destroyAfterSeconds); }

ENGINE_REGISTER_TYPE(AutoDestroyGameObject) { t.Field("destroyAfterSeconds", &AutoDestroyGameObject::destroyAfterSeconds); }
