#pragma once

// Making tweens. Each one starts from the value it finds when its first cycle begins.

#include <functional>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;
class SpriteRenderer;

namespace tweens {

// Position, in local space or in the world.
Tween LocalMove(Transform& t, Vector3 to, float duration);
Tween Move(Transform& t, Vector3 to, float duration);
// Rotation to Euler angles (degrees), in local space or in the world.
Tween LocalRotate(Transform& t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween Rotate(Transform& t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
// Local scale.
Tween Scale(Transform& t, Vector3 to, float duration);
Tween Scale(Transform& t, float to, float duration);
// A sprite's colour, or its alpha alone (red, green and blue stay as they are at each step).
Tween Color(SpriteRenderer& r, engine::Color to, float duration);
Tween Fade(SpriteRenderer& r, float alpha, float duration);

// Any value through a getter and a setter (no target unless one is set).
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float duration);
Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float duration);
Tween To(std::function<engine::Color()> get, std::function<void(engine::Color)> set, engine::Color to,
         float duration);

Sequence MakeSequence();

// Tweens made on or targeting `target` (a scene object, component or asset): killed, with or
// without completing; returns how many.
int Kill(const Object* target, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object* target);

// Starts a tween of the running engine (for new kinds of tweens).
Tween Start(std::shared_ptr<detail::TweenCore> core, const Object* target);

}  // namespace tweens
}  // namespace engine
