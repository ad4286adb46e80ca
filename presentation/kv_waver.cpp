/*
 * Drives the waver by three mechanisms. Scale, position and alpha each become an endless two-part
 * tween sequence; the swing is a chain of single tweens, where each completion flips `back` and
 * calls SetRotate again, directly or through a timed event; spins and timed turns are routines
 * that write the rotation once per frame. Awake records the pose that ResetWaver restores, and
 * Start orders the random ranges before Play draws from them. The rotateUpdated fields carry the
 * swing's current amplitude and period from one tween to the next.
 */
#include "presentation/kv_waver.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "level/events/kv_event.h"
#include "level/events/kv_event_controller.h"

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// With `custom` set the curve alone shapes the tween and `ease` is ignored.
void Shape(engine::Tween& t, engine::Ease ease, bool custom, const engine::AnimationCurve& curve) {
  if (custom)
    t.SetEase(curve);
  else
    t.SetEase(ease);
}

float RandomIn(Vector2 range) { return engine::Random::Range(range.x, range.y); }

void SwapIfReversed(Vector2& range) {
  if (range.x > range.y) std::swap(range.x, range.y);
}

// An endless sequence of the two halves of a loop.
engine::Sequence Loop(const engine::Tween& first, const engine::Tween& second) {
  engine::Sequence s = engine::tweens::MakeSequence();
  s.Append(first).Append(second);
  s.SetLoops(-1);
  return s;
}

}  // namespace

// ---- life cycle ----

void KVWaver::Awake() {
  engine::Transform& t = transform();
  originalScale = t.localScale();
  // The colour comes from a sprite only, and ResetWaver writes it back to a sprite only.
  if (const auto* sr = GetComponent<engine::SpriteRenderer>()) originalColor = sr->color;
  originalRotation = t.localRotation();
  originalPos = t.localPosition();
}

void KVWaver::OnEnable() {
  onEnable.InvokeEvents();
  // `waitStart` holds until the end of Start, so the first enabling never plays from here. With
  // both play flags set, a fresh object therefore plays once, from Start, and later enablings play
  // from here.
  if (!waitStart && playOnEnable) Play();
}

void KVWaver::Start() {
  // Each pair is ordered only if its flag is already set now: {20, 10} becomes {10, 20}, while a
  // pair whose flag is off stays reversed.
  if (randomOffset) SwapIfReversed(minMaxAngleOffset);
  if (randomPosition) {
    SwapIfReversed(minMaxPosX);
    SwapIfReversed(minMaxPosY);
  }
  if (randomPauseDuration) SwapIfReversed(minMaxPauseDuration);
  if (alphaRandomPause) SwapIfReversed(minMaxAlphaPause);
  // SetAlpha looks up its renderers through this reference and does nothing while it is empty.
  _element = &gameObject();
  isRotating = false;
  if (playOnStart) Play();
  waitStart = false;
}

void KVWaver::OnDisable() {
  // The reset also kills the loops, which would otherwise go on while the object is inactive.
  if (resetOnDisable) ResetWaver();
}

// ---- operations ----

void KVWaver::Play() {
  if (scaleX || scaleY) SetScale();
  if (positionX || positionY) SetPosition();
  // At most one kind of rotation starts: the spin wins over the timed turn, and the turn over the
  // swing.
  if (rotateFullCircle) {
    fullCircleRotation = StartRoutine(CircleRotationCo(addAngle));
  } else if (rotateToDegree) {
    // No handle is kept, so Stop has no way to end this turn.
    StartRoutine(RotateToDegreeCo());
  } else if (rotate) {
    // The centre of the swing is taken once per Play. Reading it again at each swing would take
    // the end of the last swing as the new centre.
    rotateInitialValue = transform().localEulerAngles();
    // SetRotateTweeners reads only the updated pair, so it must hold the configured swing before
    // SetRotate runs.
    rotateUpdatedPeriod = period;
    rotateUpdatedValue = angleOffset;
    SetRotate();
  }
  if (alpha) SetAlpha();
}

void KVWaver::Stop() {
  for (engine::Sequence* s : {&scaleSequence, &positionSequence, &alphaSequence}) {
    // Killing the sequence covers both of its halves; the emptied handle then tests false.
    s->Kill();
    *s = {};
  }
  StopRotate();
}

void KVWaver::StopRotate() {
  // The next swing starts from this tween's completion, so killing it midway breaks the chain.
  rotateTweener.Kill();
  rotateTweener = {};
}

void KVWaver::ResetWaver() {
  // From here on GetNewRandomPos sends the object home instead of picking a new point.
  reset = true;
  // The loops must end before the pose is written, or their next update would overwrite it.
  Stop();
  engine::Transform& t = transform();
  // Each part of the pose is restored only under its own flag; for position and scale that is the
  // `use...Prop` flag, not the per-axis ones.
  if (usePosProp) t.SetLocalPosition(originalPos);
  if (rotate || rotateToDegree || rotateFullCircle) t.SetLocalRotation(originalRotation);
  if (alpha)
    if (auto* sr = GetComponent<engine::SpriteRenderer>()) sr->color = originalColor;
  if (useScaleProp) t.SetLocalScale(originalScale);
}

void KVWaver::RotateToDegree() { StartRoutine(RotateToDegreeCo()); }

void KVWaver::RotateOnce(float angle) { StartRoutine(RotateCircleOnceCo(angle)); }

void KVWaver::SetFullCircleRotation(float value) {
  // The stored spin must end first, or the two steps would add up: an old 2 and a new 3 turn 5
  // degrees per frame.
  StopRoutine(fullCircleRotation);
  addAngle = value;
  // CircleRotationCo loops only while `rotateFullCircle` is true, so with the flag off this new
  // spin ends without a step.
  fullCircleRotation = StartRoutine(CircleRotationCo(value));
}

void KVWaver::StopFullRotateAt(float value) {
  // StopFullRotCo does its own stepping by `addAngle`; a stored spin left running would turn the
  // object past the angles it counts.
  StopRoutine(fullCircleRotation);
  fullCircleRotation = {};
  StartRoutine(StopFullRotCo(value));
}

void KVWaver::RotateFullCircle(bool value) {
  // All running spins test this flag, so false ends every one of them at its next step, including
  // those whose handle was replaced.
  rotateFullCircle = value;
  if (value) fullCircleRotation = StartRoutine(CircleRotationCo(addAngle));
}

// `newSpeed` is the length of a swing in seconds. Example: a swing of 30 degrees and 1 s, changed
// halfway to 90, 2 and 3 swings, takes 1 s to reach 90, then swings to 70, 50 and 30 degrees in
// 1.667, 1.333 and 1 s.
void KVWaver::UpdateRotate(float newAngle, float newSpeed, int returnSwingCount) {
  rotateUpdatedValue = newAngle;
  rotateReturnCount = returnSwingCount;
  // With no swing running the fraction is 0 and the new swing gets the full period.
  const float f = rotateTweener.IsActive() ? rotateTweener.ElapsedPercentage() : 0.0f;
  // The swing under way keeps its direction and gets only the share of time it has left: halfway
  // through, 0.5 * 2 = 1 s.
  rotateUpdatedPeriod = (1 - f) * newSpeed;
  // No swings to return over: the configured swing comes back at the first completed one.
  const float swings = returnSwingCount > 0 ? float(returnSwingCount) : 1.0f;
  // Both return steps are sizes without a sign, since MoveTowards finds the direction itself. In
  // the example they are 1 / 3 s and 60 / 3 = 20 degrees per swing.
  rotateReturnPeriod = std::fabs(period - newSpeed) / swings;
  rotateReturnValue = std::fabs(angleOffset - newAngle) / swings;
  rotateFalling = true;
  SetRotate();
  // Set after SetRotate has used the shortened period, so the return steps down from the full new
  // one: 2 to 1.667, not from 1.
  rotateUpdatedPeriod = newSpeed;
}

// ---- scale, position and alpha loops ----

void KVWaver::SetScale() {
  engine::Transform& t = transform();
  _scale = t.localScale();
  // `scale` is an absolute target, not a factor, and an axis without its flag keeps its value: {3,
  // 0} with only scaleX turns (1, 1, 1) into (3, 1, 1).
  if (scaleX) _scale.x = scale.x;
  if (scaleY) _scale.y = scale.y;
  scaleIn = engine::tweens::Scale(t, _scale, period);
  Shape(scaleIn, scaleInEasing, customScaleInEasing, customScaleInEasingCurve);
  // The way back leads to the scale at this call, not to `originalScale`, so a Play in mid-pulse
  // returns to the scale it found.
  scaleOut = engine::tweens::Scale(t, t.localScale(), period);
  Shape(scaleOut, scaleOutEasing, customScaleOutEasing, customScaleOutEasingCurve);
  scaleSequence = Loop(scaleIn, scaleOut);
}

void KVWaver::SetPosition() {
  engine::Transform& t = transform();
  Vector3 p = t.localPosition();
  if (positionX) p.x += positionOffset.x;
  if (positionY) p.y += positionOffset.y;
  // The random part comes on top of the offset and moves both axes whatever the axis flags say: an
  // offset of 1 and a draw of (0.5, 0.25) lead to (1.5, 0.25) from the origin.
  if (randomPosition) {
    p.x += RandomIn(minMaxPosX);
    p.y += RandomIn(minMaxPosY);
  }
  _position = p;
  positionIn = engine::tweens::LocalMove(t, _position, period);
  Shape(positionIn, positionInEasing, customPositionInEasing, customPositionInEasingCurve);
  positionOut = engine::tweens::LocalMove(t, t.localPosition(), period);
  Shape(positionOut, positionOutEasing, customPositionOutEasing, customPositionOutEasingCurve);
  positionSequence = Loop(positionIn, positionOut);
  // The sequence may outlive the waver, so the callback holds a Ref and tests it before use.
  positionSequence.OnStepComplete([self = engine::Ref<KVWaver>(this)] {
    if (KVWaver* w = self.get()) w->GetNewRandomPos();
  });
}

// Runs after each full cycle of the position loop.
void KVWaver::GetNewRandomPos() {
  if (reset) {
    transform().SetLocalPosition(originalPos);
    return;
  }
  if (!randomPosition) return;
  const float x = RandomIn(minMaxPosX);
  const float y = RandomIn(minMaxPosY);
  // Measured from the recorded home, not from the current place, so the points stay within the
  // ranges around it however many cycles pass. This is a tween of its own; the sequence keeps the
  // halves it was built from.
  positionIn = engine::tweens::LocalMove(transform(), originalPos + Vector3(x, y, 0), period);
}

void KVWaver::SetAlpha() {
  engine::SceneObject* element = _element.get();
  if (!element) return;
  engine::SpriteRenderer* sr = element->GetComponent<engine::SpriteRenderer>();
  engine::Image* image = element->GetComponent<engine::Image>();
  // Past this line at least one of the two exists, so `sr` can be dereferenced below whenever
  // `image` is null.
  if (!sr && !image) return;
  _startColor = sr ? sr->color : image->color;
  // Only the alpha differs between the two ends, so the tint stays as it is during the pulse.
  _color = _startColor.WithAlpha(alphaValue);
  auto colourTween = [sr, image](engine::Color to, float duration) {
    // An image takes the tween whenever there is one; the sprite is used otherwise.
    if (!image) return engine::tweens::Color(*sr, to, duration);
    return engine::tweens::To([image] { return image->color; }, [image](engine::Color c) { image->color = c; }, to,
                              duration)
        .SetTarget(image);
  };
  alphaIn = colourTween(_color, period);
  Shape(alphaIn, alphaInEasing, customAlphaInEasing, customAlphaInEasingCurve);
  alphaOut = colourTween(_startColor, period);
  Shape(alphaOut, alphaOutEasing, customAlphaOutEasing, customAlphaOutEasingCurve);
  alphaSequence = Loop(alphaIn, alphaOut);
  // A random pause takes precedence over the fixed `alphaPause`.
  if (alphaRandomPause)
    SetAlphaPause();
  else if (alphaPause > 0)
    alphaSequence.SetDelay(alphaPause);
}

void KVWaver::SetAlphaPause() {
  // Each run queues the next one after the delay it has just drawn: with a range of {1, 3} and a
  // draw of 2, the next draw comes 2 s later.
  const float delay = RandomIn(minMaxAlphaPause);
  alphaSequence.SetDelay(delay);
  // The chain draws again when the delay has passed; a delay of none waits a frame, or the chain
  // would call itself for ever inside this call.
  FireAfter(delay > 0 ? delay : std::numeric_limits<float>::min(), &KVWaver::SetAlphaPause);
}

// ---- swing ----

void KVWaver::SetRotate() {
  // Drawn anew for every swing and written to both amplitudes, so it also replaces an angle given
  // to UpdateRotate: 90 becomes a value between 10 and 20 for that range.
  if (randomOffset) {
    angleOffset = RandomIn(minMaxAngleOffset);
    rotateUpdatedValue = angleOffset;
  }
  // UpdateRotate gets here in mid-swing; without the kill, two tweens would write the same
  // rotation.
  rotateTweener.Kill();
  // The tween must be created before the easing, which is applied to the one held in
  // `rotateTweener`.
  SetRotateTweeners();
  SetRotateEasing();
}

void KVWaver::SetRotateTweeners() {
  _element = &gameObject();
  const float z0 = rotateInitialValue.z;
  // Targets lie either side of the start angle: from 10 with 45 they are 55 and -35. The first
  // swing thus covers 45 degrees and the later ones 90, each in one period.
  const float z = back ? z0 - rotateUpdatedValue : z0 + rotateUpdatedValue;
  rotateTweener = engine::tweens::LocalRotate(transform(), {0, 0, z}, rotateUpdatedPeriod, engine::RotateMode::Fast);
  rotateTweener.OnComplete([self = engine::Ref<KVWaver>(this)] {
    if (KVWaver* w = self.get()) w->OnRotateStepComplete();
  });
}

void KVWaver::SetRotateEasing() {
  // `back` still has the value that chose the target, as it flips only on completion; direction
  // and easing therefore agree.
  if (back)
    Shape(rotateTweener, rotateOutEasing, customRotateOutEasing, customRotateOutEasingCurve);
  else
    Shape(rotateTweener, rotateInEasing, customRotateInEasing, customRotateInEasingCurve);
}

void KVWaver::OnRotateStepComplete() {
  // MoveTowards stops at its goal, so the flag can stay set: once the configured values are
  // reached, further steps change nothing.
  if (rotateFalling) {
    rotateUpdatedValue = engine::mathf::MoveTowards(rotateUpdatedValue, angleOffset, rotateReturnValue);
    rotateUpdatedPeriod = engine::mathf::MoveTowards(rotateUpdatedPeriod, period, rotateReturnPeriod);
  }
  // Flipped before the next swing is started or queued, because SetRotate picks its side from it.
  back = !back;
  // A random pause wins over the fixed one; with neither, the next swing starts inside this
  // callback.
  if (randomPauseDuration)
    FireAfter(RandomIn(minMaxPauseDuration), &KVWaver::SetRotate);
  else if (pause > 0)
    FireAfter(pause, &KVWaver::SetRotate);
  else
    SetRotate();
}

void KVWaver::FireAfter(float delay, void (KVWaver::*step)()) {
  KvEvent event;
  event.delayTime = delay;
  event.inputState = KvEvent::InputState::Current;
  // The event may fire after the waver is gone; the Ref then yields null and the step is dropped.
  event.eventToInvoke.AddListener([self = engine::Ref<KVWaver>(this), step] {
    if (KVWaver* w = self.get()) (w->*step)();
  });
  KvEventController::Instance()->InvokeEvents(std::vector<KvEvent>{event});
}

// ---- routines ----

engine::Routine KVWaver::CircleRotationCo(float step) {
  // `step` is a copy, so changing `addAngle` does not alter a running spin; SetFullCircleRotation
  // restarts it for that.
  while (rotateFullCircle) {
    // Read afresh each frame, so several spins add up. The step is per frame, not per second: 2
    // degrees make 120 a second at 60 frames.
    Vector3 e = transform().localEulerAngles();
    e.z += step;
    transform().SetLocalEulerAngles(e);
    co_await engine::WaitForFrame();
  }
}

engine::Routine KVWaver::RotateToDegreeCo() {
  const Quaternion start = transform().localRotation();
  const Quaternion end = Quaternion::Euler(0, 0, degree);
  float elapsed = 0;
  // A `rotationTime` of 0, the default, leaves the rotation untouched.
  while (elapsed < rotationTime) {
    elapsed += engine::Time::deltaTime();
    transform().SetRotation(Quaternion::Slerp(start, end, std::min(elapsed / rotationTime, 1.0f)));
    co_await engine::WaitForFrame();
  }
}

// `angle` is a speed in degrees per second and its sign the direction: 90 makes the full turn in 4
// s, -180 in 2 s the other way.
engine::Routine KVWaver::RotateCircleOnceCo(float angle) {
  // A speed of 0 takes for ever: the routine holds the start rotation every frame.
  const float turnTime = angle != 0 ? std::fabs(360 / angle) : std::numeric_limits<float>::infinity();
  const Quaternion start = transform().localRotation();
  const float sign = angle > 0 ? 1.0f : -1.0f;
  float elapsed = 0;
  while (elapsed < turnTime) {
    elapsed += engine::Time::deltaTime();
    // Computed from the fixed start each frame, so no error builds up, and the capped last step of
    // 360 degrees ends on the start rotation.
    transform().SetLocalRotation(start * Quaternion::Euler(0, 0, sign * 360 * std::min(elapsed / turnTime, 1.0f)));
    co_await engine::WaitForFrame();
  }
}

engine::Routine KVWaver::StopFullRotCo(float target) {
  // The loop ends only on an exact match, so the start is rounded to let whole steps meet a whole
  // target: 350.4 becomes 350, and steps of 1 pass 359, wrap to 0 and stop at 90.
  float z = float(engine::mathf::RoundToInt(std::fmod(transform().eulerAngles().z, 360.0f)));
  if (z < 0) z += 360;
  while (z != target) {
    // `addAngle` is read every frame, so it can change on the way. A step that skips the target
    // keeps turning: from 0 by 4, z goes from 88 to 92 and never equals 90.
    z = std::fmod(z + addAngle, 360.0f);
    transform().SetRotation(Quaternion::Euler(0, 0, z));
    co_await engine::WaitForFrame();
  }
}

ENGINE_REGISTER_TYPE(KVWaver) {
  t.Field("onEnable", &KVWaver::onEnable);
  t.Field("period", &KVWaver::period);
  t.Field("playOnStart", &KVWaver::playOnStart);
  t.Field("playOnEnable", &KVWaver::playOnEnable);
  t.Field("resetOnDisable", &KVWaver::resetOnDisable);
  t.Field("rotateFullCircle", &KVWaver::rotateFullCircle);
  t.Field("addAngle", &KVWaver::addAngle);
  t.Field("rotateToDegree", &KVWaver::rotateToDegree);
  t.Field("degree", &KVWaver::degree);
  t.Field("rotationTime", &KVWaver::rotationTime);
  t.Field("rotate", &KVWaver::rotate);
  t.Field("pause", &KVWaver::pause);
  t.Field("randomPauseDuration", &KVWaver::randomPauseDuration);
  t.Field("minMaxPauseDuration", &KVWaver::minMaxPauseDuration);
  t.Field("angleOffset", &KVWaver::angleOffset);
  t.Field("randomOffset", &KVWaver::randomOffset);
  t.Field("minMaxAngleOffset", &KVWaver::minMaxAngleOffset);
  t.Field("rotateInEasing", &KVWaver::rotateInEasing);
  t.Field("customRotateInEasing", &KVWaver::customRotateInEasing);
  t.Field("customRotateInEasingCurve", &KVWaver::customRotateInEasingCurve);
  t.Field("rotateOutEasing", &KVWaver::rotateOutEasing);
  t.Field("customRotateOutEasing", &KVWaver::customRotateOutEasing);
  t.Field("customRotateOutEasingCurve", &KVWaver::customRotateOutEasingCurve);
  t.Field("rotateMode", &KVWaver::rotateMode);
  t.Field("usePosProp", &KVWaver::usePosProp);
  t.Field("randomPosition", &KVWaver::randomPosition);
  t.Field("minMaxPosX", &KVWaver::minMaxPosX);
  t.Field("minMaxPosY", &KVWaver::minMaxPosY);
  t.Field("positionX", &KVWaver::positionX);
  t.Field("positionY", &KVWaver::positionY);
  t.Field("positionOffset", &KVWaver::positionOffset);
  t.Field("positionInEasing", &KVWaver::positionInEasing);
  t.Field("customPositionInEasing", &KVWaver::customPositionInEasing);
  t.Field("customPositionInEasingCurve", &KVWaver::customPositionInEasingCurve);
  t.Field("positionOutEasing", &KVWaver::positionOutEasing);
  t.Field("customPositionOutEasing", &KVWaver::customPositionOutEasing);
  t.Field("customPositionOutEasingCurve", &KVWaver::customPositionOutEasingCurve);
  t.Field("useScaleProp", &KVWaver::useScaleProp);
  t.Field("scaleX", &KVWaver::scaleX);
  t.Field("scaleY", &KVWaver::scaleY);
  t.Field("scale", &KVWaver::scale);
  t.Field("scaleInEasing", &KVWaver::scaleInEasing);
  t.Field("customScaleInEasing", &KVWaver::customScaleInEasing);
  t.Field("customScaleInEasingCurve", &KVWaver::customScaleInEasingCurve);
  t.Field("scaleOutEasing", &KVWaver::scaleOutEasing);
  t.Field("customScaleOutEasing", &KVWaver::customScaleOutEasing);
  t.Field("customScaleOutEasingCurve", &KVWaver::customScaleOutEasingCurve);
  t.Field("alpha", &KVWaver::alpha);
  t.Field("alphaValue", &KVWaver::alphaValue);
  t.Field("alphaPause", &KVWaver::alphaPause);
  t.Field("alphaRandomPause", &KVWaver::alphaRandomPause);
  t.Field("minMaxAlphaPause", &KVWaver::minMaxAlphaPause);
  t.Field("alphaInEasing", &KVWaver::alphaInEasing);
  t.Field("customAlphaInEasing", &KVWaver::customAlphaInEasing);
  t.Field("customAlphaInEasingCurve", &KVWaver::customAlphaInEasingCurve);
  t.Field("alphaOutEasing", &KVWaver::alphaOutEasing);
  t.Field("customAlphaOutEasing", &KVWaver::customAlphaOutEasing);
  t.Field("customAlphaOutEasingCurve", &KVWaver::customAlphaOutEasingCurve);
  // Awake writes the scale, position and rotation anew, so values given to those fields before it
  // are lost.
  t.Field("originalScale", &KVWaver::originalScale);
  t.Field("originalPos", &KVWaver::originalPos);
  t.Field("originalColor", &KVWaver::originalColor);
  t.Field("originalRotation", &KVWaver::originalRotation);
  t.Method("Play", &KVWaver::Play);
  t.Method("Stop", &KVWaver::Stop);
  t.Method("ResetWaver", &KVWaver::ResetWaver);
  t.Method("RotateToDegree", &KVWaver::RotateToDegree);
  t.Method("RotateOnce", &KVWaver::RotateOnce);
  t.Method("SetFullCircleRotation", &KVWaver::SetFullCircleRotation);
  t.Method("StopFullRotateAt", &KVWaver::StopFullRotateAt);
  t.Method("UpdateRotate", &KVWaver::UpdateRotate);
  t.Method("StopRotate", &KVWaver::StopRotate);
  // The getter and the setter share one name, so the casts are needed to tell the compiler which
  // overload's address is meant.
  t.Method("RotateFullCircle", static_cast<bool (KVWaver::*)() const>(&KVWaver::RotateFullCircle));
  t.Method("RotateFullCircle", static_cast<void (KVWaver::*)(bool)>(&KVWaver::RotateFullCircle));
}
