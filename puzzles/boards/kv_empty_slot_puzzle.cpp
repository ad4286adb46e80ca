/*
 * Plays a sliding-block board: a press picks the block on a slot, holding over an empty neighbour
 * moves it there, and the end of the move leads to the win check. GenerateMatrix copies the flat
 * puzzleSlot list into puzzleSlotGrid and play works on the copies, so a later change to the list
 * needs another GenerateMatrix call. Where a block stands is kept in the scene alone, as the child
 * of its slot. An accepted move clears canClick and takes the input lock; CheckIfWin releases the
 * lock, and sets canClick again unless the board is solved.
 */
#include "puzzles/boards/kv_empty_slot_puzzle.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_helpers.h"

// The visitor gets a reference into the grid, so what it writes to a slot stays. It cannot stop
// the walk, which is why callers carry a flag such as `found` or `right`.
template <class F>
void KvEmptySlotPuzzle::ForEachActive(F&& visit) {
  for (int i = 0; i < int(puzzleSlotGrid.size()); ++i)
    for (int j = 0; j < int(puzzleSlotGrid[size_t(i)].size()); ++j) {
      PuzzleSlot& s = puzzleSlotGrid[size_t(i)][size_t(j)];
      if (!s.inactive) visit(s, i, j);
    }
}

// ---- set-up ----

void KvEmptySlotPuzzle::Start() {
  cam = engine::Camera::main();
  GenerateMatrix();
}

// Replaces whatever the list held with blank entries. A negative size counts as 0; 2 x 3 gives six
// entries.
void KvEmptySlotPuzzle::GenerateList() {
  puzzleSlot.assign(size_t(std::max(gridHeight, 0) * std::max(gridWidth, 0)), PuzzleSlot{});
}

void KvEmptySlotPuzzle::GenerateMatrix() {
  puzzleSlotGrid.assign(size_t(std::max(gridHeight, 0)), std::vector<PuzzleSlot>(size_t(std::max(gridWidth, 0))));
  if (puzzleSlot.size() < puzzleSlotGrid.size() * size_t(std::max(gridWidth, 0)))
    engine::Debug::LogError("KvEmptySlotPuzzle " + gameObject().name() +
                            ": fewer slots than rows x columns; the missing ones stay out of the board");
  for (int i = 0; i < gridHeight; ++i)
    for (int j = 0; j < gridWidth; ++j) {
      // With 2 x 3 and five entries, cell (1, 2) has n = 2 + 1 x 3 = 5, which is past the list, so
      // that cell goes inactive.
      const size_t n = size_t(j + i * gridWidth);
      PuzzleSlot& cell = puzzleSlotGrid[size_t(i)][size_t(j)];
      if (n < puzzleSlot.size()) {
        cell = puzzleSlot[n];
      } else {
        cell.inactive = true;
      }
      // CheckAvailableSlots follows slotPosition of active slots without testing it, so a slot
      // without an object must not stay active.
      if (!cell.inactive && !cell.slotPosition) cell.inactive = true;
      engine::Debug::Log("Ubaceno na poziciju " + std::to_string(i) + std::to_string(j) + " Polje broj " +
                         std::to_string(n));
    }
  engine::Debug::Log("2D Array Filled");
}

// ---- input ----

void KvEmptySlotPuzzle::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!hitObject.collider || !canClick || won) return;
  engine::SceneObject* hit = hitObject.gameObject.get();
  if (!hit) return;
  // A press on the slot already selected drops the selection, with the same events as picking it.
  if (hit == selectedObject.get()) {
    selectDeselectObject.InvokeEvents();
    Deselect();
    return;
  }
  // While one slot is selected a press on another does nothing, and an empty slot has no block to
  // pick.
  if (selectedObject || !MinigameHelpers::IsAtOrBelow(hit, SlotParent.get()) || hit->transform().childCount() != 1)
    return;
  selectDeselectObject.InvokeEvents();
  selectedObject = hit;
  ApplySelectionLook(MinigameHelpers::FirstChild(hit), 0.5f, true);
  CheckXYOfSelected();
}

void KvEmptySlotPuzzle::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (!canClick) return;
  const engine::RaycastHit2D hit = MinigameHelpers::HitAtScreen(cam.get(), position);
  engine::SceneObject* target = hit ? hit.gameObject.get() : nullptr;
  // The slot under the finger now, not the one pressed. CheckSwap clears selectedObject when it
  // accepts, so one press moves a block by one slot at most.
  if (target && MinigameHelpers::IsAtOrBelow(target, SlotParent.get()) && selectedObject) CheckSwap(target);
}

void KvEmptySlotPuzzle::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  if (selectedObject) Deselect();
}

void KvEmptySlotPuzzle::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

// ---- selection ----

void KvEmptySlotPuzzle::ApplySelectionLook(engine::SceneObject* block, float factor, bool fromBlock) {
  auto* sprite = block ? block->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (fromBlock && sprite) selectedPieceColor = sprite->color;
  // Halving and doubling cancel out: an alpha of 0.8 goes to 0.4 on selection and back to 0.8.
  selectedPieceColor.a *= factor;
  if (sprite) sprite->color = selectedPieceColor;
}

void KvEmptySlotPuzzle::Deselect() {
  // Must come before selectedObject is cleared, since the block is found through it.
  ApplySelectionLook(MinigameHelpers::FirstChild(selectedObject.get()), 2.0f, true);
  selectedObject = nullptr;
}

void KvEmptySlotPuzzle::CheckXYOfSelected() {
  bool found = false;
  int row = 0, col = 0;
  ForEachActive([&](PuzzleSlot& s, int i, int j) {
    if (found || s.slotPosition.get() != selectedObject.get()) return;
    found = true;
    row = i;
    col = j;
  });
  if (found) CheckAvailableSlots(row, col);
}

void KvEmptySlotPuzzle::CheckAvailableSlots(int row, int col) {
  // Rewrites the flag on all active slots, so none survives from the last selection. For a block
  // at (1, 1) the empty ones among (0, 1), (1, 0), (1, 2) and (2, 1) accept; (0, 0) is diagonal
  // and does not.
  ForEachActive([&](PuzzleSlot& s, int i, int j) {
    const bool neighbour = (i == row && std::abs(j - col) == 1) || (j == col && std::abs(i - row) == 1);
    s.canAcceptChild = neighbour && s.slotPosition->transform().childCount() == 0;
  });
}

bool KvEmptySlotPuzzle::IsSlotAvailable(const engine::SceneObject* slot) const {
  for (const auto& row : puzzleSlotGrid)
    for (const PuzzleSlot& s : row)
      if (!s.inactive && s.slotPosition.get() == slot) return s.canAcceptChild;
  return false;
}

// ---- the move ----

void KvEmptySlotPuzzle::CheckSwap(engine::SceneObject* slot) {
  if (!IsSlotAvailable(slot)) {
    engine::Debug::Log("Can't accept");
    return;
  }
  moveObject.InvokeEvents();
  moveToSlot = slot;
  canClick = false;
  // Taking the lock lifts the finger at once; its release must find nothing selected, so the
  // block is captured and the selection cleared first. The glide restores the selection look.
  engine::Ref<engine::SceneObject> block = MinigameHelpers::FirstChild(selectedObject.get());
  selectedObject = nullptr;
  LockInput();
  if (block) {
    // The parent changes before the glide, so the start that MoveObject reads is relative to the
    // new slot and the target is local zero.
    MinigameHelpers::Reparent(*block, slot);
    moveCoroutine = StartRoutine(MoveObject(block));
  } else {
    // Without a block there is no glide to end the move, yet the lock and canClick still have to
    // be given back.
    CheckIfWin();
  }
  moveToSlot = nullptr;
}

engine::Routine KvEmptySlotPuzzle::MoveObject(engine::Ref<engine::SceneObject> block) {
  const engine::Vector3 start = block ? block->transform().localPosition() : engine::Vector3();
  // Uses the colour saved at selection, already halved, so doubling its alpha restores the look.
  ApplySelectionLook(block.get(), 2.0f, false);
  // The loop below does not run at all for a zero or negative time, so the block is put in place
  // here.
  if (moveTime <= 0 && block) block->transform().SetLocalPosition({});
  float elapsed = 0;
  while (elapsed < moveTime) {
    elapsed += engine::Time::deltaTime();
    // Frames pass between the rounds, so the block is tested each time; without it the time still
    // runs out and CheckIfWin still unlocks.
    if (block)
      block->transform().SetLocalPosition(
          engine::Vector3::Lerp(start, {}, MinigameHelpers::Fraction(elapsed, moveTime)));
    co_await engine::WaitForFrame();
  }
  CheckIfWin();
}

void KvEmptySlotPuzzle::CheckIfWin() {
  bool right = true;
  ForEachActive([&](PuzzleSlot& s, int, int) {
    const engine::SceneObject* block = MinigameHelpers::FirstChild(s.slotPosition.get());
    // Empty slots do not count against the win, but a named block on a slot that expects none
    // does.
    if (right && block && block->name() != s.correctObject) right = false;
  });
  // Pairs with LockInput in CheckSwap and comes before the branch, so both outcomes release it.
  UnlockInput();
  if (!right) {
    canClick = true;
    return;
  }
  won = true;
  FinishSolved(&completed);
}

ENGINE_REGISTER_TYPE(KvEmptySlotPuzzle::PuzzleSlot) {
  t.Field("inactive", &KvEmptySlotPuzzle::PuzzleSlot::inactive);
  t.Field("slotPosition", &KvEmptySlotPuzzle::PuzzleSlot::slotPosition);
  t.Field("canAcceptChild", &KvEmptySlotPuzzle::PuzzleSlot::canAcceptChild);
  t.Field("correctObject", &KvEmptySlotPuzzle::PuzzleSlot::correctObject);
}

// The grid is not listed here; GenerateMatrix rebuilds it from puzzleSlot.
ENGINE_REGISTER_TYPE(KvEmptySlotPuzzle) {
  t.Field("puzzleSlot", &KvEmptySlotPuzzle::puzzleSlot);
  t.Field("gridHeight", &KvEmptySlotPuzzle::gridHeight);
  t.Field("gridWidth", &KvEmptySlotPuzzle::gridWidth);
  t.Field("moveTime", &KvEmptySlotPuzzle::moveTime);
  t.Field("selectedObject", &KvEmptySlotPuzzle::selectedObject);
  t.Field("moveToSlot", &KvEmptySlotPuzzle::moveToSlot);
  t.Field("selectedPieceColor", &KvEmptySlotPuzzle::selectedPieceColor);
  t.Field("SlotParent", &KvEmptySlotPuzzle::SlotParent);
  t.Field("completed", &KvEmptySlotPuzzle::completed);
  t.Field("moveObject", &KvEmptySlotPuzzle::moveObject);
  t.Field("selectDeselectObject", &KvEmptySlotPuzzle::selectDeselectObject);
  t.Field("won", &KvEmptySlotPuzzle::won);
  t.Field("canClick", &KvEmptySlotPuzzle::canClick);
  t.Method("GenerateList", &KvEmptySlotPuzzle::GenerateList);
  t.Method("GenerateMatrix", &KvEmptySlotPuzzle::GenerateMatrix);
}
