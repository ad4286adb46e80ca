#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Sliding blocks on a grid of slots. A press on a slot holding a block selects it (its alpha is
// halved); holding the finger over an empty orthogonal neighbour glides the block there under the
// global input lock. Solved when every occupied slot holds the block its `correctObject` names.
// A block stands on its slot as the slot's only child. The slots may be authored or made by
// KvEmptySlotPuzzleGridGenerator on the same object.
class KvEmptySlotPuzzle : public MiniGameInputController {
  ENGINE_TYPE(KvEmptySlotPuzzle, MiniGameInputController)

 public:
  struct PuzzleSlot {
    ENGINE_RECORD(PuzzleSlot)

    bool inactive = false;                           // not part of the board
    engine::Ref<engine::SceneObject> slotPosition;   // with the collider presses hit
    bool canAcceptChild = false;                     // run time
    std::string correctObject;                       // the block's name; empty for none
  };

  std::vector<PuzzleSlot> puzzleSlot;  // row-major, gridHeight x gridWidth
  int gridHeight = 0;
  int gridWidth = 0;
  float moveTime = 0;
  std::vector<std::vector<PuzzleSlot>> puzzleSlotGrid;  // run time: the copies play reads and writes
  engine::Ref<engine::SceneObject> selectedObject;
  engine::Ref<engine::SceneObject> moveToSlot;
  engine::Color selectedPieceColor;
  engine::Ref<engine::SceneObject> SlotParent;
  KvEventSystem completed;
  KvEventSystem moveObject;
  KvEventSystem selectDeselectObject;
  bool won = false;
  engine::RoutineHandle moveCoroutine;
  bool canClick = true;
  engine::Ref<engine::Camera> cam;

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void GenerateList();
  void GenerateMatrix();

  void Deselect();
  void CheckXYOfSelected();
  void CheckAvailableSlots(int row, int col);
  void CheckSwap(engine::SceneObject* slot);
  bool IsSlotAvailable(const engine::SceneObject* slot) const;
  engine::Routine MoveObject(engine::Ref<engine::SceneObject> block);
  void CheckIfWin();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }
  // A glide cut short: the board takes presses again.
  void ClearBusyLatches() override {
    if (!won) canClick = true;
  }

 private:
  // Visits every active slot of the grid in row-major order.
  template <class F>
  void ForEachActive(F&& visit);
  // Multiplies the alpha of `selectedPieceColor` by `factor` (from `block`'s colour when asked)
  // and applies it to the block's sprite.
  void ApplySelectionLook(engine::SceneObject* block, float factor, bool fromBlock);
};
