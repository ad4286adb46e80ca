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

// A walk over the points of a figure cut into triangles. A tap on a point adjacent to the marker's
// along a path not yet drawn moves the marker there (input locked meanwhile) and draws the path;
// every triangle the path borders gains a colour layer. Solved when every triangle has exactly its
// target number of drawn edges; one drawn past its target keeps the puzzle unsolved until the
// reset button clears the paths and brings the marker back to the start.
class KvVisitOnceTriangleColor : public MiniGameInputController {
  ENGINE_TYPE(KvVisitOnceTriangleColor, MiniGameInputController)

 public:
  struct NeighbourPoint {
    ENGINE_RECORD(NeighbourPoint)

    engine::Ref<engine::SceneObject> neighbourPointObject;
    engine::Ref<engine::SceneObject> neighbourPointPath;  // its first child fades (KvSpriteFader)
    bool pathTaken = false;                               // run time
  };

  struct Points {
    ENGINE_RECORD(Points)

    engine::Ref<engine::SceneObject> pointObject;
    std::vector<NeighbourPoint> neightbourPoints;
  };

  struct Triangles {
    ENGINE_RECORD(Triangles)

    engine::Ref<engine::SceneObject> triangleObject;  // its children are the colour layers, in order
    std::vector<engine::Ref<engine::SceneObject>> edgePaths;
    int colorCounter = 0;  // run time: drawn edges
    int activeEdgesAmountWin = 0;
  };

  bool canPlay = false;
  std::vector<Points> points;
  std::vector<Triangles> triangles;
  engine::Ref<engine::SceneObject> startPoint;
  engine::Ref<engine::SceneObject> resetButton;
  engine::Ref<engine::SceneObject> moveObject;
  float objectMoveDuration = 0;
  KvEventSystem restart;
  KvEventSystem completed;
  KvEventSystem objectMoving;

  // ---- run time ----
  int activePointIndex = 0;
  bool canClick = true;
  int indexKeeper = 0;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void StartSetActivePointAndTriangles();
  int GetPointIndex(const engine::SceneObject* point) const;
  void checkIfPointIsNeighbour(const engine::SceneObject* point);
  engine::Routine MovePointDrawPath(int index);
  void SetPathToTaken(const engine::SceneObject* path);
  void CheckSurroundingTriangles(const engine::SceneObject* path);
  void CheckWin();
  void ResetGame();
  engine::Routine MoveObjectToStart();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }
  // A move or return cut short: taps are taken again (a solved puzzle stays closed).
  void ClearBusyLatches() override {
    if (!finished()) canClick = true;
  }

 private:
  // The marker's world position from `from` to `to` over objectMoveDuration, ending on `to`.
  engine::Routine MoveMarker(engine::Vector3 from, engine::Vector3 to);
};
