#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A knob, the component's own object, turned by dragging a finger around it, only ever in one
// direction. A press on the knob takes hold of it; every new finger position aims it at the angle
// it had at the press plus the change of the finger's angle since then (DialHelpers), and when the
// shorter way there runs in `side`'s direction, the knob eases toward it over goToMouseDirTime
// (replacing the easing before; 0: at once); otherwise it stays where it is. The finger reaching
// `onHitStopRotate` ends the drag. As soon as the knob comes within allowedAngleOffset of
// correctAngle, even mid-easing, it snaps onto the target over 0.1 s, after which `onFinish`
// fires and its marker is finished, once per play. It never takes the global input lock.
class KvDragRotationWithLock : public MiniGameInputController {
  ENGINE_TYPE(KvDragRotationWithLock, MiniGameInputController)

 public:
  // CW: the z angle only falls (clockwise on screen); CCW: it only rises.
  enum class Side : int32_t { CW = 0, CCW = 1 };

  static constexpr float kSnapTime = 0.1f;

  bool canPlay = true;
  Side side = Side::CW;
  float goToMouseDirTime = 0.25f;
  float correctAngle = 0;
  float allowedAngleOffset = 0;
  engine::Ref<engine::Collider2D> onHitStopRotate;  // optional
  KvEventSystem onClick;
  KvEventSystem onStartDrag;
  KvEventSystem onEndDrag;
  KvEventSystem onFinish;

  // ---- run time ----
  engine::Ref<engine::Camera> cam;
  float camZ = 0;
  bool canRotate = false;  // set when the knob starts, cleared by the win
  bool rotate = false;     // a drag is in progress
  engine::Vector3 currentMousePos;
  engine::Quaternion startRot;
  engine::Quaternion toMouseRot;
  engine::RoutineHandle rot;  // the running easing

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void SetRotationObject(engine::Vector3 mousePos);
  void Drag(engine::Vector3 mousePos);
  // The shorter way from `from` to `to` about the view axis is clockwise (false at exactly 180).
  static bool IsCwRot(engine::Quaternion from, engine::Quaternion to);
  engine::Routine GoToRotation(engine::Quaternion q);
  // Snaps onto the target and finishes (once; nothing after the win).
  void Win();
  engine::Routine RotateFinish(engine::Ref<engine::SceneObject> knob, float newAngle, float time);
  engine::Routine WaitToFinish(float time);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  // A drag or a snap cut short: the drag ends, and a knob that had not finished turns again.
  void ClearBusyLatches() override;

 private:
  void StopEasing();
  // Within allowedAngleOffset of correctAngle.
  bool AtTarget() const;
};
