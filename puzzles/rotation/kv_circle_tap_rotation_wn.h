#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Circles turned by fixed steps when tapped. A tap turns the tapped circle by its tapRotation
// and, at the same time, each circle of its `neighbour` list by that entry's amount; every
// circle turns at its own degreePerSec (0: at once), in its local space, a positive step raising
// its z angle. Each circle tracks its angle in [0, 360) and, at the end of each of its turns,
// fires onCorrect or onWrong by whether the tracked angle equals its correctAngle exactly. When
// every turn of the tap has ended, the board is solved if every circle stands at its target:
// onCompleted fires and its marker is finished, once per play, and no tap turns anything after.
//
// With isUsingSelfController the board reads its own presses (on a circle's own collider) and
// holds the global input lock while a tap plays out; otherwise authored wiring calls
// RotateCircle with the tapped circle.
class KvCircleTapRotationWN : public MiniGameInputController {
  ENGINE_TYPE(KvCircleTapRotationWN, MiniGameInputController)

 public:
  struct Neighbour {
    ENGINE_RECORD(Neighbour)

    float neighbourRotation = 0;                 // how far it turns when the owner is tapped
    engine::Ref<engine::SceneObject> neighbour;  // the `circle` of an entry of the board's list
  };

  struct CircleAngle {
    ENGINE_RECORD(CircleAngle)

    engine::Ref<engine::SceneObject> circle;
    float tapRotation = 0;  // taken modulo 360 (sign kept) when the board starts
    float correctAngle = 0;
    float currentAngle = 0;  // the tracked angle: authored as the start, updated by each turn
    float degreePerSec = 0;
    std::vector<Neighbour> neighbour;
    KvEventSystem onCorrect;
    KvEventSystem onWrong;
  };

  bool isUsingSelfController = false;
  bool canPlay = true;
  std::vector<CircleAngle> circle;
  KvEventSystem onCompleted;
  KvEventSystem onClick;
  KvEventSystem onRotate;

  // ---- run time ----
  bool canRotate = true;            // no tap is being played out (clear for good after the win)
  std::vector<bool> rotationCheck;  // one entry per turn of the current tap, set when it ends
  int parentCircleId = 0;           // the tapped circle

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Plays a tap on the circle whose object is `circleToRotate`.
  void RotateCircle(engine::SceneObject* circleToRotate);
  // The turn of the tapped circle `index` (its neighbours' turns start with it), or of entry
  // `index` of the tapped circle's neighbour list.
  engine::Routine CircleRotationCo(int index, bool isNeighbour, bool rotNeighbour);
  // Waits for every turn of the tap, gives the lock back and tests the win.
  engine::Routine WinCheck();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onCompleted; }
  // A tap cut short: its stopped turns land on their ends (tracked angles follow, no events
  // fire), and a board that had not finished takes taps again.
  void ClearBusyLatches() override;

 private:
  struct PendingTurn {
    int target = -1;  // the circle that turns
    engine::Quaternion end;
    float step = 0;
    bool done = false;
    engine::RoutineHandle handle;
  };

  int IndexOf(const engine::SceneObject* o) const;
  // Starts the turn and keeps its handle with its pending entry.
  void StartTurn(int index, bool isNeighbour, bool rotNeighbour);
  // The end of a turn: tracked angle, then its entry of rotationCheck.
  void EndTurn(size_t slot);
  bool AllAtTarget() const;
  // The tracked angle after a turn by `step`: in [0, 360) (-90 from 0 is 270).
  static float Tracked(float angle, float step);

  std::vector<PendingTurn> pending_;  // the turns of the current tap, in rotationCheck's order
  int tap_ = 0;                       // counts taps: routines of an older tap stay out of a newer one
};
