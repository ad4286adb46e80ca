/*
 * Runs a grid of cells whose tiles slide to free neighbours or turn in place. A press stores the
 * cell in startIndex; holding over another cell slides the tile there, while a release on the same
 * cell turns it or sends it to an empty cell. Each move closes canClick and locks input, runs as a
 * routine and ends in Settle, which unlocks and tests for the win. The slots' first children are
 * the board state, so tiles are re-parented before they glide.
 */
#include "puzzles/tokens/kv_slide_puzzle.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/render/camera.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_helpers.h"

engine::SceneObject* KvSlidePuzzle::Slot::Tile() const { return MinigameHelpers::FirstChild(slot.get()); }

// An empty cell reads as angle 0, which CellHolds relies on.
float KvSlidePuzzle::Slot::TileAngle() const {
  const engine::SceneObject* tile = Tile();
  return tile ? MinigameHelpers::LocalZ(tile->transform()) : 0;
}

void KvSlidePuzzle::Start() {
  mainCam = engine::Camera::main();
  // Slide compares rows and columns, so the cells are numbered before clicks open.
  NumberCells();
  for (Slot& s : grid) {
    // The layout found now is what ResetPuzzle restores; it replaces any authored value.
    s.startingTile = s.Tile();
    if (s.startingTile) s.startingTileLocalRot = s.startingTile->transform().localRotation();
  }
  canClick = true;
}

void KvSlidePuzzle::NumberCells() {
  // Guards the division below. With 3 columns, cell 7 becomes row 2, column 1.
  if (col <= 0) return;
  for (size_t i = 0; i < grid.size(); ++i) {
    grid[i].row = int(i) / col;
    grid[i].col = int(i) % col;
  }
}

// A skip changes nothing here.
void KvSlidePuzzle::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvSlidePuzzle::FinishMinigame(bool includeEvents) {
  engine::Debug::Log("<color=yellow>1!</color>");
  MinigameController* host = MinigameController::instance.get();
  // ClaimFinish is tried last, so a call without an active host does not spend the claim.
  if (finished() || !host || !host->IsMiniGameActive() || !ClaimFinish()) return;
  engine::Debug::Log("<color=yellow>2!</color>");
  if (includeEvents) onFinish.InvokeEvents();
  host->Finish();
  engine::Debug::Log("<color=yellow>3!</color>");
}

// Matches the slot object itself; null, or an object that is no slot of the grid, gives -1.
int KvSlidePuzzle::CellOf(const engine::SceneObject* o) const {
  if (!o) return -1;
  for (size_t i = 0; i < grid.size(); ++i)
    if (grid[i].slot.get() == o) return int(i);
  return -1;
}

// ---- touches ----

void KvSlidePuzzle::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!hitObject.gameObject || !canClick || !canPlay) return;
  // A hit on something that is no cell stores -1, which makes the following hold and release do
  // nothing.
  startIndex = CellOf(hitObject.gameObject.get());
  if (IsCell(startIndex)) onClickEvent.InvokeEvents();
}

void KvSlidePuzzle::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (!canPlay || !canClick || !IsCell(startIndex)) return;
  // Tested anew on each call, so the slide starts as soon as the pointer is over another cell,
  // without waiting for the release.
  const engine::RaycastHit2D hit = MinigameHelpers::HitAtScreen(mainCam.get(), position);
  const int to = CellOf(hit.gameObject.get());
  if (IsCell(to) && to != startIndex) BeginSlide(to);
}

void KvSlidePuzzle::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  if (!canPlay || !canClick || !IsCell(startIndex) || !releasedObject.gameObject) return;
  // Counts as a click only when it ends on the pressed cell and that cell has a tile.
  if (releasedObject.gameObject.get() != grid[size_t(startIndex)].slot.get() || !grid[size_t(startIndex)].Tile()) return;
  if (onClick == OnClick::Rotate) {
    canClick = false;
    LockInput();
    StartRoutine(Turn(startIndex));
    return;
  }
  int empty = -1;
  // Takes the first empty cell in grid order; Slide decides whether the tile may go there.
  for (size_t i = 0; i < grid.size() && empty < 0; ++i)
    if (!grid[i].Tile()) empty = int(i);
  if (empty < 0) return;  // nowhere to go: the board stays as it was
  BeginSlide(empty);
}

void KvSlidePuzzle::BeginSlide(int to) {
  const int from = startIndex;
  canClick = false;
  // A hold that goes on after the lock must not slide again from this cell.
  startIndex = -1;
  // Slide has to undo this lock on each of its exits, either directly or through Settle.
  LockInput();
  StartRoutine(Slide(from, to));
}

// ---- moves ----

void KvSlidePuzzle::Settle(int index) {
  // Unlocks before the test, so input is no longer held when a win finishes the game.
  UnlockInput();
  WinTest(index);
}

engine::Routine KvSlidePuzzle::Slide(int from, int to) {
  if (!IsCell(from) || !IsCell(to)) {
    UnlockInput();
    canClick = true;
    co_return;
  }
  Slot& s = grid[size_t(from)];
  Slot& e = grid[size_t(to)];
  // Refused: nothing to slide, or the target is taken.
  if (!s.Tile() || e.Tile()) {
    UnlockInput();
    canClick = true;
    co_return;
  }
  // Invoked before the neighbour test, so it also fires for a move to a distant empty cell, where
  // the tile stays put.
  onSlide.InvokeEvents();
  // Side by side in a row or column, never diagonal. With 3 columns, cells 2 (row 0, column 2) and
  // 3 (row 1, column 0) are not neighbours despite their adjacent indexes.
  const bool neighbours = (s.row == e.row && std::abs(s.col - e.col) <= 1) || (s.col == e.col && std::abs(s.row - e.row) <= 1);
  if (!neighbours) {
    Settle(to);
    co_return;
  }
  engine::SceneObject* tile = s.Tile();
  MinigameHelpers::Reparent(*tile, e.slot.get());
  engine::Routine glide = MinigameHelpers::BlendToSlotCentre(tile, movementTime);
  co_await glide;
  Settle(to);
}

engine::Routine KvSlidePuzzle::Turn(int index) {
  engine::Ref<engine::SceneObject> tile = IsCell(index) ? grid[size_t(index)].Tile() : nullptr;
  if (tile) {
    const engine::Quaternion from = tile->transform().localRotation();
    // Relative to the present rotation, so turns add up: with rotationAngle 90, a tile at 0 goes
    // to 90 and the next click takes it to 180.
    const engine::Quaternion to = from * engine::Quaternion::AngleAxis(rotationAngle, {0, 0, 1});
    engine::Routine turn = MinigameHelpers::Turn(tile, from, to, rotationTime);
    co_await turn;
  }
  // Reached without a tile too, so the lock taken in Released is given back.
  Settle(index);
}

void KvSlidePuzzle::ResetPuzzle() {
  // canClick is false during a move and after the win, so neither can be reset.
  if (!canClick || !canPlay) return;
  canClick = false;
  onReset.InvokeEvents();
  for (Slot& s : grid) {
    engine::SceneObject* tile = s.startingTile.get();
    // Cells that started empty need no work: a tile now in one leaves it when the loop reaches
    // that tile's own starting cell.
    if (!tile || !s.slot) continue;
    tile->transform().SetParent(&s.slot->transform(), false);
    // Tile() reads the first child, and the slot may still hold another tile that has yet to be
    // sent home.
    tile->transform().SetSiblingIndex(0);
    tile->transform().SetLocalPosition({});
    tile->transform().SetLocalRotation(s.startingTileLocalRot);
  }
  canClick = true;
}

bool KvSlidePuzzle::CellHolds(const Slot& s) {
  // A cell meant to stay empty has no correctTile and needs correctAngle 0, since null matches
  // null and an empty cell reads 0.
  return s.Tile() == s.correctTile.get() && s.TileAngle() == s.correctAngle;
}

void KvSlidePuzzle::WinTest(int index) {
  // A move that leaves its own cell wrong cannot have solved the board, so the full pass is
  // skipped.
  if (!IsCell(index) || !CellHolds(grid[size_t(index)])) {
    canClick = true;
    return;
  }
  for (size_t i = 0; i < grid.size(); ++i)
    if (!CellHolds(grid[i])) {
      canClick = true;
      return;
    }
  // canClick stays false from the move, and this flag keeps ClearBusyLatches from opening it
  // again.
  solved_ = true;
  FinishSolved(&onFinish);
}

void KvSlidePuzzle::ClearBusyLatches() {
  if (!solved_) canClick = true;
}

// The strings are the values authored data uses for `onClick`.
ENGINE_REGISTER_ENUM(KvSlidePuzzle::OnClick, {"Rotate", KvSlidePuzzle::OnClick::Rotate},
                     {"MoveToEmpty", KvSlidePuzzle::OnClick::MoveToEmpty})

ENGINE_REGISTER_TYPE(KvSlidePuzzle::Slot) {
  t.Field("slot", &KvSlidePuzzle::Slot::slot);
  t.Field("correctTile", &KvSlidePuzzle::Slot::correctTile);
  t.Field("correctAngle", &KvSlidePuzzle::Slot::correctAngle);
  t.Field("startingTile", &KvSlidePuzzle::Slot::startingTile);
  t.Field("startingTileLocalRot", &KvSlidePuzzle::Slot::startingTileLocalRot);
  t.Field("row", &KvSlidePuzzle::Slot::row);
  t.Field("col", &KvSlidePuzzle::Slot::col);
}

ENGINE_REGISTER_TYPE(KvSlidePuzzle) {
  t.Field("col", &KvSlidePuzzle::col);
  t.Field("canPlay", &KvSlidePuzzle::canPlay);
  t.Field("rotationTime", &KvSlidePuzzle::rotationTime);
  t.Field("rotationAngle", &KvSlidePuzzle::rotationAngle);
  t.Field("onClick", &KvSlidePuzzle::onClick);
  t.Field("movementTime", &KvSlidePuzzle::movementTime);
  t.Field("grid", &KvSlidePuzzle::grid);
  t.Field("onClickEvent", &KvSlidePuzzle::onClickEvent);
  t.Field("onSlide", &KvSlidePuzzle::onSlide);
  t.Field("onFinish", &KvSlidePuzzle::onFinish);
  t.Field("onReset", &KvSlidePuzzle::onReset);
  t.Field("canClick", &KvSlidePuzzle::canClick);
  t.Field("startIndex", &KvSlidePuzzle::startIndex);
  t.Property("CanPlay", &KvSlidePuzzle::CanPlay, &KvSlidePuzzle::SetCanPlay);
  t.Method("ResetPuzzle", &KvSlidePuzzle::ResetPuzzle);
  t.Method("FinishMinigame", &KvSlidePuzzle::FinishMinigame);
}
