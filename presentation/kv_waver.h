#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"
#include "level/events/kv_event_system.h"

// An idle motion configured in fields: a scale pulse, a position drift (optionally to random
// points), an alpha pulse of the object's sprite or UI image, and one rotation: a spin of
// `addAngle` degrees per frame, a timed turn to `degree`, or a swing of `angleOffset` degrees
// either side of the start angle with pauses between swings.
//
// Contract: Play starts every configured loop at once, beside any already running (a second Play
// doubles them; only the newest can be stopped); Stop kills the scale, position and alpha loops
// and the running swing where they are (the object keeps its pose) and leaves the spin, the turns
// and a pending pause alone. The loops are tweens: they go on while the object is inactive. The
// spin, turns and stop-at-angle are this component's routines (one step per frame; they end
// when the object is deactivated). The swing pauses and the random alpha delays are timed events
// of the scene event runner, so they also run while the object is inactive. UpdateRotate changes
// the running swing and returns to the configured amplitude and period over the given number of
// swings (at the first completed swing for a count of 0 or less).
class KVWaver : public engine::Component {
  ENGINE_TYPE(KVWaver, engine::Component)

 public:
  KvEventSystem onEnable;
  float period = 1;
  bool playOnStart = true;
  bool playOnEnable = false;
  bool resetOnDisable = false;
  bool rotateFullCircle = false;
  float addAngle = 0;
  bool rotateToDegree = false;
  float degree = 0;
  float rotationTime = 0;
  bool rotate = false;
  float pause = 0;
  bool randomPauseDuration = false;
  engine::Vector2 minMaxPauseDuration;
  float angleOffset = 45;
  bool randomOffset = false;
  engine::Vector2 minMaxAngleOffset;
  engine::Ease rotateInEasing = engine::Ease::InOutSine;
  bool customRotateInEasing = false;
  engine::AnimationCurve customRotateInEasingCurve;
  engine::Ease rotateOutEasing = engine::Ease::InOutSine;
  bool customRotateOutEasing = false;
  engine::AnimationCurve customRotateOutEasingCurve;
  engine::RotateMode rotateMode = engine::RotateMode::Fast;  // shown to designers; the swing is always Fast
  bool usePosProp = false;
  bool randomPosition = false;
  engine::Vector2 minMaxPosX;
  engine::Vector2 minMaxPosY;
  bool positionX = false;
  bool positionY = false;
  engine::Vector2 positionOffset;
  engine::Ease positionInEasing = engine::Ease::InOutSine;
  bool customPositionInEasing = false;
  engine::AnimationCurve customPositionInEasingCurve;
  engine::Ease positionOutEasing = engine::Ease::InOutSine;
  bool customPositionOutEasing = false;
  engine::AnimationCurve customPositionOutEasingCurve;
  bool useScaleProp = false;
  bool scaleX = false;
  bool scaleY = false;
  engine::Vector2 scale;
  engine::Ease scaleInEasing = engine::Ease::InOutSine;
  bool customScaleInEasing = false;
  engine::AnimationCurve customScaleInEasingCurve;
  engine::Ease scaleOutEasing = engine::Ease::InOutSine;
  bool customScaleOutEasing = false;
  engine::AnimationCurve customScaleOutEasingCurve;
  bool alpha = false;
  float alphaValue = 0.5f;
  float alphaPause = 0;
  bool alphaRandomPause = false;
  engine::Vector2 minMaxAlphaPause;
  engine::Ease alphaInEasing = engine::Ease::InOutSine;
  bool customAlphaInEasing = false;
  engine::AnimationCurve customAlphaInEasingCurve;
  engine::Ease alphaOutEasing = engine::Ease::InOutSine;
  bool customAlphaOutEasing = false;
  engine::AnimationCurve customAlphaOutEasingCurve;

  // Recorded when created.
  engine::Vector3 originalScale;
  engine::Vector3 originalPos;
  engine::Color originalColor;
  engine::Quaternion originalRotation;
  // Run-time state.
  engine::Vector3 _scale;
  engine::Vector3 _position;
  engine::Ref<engine::SceneObject> _element;
  engine::Color _startColor;
  engine::Color _color;
  engine::Tween scaleIn, scaleOut;
  engine::Tween rotateTweener;
  bool rotateFalling = false;
  bool back = false;
  int rotateReturnCount = 0;
  float rotateReturnValue = 0;
  float rotateReturnPeriod = 0;
  float rotateUpdatedValue = 0;
  float rotateUpdatedPeriod = 0;
  engine::Vector3 rotateInitialValue;
  engine::Tween positionIn, positionOut, alphaIn, alphaOut;
  engine::Sequence scaleSequence, positionSequence, alphaSequence;
  bool isRotating = false;
  engine::RoutineHandle fullCircleRotation;
  bool waitStart = true;
  bool reset = false;  // set by every reset, never cleared

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  void Play();
  void Stop();
  void ResetWaver();
  void RotateToDegree();
  void RotateOnce(float angle);
  void SetFullCircleRotation(float degree);
  void StopFullRotateAt(float degree);
  void UpdateRotate(float newAngle, float newSpeed, int returnSwingCount);
  void StopRotate();
  bool RotateFullCircle() const { return rotateFullCircle; }
  // Setting true starts one more spin (beside a running one).
  void RotateFullCircle(bool value);

  // Internal steps.
  void SetScale();
  void SetPosition();
  void SetRotate();
  void SetRotateTweeners();
  void SetRotateEasing();
  void OnRotateStepComplete();
  void GetNewRandomPos();
  void SetAlpha();
  void SetAlphaPause();
  engine::Routine CircleRotationCo(float step);
  engine::Routine RotateToDegreeCo();
  engine::Routine RotateCircleOnceCo(float angle);
  engine::Routine StopFullRotCo(float degree);

 private:
  // One timed event on the scene event runner that runs `step` on this waver after `delay`.
  void FireAfter(float delay, void (KVWaver::*step)());
};
