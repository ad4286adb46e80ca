/*
 * Builds tweens from a getter, a setter and an end value. A factory such as Move wraps a property
 * in two lambdas, MakeValue packs them into a ValueTweener, and Start records the current frame
 * and the target's life in the core before handing it to the TweenSystem. From then on Begin reads
 * the starting value and ApplyCycle writes a blended value through the setter. Kill, KillAll and
 * IsTweening ask the same system.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

// The fraction is not clamped in these overloads, so an overshooting ease carries through: from 0
// to 10 at e = 1.2 gives 12.
Vector2 Lerp(Vector2 a, Vector2 b, float e) { return a + (b - a) * e; }
Vector3 Lerp(Vector3 a, Vector3 b, float e) { return a + (b - a) * e; }
float Lerp(float a, float b, float e) { return a + (b - a) * e; }
Color Lerp(Color a, Color b, float e) { return a + (b - a) * e; }

// Quaternion interpolation along the shorter arc that does not clamp its fraction, so eases
// that overshoot turn past the end and back.
Quaternion Lerp(Quaternion a, Quaternion b, float e) {
  // The turn that leads from a to b, in a's own frame, so that a * r equals b.
  Quaternion r = Quaternion::Inverse(a) * b;
  // A quaternion and its negation are the same rotation, and a negative w means a turn of more
  // than 180 degrees. A 270 degree turn has w = cos(135) = -0.71; negated, it becomes 90 degrees
  // the other way.
  if (r.w < 0) r = {-r.x, -r.y, -r.z, -r.w};
  // Rounding can leave w slightly above 1, where acos would return NaN.
  const double w = std::clamp(double(r.w), -1.0, 1.0);
  const double angle = 2 * std::acos(w) * 180.0 / 3.14159265358979323846;
  const Vector3 axis{r.x, r.y, r.z};
  // With almost no turn between the two there is no usable axis, so the end is returned whatever e
  // is.
  if (axis.sqrMagnitude() < 1e-12f) return b;
  return a * Quaternion::AngleAxis(float(angle * e), axis);
}

// A value driven from the value it finds at the start to `end`; ends are set exactly.
template <class T>
class ValueTweener : public detail::TweenCore {
 public:
  ValueTweener(std::function<T()> get, std::function<void(T)> set, T end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}

 protected:
  // Reading here and not in the constructor lets the tween start from whatever the value has
  // become by its first cycle.
  void Begin() override { start_ = get_(); }
  void ApplyCycle(int cycle, double local) override {
    // Capping at 1 holds the end when a step runs past the duration, and a zero duration goes
    // straight to the end without dividing by zero.
    float t = duration > 0 ? float(std::min(1.0, local / duration)) : 1.0f;
    // Odd yoyo cycles run backwards: a quarter of the way into cycle 1, t is 0.75. Mirroring
    // before the ease makes the way back retrace the same curve.
    if (loopType == LoopType::Yoyo && cycle % 2 == 1) t = 1 - t;
    const float e = Eased(t);
    // Float blending at e = 1 can miss the end by a rounding error, so the stored ends are passed
    // through untouched. The rotation setter relies on this to recognise its end value.
    if (e == 1)
      set_(end_);
    else if (e == 0)
      set_(start_);
    else
      set_(Lerp(start_, end_, e));
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T start_{};
  T end_;
};

template <class T>
Tween MakeValue(std::function<T()> get, std::function<void(T)> set, T end, float duration, const Object* target) {
  auto core = std::make_shared<ValueTweener<T>>(std::move(get), std::move(set), end);
  // Negative durations become zero, which ApplyCycle treats as already finished.
  core->duration = std::max(0.0f, duration);
  return tweens::Start(core, target);
}

}  // namespace

namespace tweens {

Tween Start(std::shared_ptr<detail::TweenCore> core, const Object* target) {
  Engine& e = Engine::get();
  core->createdFrame = e.time().frameCount;
  if (target) core->target = target->life();
  // The system is given the core first, because the return below moves this pointer into the
  // handle and leaves it empty.
  e.GetSystem<TweenSystem>().Add(core);
  return Tween(std::move(core));
}

Tween LocalMove(Transform& t, Vector3 to, float duration) {
  // The lambdas keep this bare pointer and run on later frames, so the transform has to outlive
  // their calls. The game object goes along as the target whose life Start records.
  Transform* p = &t;
  return MakeValue<Vector3>([p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, to,
                            duration, &t.gameObject());
}

Tween Move(Transform& t, Vector3 to, float duration) {
  Transform* p = &t;
  return MakeValue<Vector3>([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, to, duration,
                            &t.gameObject());
}

namespace {
Tween RotateImpl(Transform& t, Vector3 euler, float duration, RotateMode mode, bool world) {
  Transform* p = &t;
  // Blends the three angles as plain numbers, so going from 0 to 720 about one axis makes two full
  // turns. As quaternions those two ends are the same rotation and nothing would move.
  if (mode == RotateMode::FastBeyond360) {
    auto get = [p, world] { return world ? p->eulerAngles() : p->localEulerAngles(); };
    auto set = [p, world](Vector3 v) { world ? p->SetEulerAngles(v) : p->SetLocalEulerAngles(v); };
    return MakeValue<Vector3>(get, set, euler, duration, &t.gameObject());
  }
  const Quaternion end = Quaternion::Euler(euler);
  auto get = [p, world] { return world ? p->rotation() : p->localRotation(); };
  // The end is written as the Euler angles asked for, so they read back as given.
  auto set = [p, world, end, euler](Quaternion q) {
    // True when ApplyCycle passes the end itself, and also for any blended value that compares
    // equal to it.
    if (q == end)
      world ? p->SetEulerAngles(euler) : p->SetLocalEulerAngles(euler);
    else
      world ? p->SetRotation(q) : p->SetLocalRotation(q);
  };
  return MakeValue<Quaternion>(get, set, end, duration, &t.gameObject());
}
}  // namespace

Tween LocalRotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
  return RotateImpl(t, euler, duration, mode, false);
}

Tween Rotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
  return RotateImpl(t, euler, duration, mode, true);
}

Tween Scale(Transform& t, Vector3 to, float duration) {
  Transform* p = &t;
  return MakeValue<Vector3>([p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, to, duration,
                            &t.gameObject());
}

Tween Scale(Transform& t, float to, float duration) { return Scale(t, Vector3(to, to, to), duration); }

Tween Color(SpriteRenderer& r, engine::Color to, float duration) {
  SpriteRenderer* p = &r;
  // The target is the renderer itself, not its game object as in the transform tweens.
  return MakeValue<engine::Color>([p] { return p->color; }, [p](engine::Color c) { p->color = c; }, to, duration, &r);
}

Tween Fade(SpriteRenderer& r, float alpha, float duration) {
  SpriteRenderer* p = &r;
  return MakeValue<float>([p] { return p->color.a; }, [p](float a) { p->SetAlpha(a); }, alpha, duration, &r);
}

Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  return MakeValue<float>(std::move(get), std::move(set), to, duration, nullptr);
}
Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float duration) {
  return MakeValue<Vector2>(std::move(get), std::move(set), to, duration, nullptr);
}
Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float duration) {
  return MakeValue<Vector3>(std::move(get), std::move(set), to, duration, nullptr);
}
Tween To(std::function<engine::Color()> get, std::function<void(engine::Color)> set, engine::Color to,
         float duration) {
  return MakeValue<engine::Color>(std::move(get), std::move(set), to, duration, nullptr);
}

int Kill(const Object* target, bool complete) { return Engine::get().GetSystem<TweenSystem>().Kill(target, complete); }
int KillAll(bool complete) { return Engine::get().GetSystem<TweenSystem>().KillAll(complete); }
bool IsTweening(const Object* target) { return Engine::get().GetSystem<TweenSystem>().IsTweening(target); }

}  // namespace tweens
}  // namespace engine
