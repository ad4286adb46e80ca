#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/minigame/mini_game_input_controller.h"

// One dial turned by drags anywhere on the screen. Once the finger has moved DRAG_TRESHOLD world
// units from where it went down, the quadrant rule (the press point's quadrant about the dial
// decides the test; Right runs counter-clockwise about the dial) turns the dial by tapRotation,
// under the global input lock, at degreePerSec (0: at once), Right raising its z angle. The
// directions of the turns must follow `sequence`: after each turn the latest one is compared
// with its entry; a turn that differs, or one beyond the sequence, restarts the sequence and
// turns the dial back to 0; the turn that completes it finishes the board's marker, once per play.
// A paid skip of any minigame finishes the current one.
class KvDragRotation : public MiniGameInputController {
  ENGINE_TYPE(KvDragRotation, MiniGameInputController)

 public:
  enum class Direction : int32_t { Left = 0, Right = 1 };

  static constexpr float DRAG_TRESHOLD = 0.5f;
  static constexpr const char* kNoTurnLog = ": tapRotation is a multiple of 360; drags turn nothing";

  bool canPlay = true;
  engine::Ref<engine::SceneObject> circle;
  float tapRotation = 0;  // taken modulo 360 (sign kept) when the board starts
  float currentAngle = 0;  // the dial's starting angle
  float degreePerSec = 0;
  std::vector<Direction> sequence;

  // ---- run time ----
  engine::Vector3 pressed;  // world point of the last press
  std::vector<Direction> currSequence;
  int current = -1;
  bool blocking = false;  // a turn or the turn back runs

  void CanPlay(bool state) { canPlay = state; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The quadrant rule with the finger at world point `position`, then the turn.
  void CheckDragDirection(engine::Vector3 position);
  // The quadrant rule: press point `p`, dial centre `o`, finger `q`.
  static Direction DragDirection(engine::Vector3 p, engine::Vector3 o, engine::Vector3 q);
  void RotateRight();
  void RotateLeft();
  // The turn of `circle` (the first argument plays no part); nothing while canPlay is clear.
  void RotateCircle(engine::Ref<engine::SceneObject> circleToRotate, bool left);
  engine::Routine CircleRotationCo(bool left);
  // The dial turned back by its own angle, to 0.
  engine::Routine ResetCircle();
  // After every turn: gives the lock back and compares the latest turn with the sequence.
  void WinCheck();
  void CompleteMinigame();

 protected:
  // A turn cut short: drags turn the dial again.
  void ClearBusyLatches() override { blocking = false; }

 private:
  void Turn(Direction d);
  float TurnTime() const;
  // The world point of a screen position through the main camera.
  static engine::Vector3 WorldPoint(engine::Vector3 screen);
};
