#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

namespace engine {
class Camera;
}

// A grid of slots holding tiles, at least one slot empty. Dragging a tile onto an orthogonally
// neighbouring empty slot slides it there (the slide starts as soon as the finger reaches the
// other slot); a tap on a tile turns it by `rotationAngle` or slides it to the first empty slot,
// by the tap mode. Solved when every slot holds its correct tile at exactly its correct angle
// (read in [0, 360): 360 never matches). Slides and turns hold the global input lock; the win
// closes the board for good. ResetPuzzle puts every tile back where it started.
class KvSlidePuzzle : public MiniGameInputController {
  ENGINE_TYPE(KvSlidePuzzle, MiniGameInputController)

 public:
  enum class OnClick : int32_t { Rotate = 0, MoveToEmpty = 1 };

  struct Slot {
    ENGINE_RECORD(Slot)

    engine::Ref<engine::SceneObject> slot;  // with a 2D collider
    engine::Ref<engine::SceneObject> correctTile;
    float correctAngle = 0;
    engine::Ref<engine::SceneObject> startingTile;  // run time
    engine::Quaternion startingTileLocalRot;        // run time
    int row = 0;                                    // run time
    int col = 0;                                    // run time

    // The first child of the slot, or null.
    engine::SceneObject* Tile() const;
    // Its local angle about the view axis in [0, 360); 0 without a tile.
    float TileAngle() const;
  };

  int col = 4;
  bool canPlay = false;
  float rotationTime = 0;
  float rotationAngle = 0;
  OnClick onClick = OnClick::Rotate;
  float movementTime = 0;
  std::vector<Slot> grid;
  KvEventSystem onClickEvent;
  KvEventSystem onSlide;
  KvEventSystem onFinish;
  KvEventSystem onReset;

  // ---- run time ----
  bool canClick = false;
  int startIndex = -1;
  engine::Ref<engine::Camera> mainCam;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;
  // Logs the three yellow markers around the host's finish (see the definition). Once per play.
  void FinishMinigame(bool includeEvents) override;

  // Cell i gets row i / col and column i % col.
  void NumberCells();
  void ResetPuzzle();
  engine::Routine Slide(int from, int to);
  engine::Routine Turn(int index);
  void WinTest(int index);

 protected:
  // A slide or turn cut short: the board takes touches again, unless it is solved.
  void ClearBusyLatches() override;

 private:
  int CellOf(const engine::SceneObject* o) const;
  bool IsCell(int i) const { return i >= 0 && i < int(grid.size()); }
  // The cell holds its correct tile at exactly its correct angle.
  static bool CellHolds(const Slot& s);
  // Clears the busy flag and the start cell, takes the lock and starts the slide.
  void BeginSlide(int to);
  void Settle(int index);

  bool solved_ = false;
};
