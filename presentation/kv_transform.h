#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider_2d.h"
#include "level/events/kv_event_system.h"
#include "level/interactables/interactable_object.h"

// The designer's motion component: on Play it runs up to three motions side by side in three
// channels (one rotation: a relative turn, a turn to an angle or full turns; a scale change; one
// move: to a position or by an offset), stepped once per frame by plain linear interpolation,
// and prepares the drag box. As an interactable it takes the input hub's press, drag and
// release: dragged inside the box between two markers, following the finger (inside `bounds`)
// or making another object follow.
//
// Contract: each motion starts from the object's current pose and ends the running motion of its
// channel first; disabling the object ends them all. A motion reaches its end value exactly on
// its last step; a time of 0 or less sets the end value inside the call (a scale change then
// fires `onScaleToFinish` inside the call too). Full turns need a positive time per turn: with
// none they end at once without turning (a warning when endless). With `canFollowCursor` false,
// presses and releases are ignored, but drags still move the object.
class KvTransform : public Interfaces::Interactable::InteractableObject {
  ENGINE_TYPE(KvTransform, Interfaces::Interactable::InteractableObject)

 public:
  enum class Space : int32_t { Local = 0, Global = 1 };
  enum class Direction : int32_t { CCW = 0, CW = 1 };

  bool playOnStart = false;
  bool playOnEnable = false;
  float delayOnStart = 0;
  KvEventSystem onPlay;
  KvEventSystem onMouseDown;
  KvEventSystem onMouseUp;
  bool rotateOnce = false;
  float rotateOnceDegree = 0;
  float rotateOnceTime = 0;
  bool rotateToDegree = false;
  Space rotateToDegreeSpace = Space::Local;
  float rotateToDegreeDegree = 0;
  float rotateToDegreeTime = 0;
  bool rotateFullCircle = false;
  Direction fullRotateDir = Direction::CCW;
  bool rotateFullCircleDontStop = false;
  int numberOfRotations = 0;
  float rotateFullCircleTime = 0;  // seconds per full turn
  bool scaleTo = false;
  engine::Vector3 scale;
  float scaleToTime = 0;
  KvEventSystem onScaleToFinish;
  bool moveToPosition = false;
  Space moveToPositionSpace = Space::Local;
  engine::Vector3 newPosition;
  float moveToPositionTime = 0;
  bool moveFor = false;
  engine::Vector3 moveForPosition;
  float moveForTime = 0;
  bool dragg = false;
  engine::Ref<engine::SceneObject> startPosition;
  engine::Ref<engine::SceneObject> endPosition;
  engine::Vector3 mouseStartPosition;
  engine::Vector3 objectStartPosition;
  engine::Vector2 xLimits;
  engine::Vector2 yLimits;
  bool followCursor = false;
  engine::Ref<engine::SceneObject> resetPosition;
  engine::Ref<engine::BoxCollider2D> bounds;
  bool followObject = false;
  bool followIfObjectIsActive = false;
  bool copyVisibility = false;
  engine::Ref<engine::SceneObject> objToFollow;
  engine::RoutineHandle rotationCo;
  engine::RoutineHandle scaleCo;
  engine::RoutineHandle moveCo;
  engine::Vector3 originalPosition;  // before the first frame, in the space of moveToPositionSpace
  bool canFollowCursor = true;

  void Start() override;
  void OnEnable() override;

  void Play();
  void RotateOnce();
  void RotateToDegree();
  void RotateFullCircle();
  void Scale();
  void MoveToPosition();
  void MoveFor();
  // A move to `originalPosition` outside the move channel.
  void ReturnToStartPosition();
  // A press at the pointer's current screen position.
  void FollowCurosr();
  void CanFollowCursor(bool state) { canFollowCursor = state; }
  // Screen positions from the input hub.
  void MouseDown(engine::Vector3 mousePosition) override;
  void MouseDrag(engine::Vector3 mousePosition) override;
  void MouseUp(engine::Vector3 mousePosition, bool isClick) override;
  // Moves `obj` to this object's world position.
  void FollowObject(engine::SceneObject* obj);
  void SetScaleXAxis(float val);
  void SetScaleYAxis(float val);
  // The local rotation becomes the (normalised) quaternion of the current x, y and w with `angle`
  // as its z component.
  void RotateObjectToAngle(float angle);

 private:
  // Linear steps over `duration`: apply(t) once per frame up to t = 1; apply(1) at once when the
  // duration is 0 or less.
  engine::Routine Steps(float duration, std::function<void(float)> apply, bool fireScaleFinish);
  engine::Routine FullCircles(engine::Quaternion start, float turnTime, float halfTurn, bool endless, int turns);
  engine::Routine DelayedPlay(float delay);
  void PlayOrDelay();
  engine::Routine MoveToPositionCo(engine::Vector3 target);
  void Restart(engine::RoutineHandle& channel, engine::Routine routine);
  engine::Vector3 MovePosition() const;
  void SetMovePosition(engine::Vector3 p);
};
