/*
 * Turns the object by speed times the frame's game time, so frame length does not change the rate.
 */
#include "presentation/simple_rotate.h"

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

void SimpleRotate::Update() { transform().Rotate({0, 0, speed * engine::Time::deltaTime()}); }

ENGINE_REGISTER_TYPE(SimpleRotate) { t.Field("speed", &SimpleRotate::speed); }
