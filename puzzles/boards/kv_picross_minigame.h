#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A nonogram: a grid of cells with a clue per row and column (the lengths of the runs of filled
// cells, in order). The target picture is worked out from the clues once, at set-up, by a
// depth-first search. Taps select and clear cells; a line whose cells all agree with the target
// locks (its target cells stop taking taps, its empty cells blink when tapped). Each line tells
// when it holds more selected cells than its clue adds up to and when it drops back. Solved when
// every cell agrees with the target. Every tap takes the global input lock until it is handled.
class KvPicrossMinigame : public MiniGameInputController {
  ENGINE_TYPE(KvPicrossMinigame, MiniGameInputController)

 public:
  struct CellNumber {
    ENGINE_RECORD(CellNumber)

    std::vector<int> number;  // block lengths, left to right (a row) or top to bottom (a column)
    KvEventSystem onSumOver;
    KvEventSystem onSumUnder;
    std::vector<int> start;  // rows: each block's first column, as the search placed it
    int sum = 0;
    bool isOverSum = false;
  };

  struct Index {
    int row = 0;
    int col = 0;
  };

  struct Cell {
    engine::Ref<engine::SpriteRenderer> renderer;
    bool correctState = false;  // part of the target picture
    bool currentState = false;  // selected by the player
    bool skipCell = false;
    bool skipReset = false;  // filled by a determined row: the search never clears it
    bool locked = false;     // an empty cell of a locked line

    void CopyCell(const Cell& other) { *this = other; }
  };

  engine::Ref<engine::SceneObject> startPosition;
  float cellDistanceHorizontal = 0;
  float cellDistanceVertical = 0;
  float cellSize = 1;
  bool canPlay = true;
  std::vector<CellNumber> rowNumbers;
  std::vector<CellNumber> colNumbers;
  engine::Ref<engine::SceneObject> resetButton;
  int layerOrder = 0;
  std::string sortingLayer = "Default";
  bool setDefaultStart = false;
  engine::Ref<engine::Sprite> defaultStart;
  engine::Ref<engine::Sprite> select;
  engine::Ref<engine::Sprite> locked;
  engine::Ref<engine::Sprite> correct;
  engine::Ref<engine::Sprite> wrong;
  float wrongAnimDuration = 1.5f;
  int wrongAnimBlink = 3;
  KvEventSystem onFinish;
  KvEventSystem onClick;  // authored, never fired
  KvEventSystem onReset;

  // ---- run time ----
  std::vector<std::vector<Cell>> cell;  // [row][column]
  std::vector<std::vector<Cell>> cellCopy;
  std::vector<int> rowNumbersBackTrack;  // the free rows, last first
  int remainingCorrectCell = 0;
  int remainingCorrectCellCopy = 0;
  int rowToCheck = 0;
  int startIndex = -1;
  bool canClick = true;
  bool canReset = true;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The target from the clues; false (logged) when no picture fits them. Where the search's
  // picture breaks a clue, or it finds none, the clues are solved exactly (with a warning).
  bool DefineCorrectFields();
  // The column test, right after the cell at (row, col) became a target cell.
  bool ColConditionCorrect(int row, int col) const;
  bool IsHitObjCell(const engine::SceneObject* hit, Index& index) const;
  void OnCellClick(Index index);
  // Locks the row and the column when all their cells agree with the target.
  void CheckRowCol(int row, int col);
  void ChangeSprite(engine::SpriteRenderer* renderer, engine::Sprite* sprite) const;
  engine::Routine WrongAnimation(engine::Ref<engine::SpriteRenderer> renderer, engine::Ref<engine::Sprite> sprite);
  void ResetGame();

  int rows() const { return int(rowNumbers.size()); }
  int cols() const { return int(colNumbers.size()); }

 protected:
  // A press or a wrong-cell blink cut short: the board takes presses again (a solved one stays
  // closed).
  void ClearBusyLatches() override {
    if (!finished()) canClick = true;
  }

 private:
  engine::Sprite* Unselected() const { return setDefaultStart ? defaultStart.get() : nullptr; }
  void ReleaseInput();
  bool PlaceRow(const std::vector<int>& freeRows, size_t k);
  bool TargetAgreesWithClues() const;
  bool PlaceBlock(const std::vector<int>& freeRows, size_t k, size_t block, int minStart);
  // Counts the line's selected cells against its sum and fires the crossing event.
  static void CheckSum(CellNumber& line, int selected);
  static void SetCollider(const Cell& c, bool enabled);

  bool targetFound_ = false;
};
