#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/polygon_collider_2d.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

namespace engine {
class Collider2D;
}

// A ball in a maze, pulled by magnets. The component sits on the ball, whose 2D trigger collider
// meets the maze's colliders: a tap on a magnet (a child of `magnetParentObject`) moves the ball
// straight towards it at `moveSpeed`, by setting its position every frame; the engine's contacts
// of that move (at the next fixed step) drive the rules. Touching `labyrinth` puts the ball back on
// its respawn point (its start, or the last checkpoint it touched, a child of
// `checkPointsParentObject`); touching `finishPoint` solves it, and the ball's own minigame marker
// is finished, once per play.
//
// Positions are compared in the plane of the screen: the ball keeps its own z.
class KvMagnetBall : public MiniGameInputController {
  ENGINE_TYPE(KvMagnetBall, MiniGameInputController)

 public:
  static constexpr const char* kTriggerLog = "Trigger enter";

  bool canPlay = false;
  engine::Ref<engine::SceneObject> checkPointsParentObject;
  engine::Ref<engine::SceneObject> finishPoint;
  engine::Ref<engine::PolygonCollider2D> labyrinth;
  engine::Ref<engine::SceneObject> magnetParentObject;
  float moveSpeed = 0;
  KvEventSystem completed;
  KvEventSystem startedMoving;
  KvEventSystem stoppedMoving;
  KvEventSystem hitEdge;
  KvEventSystem magnetClick;

  // ---- run time ----
  engine::Vector3 spawnLocation;  // in the ball's parent's space
  engine::Ref<engine::SceneObject> activeMagnet;
  bool canClick = true;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  engine::Routine Move(engine::Ref<engine::SceneObject> magnet);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }
  // A pull cut short: no magnet pulls any more, so the same one can be tapped again.
  void ClearBusyLatches() override { activeMagnet = nullptr; }

 private:
  void Win();

  engine::RoutineHandle movement_;
};
