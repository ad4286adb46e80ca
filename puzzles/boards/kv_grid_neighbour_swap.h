#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

class KVWaver;

// Pieces with two attributes on a grid of cells. A tap selects a piece (it pulses) and lights the
// glow of every neighbour, diagonals included, that shares attribute A or B with it; a tap on a
// lit neighbour swaps the two pieces, which glide into their new cells in 0.3 s. Solved when every
// cell holds its own pair; play stays open after the solve and the completion is reported once.
// Never takes the global input lock.
class KvGridNeighbourSwap : public MiniGameInputController {
  ENGINE_TYPE(KvGridNeighbourSwap, MiniGameInputController)

 public:
  struct Vector2Int {
    ENGINE_RECORD(Vector2Int)

    int x = 0;
    int y = 0;
  };
  struct SelectableObject {
    ENGINE_RECORD(SelectableObject)

    engine::Ref<engine::SceneObject> selectable;  // with a collider; its first child is the piece
    engine::Ref<engine::SceneObject> glow;        // travels with the piece
    std::string current_A;
    std::string current_B;
    std::string correct_A;
    std::string correct_B;
    std::string nowHolding;
    std::string correctCombination;
    Vector2Int positionInGrid;  // (row, column)
  };
  struct Colum {
    ENGINE_RECORD(Colum)

    SelectableObject selectableObject;
  };
  struct Row {
    ENGINE_RECORD(Row)

    std::vector<Colum> column;
  };

  bool canPlay = false;
  std::vector<Row> row;
  SelectableObject* selectedObject = nullptr;  // run time: a cell of `row`
  KvEventSystem finish;

  void OnEnable() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void CanPlay(bool state) { canPlay = state; }

  void Initialise();
  void CheckForNeighbors(int r, int c);
  void DisableSelections();
  void WinCheck();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &finish; }

 private:
  static KVWaver* WaverOf(const SelectableObject& cell);
  static bool Shares(const SelectableObject& a, const SelectableObject& b);
  void Swap(SelectableObject& selected, SelectableObject& tapped);
};
