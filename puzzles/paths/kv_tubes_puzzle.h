#pragma once

#include <cstdint>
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

// Pipe laying on a grid of cells. Fixed start and end cells hold one coloured pipe end each; the
// player drags two-opening pieces from counted piles onto free cells. After every release colour
// spreads in sweeps (row by row, a cell taking the colour of its first facing, coloured
// neighbour, so within one sweep colour runs any distance right and down but one cell left or
// up), then a walk from each unconnected end looks for the other end of its colour. A joined
// colour gets a block on each of its cells (faded in), blocks input for
// `BlockClickDurationColorFadeIn` seconds and counts as connected; all colours connected win.
//
// Cells are row by row: row r (0 at the top), column c is slots[c + r * columns].
class KvTubesPuzzle : public MiniGameInputController {
  ENGINE_TYPE(KvTubesPuzzle, MiniGameInputController)

 public:
  enum class Sides : int32_t { none = 0, up = 1, down = 2, left = 3, right = 4 };

  struct Slots {
    ENGINE_RECORD(Slots)

    engine::Ref<engine::SceneObject> slot;
    bool isTaken = false;
    std::string currentColor;
    bool isStartOrEndSlot = false;
    std::string color;
    Sides StartOrEndPipeDirection = Sides::none;
    Sides slotSideA = Sides::none;
    Sides slotSideB = Sides::none;
  };

  struct Pieces {
    ENGINE_RECORD(Pieces)

    engine::Ref<engine::SceneObject> piecesPileClick;
    engine::Ref<engine::SceneObject> pieceSample;
    int currentAmount = 0;
    int availableAmount = 0;
    engine::Ref<engine::SceneObject> currentAmountDigitsHolder;
    engine::Ref<engine::SceneObject> availableAmountDigitsHolder;
    Sides sideA = Sides::none;
    Sides sideB = Sides::none;
  };

  struct ColorBlocks {
    ENGINE_RECORD(ColorBlocks)

    std::string colorName;
    engine::Ref<engine::SceneObject> colorBlockSample;
    bool isColored = false;
  };

  bool canPlay = false;
  std::vector<Slots> slots;
  std::vector<Pieces> pieces;
  std::vector<ColorBlocks> colorBlocks;
  engine::Ref<engine::SceneObject> restartButton;
  int orderInLayerWhilePlacing = 0;
  int orderInLayerPlaced = 0;
  engine::Vector2 gridWidthAndHeight{0, 0};
  KvEventSystem completed;
  KvEventSystem tubePickedFromPile;
  KvEventSystem tubeDroppedOnSlot;
  KvEventSystem twoTubesConnectedRight;
  KvEventSystem restart;
  float BlockClickDurationColorFadeIn = 0;

  // ---- run time ----
  bool canClick = true;
  int clickedPieceIndex = 0;
  engine::Ref<engine::SceneObject> generatedPiece;
  bool isHolding = false;
  engine::Ref<engine::Camera> cam;
  int releaseSlotIndex = -1;
  engine::Vector3 dragPos{};

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void RestartGame();

  int GetPieceIndex(const engine::SceneObject* piece) const;
  int GetSlotIndex(const engine::SceneObject* obj) const;
  int GetColorIndex(const std::string& color) const;
  void CheckPiecesAmount(int index);
  void UpdatePilesDigits();
  // One sweep of colour over the grid, then the walk from every unconnected end.
  void GetColorFromNeighbour();
  // The walk from the end cell at (row, column) along facing openings of cells of `color`.
  void CheckConnection(const std::string& color, int row, int column, int colorIndex);
  void TurnOnSpecificColor(const std::string& colorName);
  void CheckWin();
  engine::Routine BlockClickTurnColors();

  static Sides Opposite(Sides side);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }
  // A block cut short: presses are taken again (a won board stays closed).
  void ClearBusyLatches() override {
    if (!finished()) canClick = true;
  }

 private:
  int Columns() const { return int(gridWidthAndHeight.x); }
  int Rows() const { return int(gridWidthAndHeight.y); }
  // The cell next to (r, c) on `side`, or -1 off the grid.
  int Neighbour(int r, int c, Sides side) const;
  static bool HasOpening(const Slots& cell, Sides side);
  // A placed piece's opening (not an end's) on `side`.
  static bool PieceOpens(const Slots& cell, Sides side) { return cell.slotSideA == side || cell.slotSideB == side; }
  // The cell (r, c) takes the colour of its first facing, coloured neighbour.
  void TakeColour(int r, int c);
  void DropHeldPiece();
};
