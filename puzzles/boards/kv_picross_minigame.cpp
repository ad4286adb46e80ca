/*
 * Builds the grid of cell objects, derives the target picture from the clues and then runs play
 * against it. Start sizes the grid from the clue lists, creates the cells, has DefineCorrectFields
 * fill in correctState and takes the snapshot that ResetGame restores, so it must run before
 * presses arrive. Pressed clears canClick, takes the input lock and routes the hit to ResetGame or
 * OnCellClick; a tap on a locked cell hands the release on to WrongAnimation, which gives it back
 * after the blink. Play rests on the counter remainingCorrectCell: the number of cells whose
 * currentState differs from correctState, so every flip must adjust it.
 */
#include "puzzles/boards/kv_picross_minigame.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider_2d.h"
#include "level/input/input_manager.h"
#include "level/minigame/minigame_controller.h"
#include "puzzles/boards/nonogram_solver.h"

namespace {

// The clue's blocks with single gaps; -1 for an empty clue.
int MinimalLength(const std::vector<int>& blocks) {
  // The blocks plus one gap between neighbours: {2, 2} needs 2 + 2 + 1 = 5 cells. The -1 of an
  // empty clue matches no width, so such a row is not taken for a determined one.
  return std::accumulate(blocks.begin(), blocks.end(), 0) + int(blocks.size()) - 1;
}

std::vector<NonogramSolver::Clue> PicrossClues(const std::vector<KvPicrossMinigame::CellNumber>& lines) {
  std::vector<NonogramSolver::Clue> clues;
  for (const KvPicrossMinigame::CellNumber& line : lines) clues.push_back(line.number);
  return clues;
}

}  // namespace

// ---- set-up ----

void KvPicrossMinigame::Start() {
  // The sum is the limit CheckSum compares against; start gets one slot per block, so that placing
  // a block can write its column by index.
  for (std::vector<CellNumber>* lines : {&rowNumbers, &colNumbers}) {
    for (CellNumber& line : *lines) {
      line.sum = std::accumulate(line.number.begin(), line.number.end(), 0);
      line.start.assign(line.number.size(), 0);
    }
  }
  cell.assign(size_t(rows()), std::vector<Cell>(size_t(cols())));

  engine::Vector2 size{1, 1}, centre{};
  if (const engine::Sprite* blank = defaultStart.get()) {
    const engine::Bounds b = blank->bounds();
    size = {b.size().x, b.size().y};
    centre = {b.center.x, b.center.y};
  } else {
    engine::Debug::LogError("KvPicrossMinigame " + gameObject().name() + ": defaultStart is not set; cells are 1 unit");
  }
  engine::SceneObject* anchor = startPosition.get();
  engine::SceneObject* parent = nullptr;
  engine::Vector3 origin;
  // The cells become siblings of the anchor, so its local position serves as their origin without
  // any conversion.
  if (anchor) {
    if (engine::Transform* p = anchor->transform().parent()) parent = &p->gameObject();
    origin = anchor->transform().localPosition();
  }
  for (int r = 0; r < rows(); ++r) {
    for (int c = 0; c < cols(); ++c) {
      engine::SceneObject* o =
          engine::CreateObject("[" + std::to_string(r) + "," + std::to_string(c) + "]", parent);
      auto* renderer = o->AddComponent<engine::SpriteRenderer>();
      renderer->sortingOrder = layerOrder;
      renderer->sortingLayerName = sortingLayer;
      cell[size_t(r)][size_t(c)].renderer = renderer;
      ChangeSprite(renderer, defaultStart.get());
      // With a sprite 1 unit wide and a distance of 0.5, column 2 lands 3 units right of the
      // origin. Rows run downwards, hence the negative y.
      o->transform().SetLocalPosition(origin + engine::Vector3((size.x + cellDistanceHorizontal) * float(c),
                                                               -(size.y + cellDistanceVertical) * float(r), 0));
      auto* collider = o->AddComponent<engine::BoxCollider2D>();
      collider->SetSize(size);
      collider->SetOffset(centre);
      // With defaultStart set, the first ChangeSprite has already scaled the object to cellSize,
      // and a null sprite leaves that scale alone. An invisible cell thus keeps a collider of the
      // same extent as a visible one.
      if (!setDefaultStart) ChangeSprite(renderer, nullptr);
    }
  }

  targetFound_ = DefineCorrectFields();
  // Nothing is selected yet, so the cells that disagree with the target are exactly the target
  // cells. Both copies have to be taken after the target is known, because a reset brings back
  // correctState along with everything else.
  remainingCorrectCell = 0;
  for (const auto& line : cell)
    for (const Cell& c : line) remainingCorrectCell += c.correctState ? 1 : 0;
  remainingCorrectCellCopy = remainingCorrectCell;
  cellCopy = cell;
}

bool KvPicrossMinigame::DefineCorrectFields() {
  const int width = cols();
  rowNumbersBackTrack.clear();
  // Besides the rows with room to move, this takes in empty clues and clues too long for the
  // width. The empty ones are dropped further down; a too long one finds no placement and makes
  // the search fail.
  for (int r = rows() - 1; r >= 0; --r)
    if (MinimalLength(rowNumbers[size_t(r)].number) != width) rowNumbersBackTrack.push_back(r);

  // Determined rows: the blocks with single gaps fill the width exactly.
  for (int r = 0; r < rows(); ++r) {
    CellNumber& clue = rowNumbers[size_t(r)];
    if (MinimalLength(clue.number) != width) continue;
    // On a width of 5, {2, 2} starts at 0 and then at 0 + 2 + 1 = 3. These cells are set before
    // the search so that the column test sees them even when they lie below the row being placed.
    int at = 0;
    for (size_t b = 0; b < clue.number.size(); ++b) {
      clue.start[b] = at;
      for (int c = at; c < at + clue.number[b]; ++c) {
        cell[size_t(r)][size_t(c)].correctState = true;
        cell[size_t(r)][size_t(c)].skipReset = true;
      }
      at += clue.number[b] + 1;
    }
  }

  // The free rows with blocks, top to bottom.
  std::vector<int> freeRows;
  for (auto it = rowNumbersBackTrack.rbegin(); it != rowNumbersBackTrack.rend(); ++it)
    if (!rowNumbers[size_t(*it)].number.empty()) freeRows.push_back(*it);
  const bool searched = PlaceRow(freeRows, 0);
  if (searched && TargetAgreesWithClues()) return true;

  // The search tests a column only while its cells are being set and lets a run closed above the
  // current row stay short of its block, so it may accept a picture that breaks a column's clue,
  // or miss the only picture there is. The clues are then solved exactly.
  NonogramSolver::Picture picture;
  if (!NonogramSolver::Solve(PicrossClues(rowNumbers), PicrossClues(colNumbers), picture)) {
    engine::Debug::LogError("KvPicrossMinigame " + gameObject().name() +
                            ": no picture fits the clues; the puzzle cannot be solved");
    return false;
  }
  engine::Debug::LogWarning("KvPicrossMinigame " + gameObject().name() +
                            (searched ? ": the searched picture breaks a clue" : ": the search found no picture") +
                            "; the clues were solved exactly instead");
  for (int r = 0; r < rows(); ++r) {
    CellNumber& clue = rowNumbers[size_t(r)];
    size_t block = 0;
    for (int c = 0; c < width; ++c) {
      cell[size_t(r)][size_t(c)].correctState = picture[size_t(r)][size_t(c)];
      // A run starts at a filled cell with no filled cell on its left: ".#.##" with the clue {1,
      // 2} gives the starts 1 and 3. Clue entries of zero or less have no run in the picture and
      // are passed over, which keeps block in step with the runs.
      const bool starts = picture[size_t(r)][size_t(c)] && (c == 0 || !picture[size_t(r)][size_t(c - 1)]);
      while (starts && block < clue.number.size() && clue.number[block] <= 0) ++block;
      if (starts && block < clue.number.size()) clue.start[block++] = c;
    }
  }
  return true;
}

bool KvPicrossMinigame::TargetAgreesWithClues() const {
  NonogramSolver::Picture picture;
  for (const auto& line : cell) {
    picture.emplace_back();
    for (const Cell& c : line) picture.back().push_back(c.correctState);
  }
  return NonogramSolver::Agrees(picture, PicrossClues(rowNumbers), PicrossClues(colNumbers));
}

// Recurses with PlaceBlock: each row starts at its first block, and the last block of a row moves
// on to the next row. The result true travels back through all levels with the cells left set;
// false makes the caller try its next placement. Note that k counts positions in freeRows, not
// board rows.
bool KvPicrossMinigame::PlaceRow(const std::vector<int>& freeRows, size_t k) {
  if (k == freeRows.size()) return true;
  rowToCheck = int(k);
  return PlaceBlock(freeRows, k, 0, 0);
}

// Placements of a row in ascending order of their block starts (the later blocks varying
// fastest); each cell set is tested against its column at once.
bool KvPicrossMinigame::PlaceBlock(const std::vector<int>& freeRows, size_t k, size_t block, int minStart) {
  const int r = freeRows[k];
  CellNumber& clue = rowNumbers[size_t(r)];
  if (block == clue.number.size()) return PlaceRow(freeRows, k + 1);
  const int length = clue.number[block];
  // Room the later blocks need, each with the gap before it. For {1, 1} on a width of 5 the first
  // block has rest = 2, so it tries columns 0 to 2 and stops before the second would run off the
  // board.
  int rest = 0;
  for (size_t b = block + 1; b < clue.number.size(); ++b) rest += clue.number[b] + 1;
  std::vector<Cell>& line = cell[size_t(r)];
  for (int s = minStart; s + length + rest <= cols(); ++s) {
    startIndex = int(block);
    int set = 0;
    bool fits = true;
    for (int c = s; c < s + length; ++c) {
      line[size_t(c)].correctState = true;
      ++set;
      if (!ColConditionCorrect(r, c)) {
        fits = false;
        break;
      }
    }
    if (fits) {
      clue.start[block] = s;
      // The extra 1 keeps an empty cell between blocks; without it two blocks would merge into one
      // run.
      if (PlaceBlock(freeRows, k, block + 1, s + length + 1)) return true;
    }
    // Here set also counts the cell that failed its column, so everything written at this start is
    // undone before the next one is tried. Later blocks have already undone their own cells, and
    // earlier blocks lie left of s.
    for (int c = s; c < s + set; ++c)
      if (!line[size_t(c)].skipReset) line[size_t(c)].correctState = false;
  }
  return false;
}

// First counts the runs that end at an empty cell anywhere in the column, including cells set
// below the current row, then compares run lengths from the top. With the clue [3], cells 0 and 2
// of five fail at once: two closed runs against one block. Cells 0 and 1 pass with row 0, as a run
// of 2 may still grow to 3.
bool KvPicrossMinigame::ColConditionCorrect(int row, int col) const {
  const std::vector<int>& blocks = colNumbers[size_t(col)].number;
  const int k = int(blocks.size()), height = rows();
  auto target = [&](int r) { return cell[size_t(r)][size_t(col)].correctState; };

  int closedRuns = 0, run = 0;
  for (int r = 0; r < height; ++r) {
    if (target(r)) {
      ++run;
    } else {
      if (run > 0) ++closedRuns;
      run = 0;
    }
  }
  if (closedRuns > k) return false;

  run = 0;
  int j = 0;
  for (int r = 0; r < height; ++r) {
    if (target(r)) {
      ++run;
      continue;
    }
    // The first empty cell past the tested row ends the run that contains it. That run may be
    // shorter than its block, since rows not yet placed can lengthen it, but not longer.
    if (r >= row) return j < k && run <= blocks[size_t(j)];
    if (run > 0) {
      if (j >= k || run > blocks[size_t(j)]) return false;
      run = 0;
      ++j;
    }
  }
  // Reached when the run extends to the bottom edge, where it cannot grow any more: it must be the
  // last block and have its exact length. With the clue [3], a single cell in the bottom row
  // fails. For an empty clue j == k - 1 is false, so blocks is not indexed.
  return j == k - 1 && run == blocks[size_t(j)];
}

// ---- play ----

void KvPicrossMinigame::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canClick || !canPlay || !hitObject) return;
  // From here on the press owns both the latch and the input lock. A new branch has to give both
  // back, as the miss at the end does, or the board stops reacting.
  canClick = false;
  LockInput();
  engine::SceneObject* hit = hitObject.gameObject.get();
  if (resetButton && hit == resetButton.get()) {
    ResetGame();
    return;
  }
  Index index;
  if (IsHitObjCell(hit, index)) {
    OnCellClick(index);
    return;
  }
  canClick = true;
  ReleaseInput();
}

void KvPicrossMinigame::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

// Compares object identity across the whole grid; index is written only on a hit.
bool KvPicrossMinigame::IsHitObjCell(const engine::SceneObject* hit, Index& index) const {
  for (int r = 0; r < rows(); ++r) {
    for (int c = 0; c < cols(); ++c) {
      const engine::SpriteRenderer* renderer = cell[size_t(r)][size_t(c)].renderer.get();
      if (renderer && hit == &renderer->gameObject()) {
        index = {r, c};
        return true;
      }
    }
  }
  return false;
}

void KvPicrossMinigame::OnCellClick(Index index) {
  Cell& c = cell[size_t(index.row)][size_t(index.col)];
  // The locked flag is set on empty cells only, as target cells of a locked line lose their
  // collider instead. The blink leaves the selection and the counter alone, and the routine
  // releases the input when it ends.
  if (c.locked && c.currentState == c.correctState) {
    StartRoutine(WrongAnimation(c.renderer, wrong));
    return;
  }
  // The sprite is chosen from the state before the flip, and CheckRowCol may replace it
  // afterwards, so this order matters.
  ChangeSprite(c.renderer.get(), c.currentState ? Unselected() : select.get());
  c.currentState = !c.currentState;
  // With 17 cells to go, selecting a wrong cell gives 18, clearing it gives 17 again, and
  // selecting a target cell gives 16. A flip towards the target is the only one that can complete
  // a line or the board.
  if (c.currentState == c.correctState) {
    --remainingCorrectCell;
    CheckRowCol(index.row, index.col);
    if (remainingCorrectCell == 0 && targetFound_) {
      // The lock goes back before the finish is announced, but canClick stays false, which closes
      // the solved board. Returning here also skips the sum events for the last tap.
      ReleaseInput();
      FinishSolved(&onFinish);
      return;
    }
  } else {
    ++remainingCorrectCell;
  }
  ReleaseInput();
  canClick = true;

  int selected = 0;
  for (const Cell& other : cell[size_t(index.row)]) selected += other.currentState ? 1 : 0;
  CheckSum(rowNumbers[size_t(index.row)], selected);
  selected = 0;
  for (const auto& line : cell) selected += line[size_t(index.col)].currentState ? 1 : 0;
  CheckSum(colNumbers[size_t(index.col)], selected);
}

// Fires on crossings only, with isOverSum remembering the side. For a sum of 1, going from 1 to 2
// selected fires onSumOver, 3 fires nothing, and dropping back to 1 fires onSumUnder; a count
// equal to the sum is not over.
void KvPicrossMinigame::CheckSum(CellNumber& line, int selected) {
  if (selected > line.sum) {
    if (!line.isOverSum) line.onSumOver.InvokeEvents();
    line.isOverSum = true;
  } else {
    if (line.isOverSum) line.onSumUnder.InvokeEvents();
    line.isOverSum = false;
  }
}

void KvPicrossMinigame::CheckRowCol(int row, int col) {
  auto agrees = [](const Cell& c) { return c.currentState == c.correctState; };
  // Runs only on lines that agree throughout, so a target cell here is already selected. A cell
  // where a locked row and column cross may pass through twice with the same result.
  auto lock = [this](Cell& c) {
    if (c.correctState)
      SetCollider(c, false);
    else
      c.locked = true;
    ChangeSprite(c.renderer.get(), c.correctState ? correct.get() : locked.get());
  };
  std::vector<Cell>& line = cell[size_t(row)];
  if (std::all_of(line.begin(), line.end(), agrees))
    for (Cell& c : line) lock(c);
  bool columnAgrees = true;
  for (const auto& r : cell) columnAgrees = columnAgrees && agrees(r[size_t(col)]);
  if (columnAgrees)
    for (auto& r : cell) lock(r[size_t(col)]);
}

void KvPicrossMinigame::ChangeSprite(engine::SpriteRenderer* renderer, engine::Sprite* sprite) const {
  if (!renderer) return;
  renderer->sprite = sprite;
  if (!sprite) return;
  const engine::Vector3 size = sprite->bounds().size();
  // Each axis is scaled on its own, so a sprite 2 units wide gets 0.5 for a cellSize of 1 whatever
  // its height. A size of zero keeps the scale 1 instead of dividing by it.
  renderer->transform().SetLocalScale({size.x > 0 ? cellSize / size.x : 1, size.y > 0 ? cellSize / size.y : 1, 1});
}

// Blinks `wrongAnimBlink` times over `wrongAnimDuration`, starting with a fade-in from 0; with
// no blinks the cell stays transparent for the whole time.
engine::Routine KvPicrossMinigame::WrongAnimation(engine::Ref<engine::SpriteRenderer> renderer,
                                                  engine::Ref<engine::Sprite> sprite) {
  // The press is still held by the caller, so leaving early must release it as well. Both
  // references are taken by value because the routine outlives the call that started it.
  if (!sprite || !renderer) {
    ReleaseInput();
    canClick = true;
    co_return;
  }
  engine::Ref<engine::Sprite> remembered = renderer->sprite;
  ChangeSprite(renderer.get(), sprite.get());
  // Half a blink, one fade in or out: 1.5 s with 3 blinks gives 1.5 / 6 = 0.25 s. The clock climbs
  // to that value and falls back to 0, and alpha is their ratio, clamped because a frame can
  // overshoot.
  const float blinkTime = wrongAnimBlink > 0 ? wrongAnimDuration / (2.0f * float(wrongAnimBlink)) : 0.0f;
  renderer->SetAlpha(1);
  float elapsed = 0, clock = 0;
  bool fadingIn = true;
  while (elapsed < wrongAnimDuration) {
    const float dt = engine::Time::deltaTime();
    elapsed += dt;
    if (fadingIn) {
      clock += dt;
      if (blinkTime > 0 && clock >= blinkTime) fadingIn = false;
    } else {
      clock -= dt;
      if (clock <= 0) {
        clock = 0;
        fadingIn = true;
      }
    }
    // The renderer may go away while the routine waits for a frame, so it is tested again after
    // each wait.
    if (renderer) renderer->SetAlpha(blinkTime > 0 ? engine::mathf::Clamp01(clock / blinkTime) : 0.0f);
    co_await engine::WaitForFrame();
  }
  if (renderer) {
    ChangeSprite(renderer.get(), remembered.get());
    renderer->SetAlpha(1);
  }
  ReleaseInput();
  canClick = true;
}

void KvPicrossMinigame::ResetGame() {
  // Refuses a nested call, for instance from a listener of the events fired below, until the outer
  // reset is done.
  if (!canReset) return;
  canReset = false;
  onReset.InvokeEvents();
  for (auto& line : cell)
    for (Cell& c : line) ChangeSprite(c.renderer.get(), Unselected());
  for (std::vector<CellNumber>* lines : {&rowNumbers, &colNumbers}) {
    for (CellNumber& line : *lines) {
      // Sent to every line, whether or not it was over its sum, so listeners must cope with an
      // "under" that had no "over" before it.
      line.onSumUnder.InvokeEvents();
      line.isOverSum = false;
    }
  }
  // The counter and the cells must go back together, or the count would no longer match the
  // disagreeing cells. The snapshot holds no collider state, so the colliders that locking
  // switched off are enabled separately.
  remainingCorrectCell = remainingCorrectCellCopy;
  for (size_t r = 0; r < cell.size(); ++r) {
    for (size_t c = 0; c < cell[r].size(); ++c) {
      cell[r][c].CopyCell(cellCopy[r][c]);
      SetCollider(cell[r][c], true);
    }
  }
  canClick = true;
  canReset = true;
  ReleaseInput();
}

void KvPicrossMinigame::SetCollider(const Cell& c, bool enabled) {
  if (const engine::SpriteRenderer* r = c.renderer.get())
    if (auto* collider = r->gameObject().GetComponent<engine::Collider2D>()) collider->SetEnabled(enabled);
}

void KvPicrossMinigame::ReleaseInput() { UnlockInput(); }

// The strings are the keys that authored boards use for their clues, so renaming one breaks the
// boards that set it. Values given for start and sum do not last: Start works both out anew from
// number.
ENGINE_REGISTER_TYPE(KvPicrossMinigame::CellNumber) {
  t.Field("number", &KvPicrossMinigame::CellNumber::number);
  t.Field("onSumOver", &KvPicrossMinigame::CellNumber::onSumOver);
  t.Field("onSumUnder", &KvPicrossMinigame::CellNumber::onSumUnder);
  t.Field("start", &KvPicrossMinigame::CellNumber::start);
  t.Field("sum", &KvPicrossMinigame::CellNumber::sum);
  t.Field("isOverSum", &KvPicrossMinigame::CellNumber::isOverSum);
}

ENGINE_REGISTER_TYPE(KvPicrossMinigame) {
  t.Field("startPosition", &KvPicrossMinigame::startPosition);
  t.Field("cellDistanceHorizontal", &KvPicrossMinigame::cellDistanceHorizontal);
  t.Field("cellDistanceVertical", &KvPicrossMinigame::cellDistanceVertical);
  t.Field("cellSize", &KvPicrossMinigame::cellSize);
  t.Field("canPlay", &KvPicrossMinigame::canPlay);
  t.Field("rowNumbers", &KvPicrossMinigame::rowNumbers);
  t.Field("colNumbers", &KvPicrossMinigame::colNumbers);
  t.Field("resetButton", &KvPicrossMinigame::resetButton);
  t.Field("layerOrder", &KvPicrossMinigame::layerOrder);
  t.Field("sortingLayer", &KvPicrossMinigame::sortingLayer);
  t.Field("setDefaultStart", &KvPicrossMinigame::setDefaultStart);
  t.Field("defaultStart", &KvPicrossMinigame::defaultStart);
  t.Field("select", &KvPicrossMinigame::select);
  t.Field("locked", &KvPicrossMinigame::locked);
  t.Field("correct", &KvPicrossMinigame::correct);
  t.Field("wrong", &KvPicrossMinigame::wrong);
  t.Field("wrongAnimDuration", &KvPicrossMinigame::wrongAnimDuration);
  t.Field("wrongAnimBlink", &KvPicrossMinigame::wrongAnimBlink);
  t.Field("onFinish", &KvPicrossMinigame::onFinish);
  t.Field("onClick", &KvPicrossMinigame::onClick);
  t.Field("onReset", &KvPicrossMinigame::onReset);
  // Goes through the accessors but reaches the same canPlay that is registered as a field above.
  t.Property("CanPlay", &KvPicrossMinigame::CanPlay, &KvPicrossMinigame::SetCanPlay);
}
