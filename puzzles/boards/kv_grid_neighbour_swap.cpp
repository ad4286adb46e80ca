/*
 * Runs a tap-to-swap grid on top of MiniGameInputController. OnEnable goes through Initialise,
 * which fills each cell's derived fields and adds the motions its piece and glow lack; after that
 * Pressed drives the board. A first tap stores selectedObject and has CheckForNeighbors light the
 * candidates; the next tap on a cell either calls Swap, which ends in WinCheck, or clears the
 * selection. The lit glows are working state and not just display, because Pressed reads them to
 * decide whether a swap is allowed. selectedObject points into the row vectors, so they must not
 * be resized while a selection is held.
 */
#include "puzzles/boards/kv_grid_neighbour_swap.h"

#include <utility>

#include "engine/core/registration.h"
#include "presentation/kv_transform.h"
#include "presentation/kv_waver.h"
#include "level/minigame/minigame_helpers.h"

namespace {

// Applies to movers that Initialise adds; a piece that already carries a KvTransform keeps its own
// time.
constexpr float kGlideTime = 0.3f;

std::string Combination(const std::string& a, const std::string& b) { return a + " / " + b; }

}  // namespace

void KvGridNeighbourSwap::OnEnable() {
  MiniGameInputController::OnEnable();
  Initialise();
}

void KvGridNeighbourSwap::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

// Null for a cell without an object or without a piece, so a caller that gets a waver also knows
// that the cell has a first child.
KVWaver* KvGridNeighbourSwap::WaverOf(const SelectableObject& cell) {
  const engine::SceneObject* s = cell.selectable.get();
  if (!s || s->transform().childCount() == 0) return nullptr;
  return s->GetComponentInChildren<KVWaver>();
}

bool KvGridNeighbourSwap::Shares(const SelectableObject& a, const SelectableObject& b) {
  return a.current_A == b.current_A || a.current_B == b.current_B;
}

// ---- set-up ----

void KvGridNeighbourSwap::Initialise() {
  for (size_t i = 0; i < row.size(); ++i)
    for (size_t j = 0; j < row[i].column.size(); ++j) {
      SelectableObject& cell = row[i].column[j].selectableObject;
      cell.nowHolding = Combination(cell.current_A, cell.current_B);
      cell.correctCombination = Combination(cell.correct_A, cell.correct_B);
      // x takes the row and y the column, the order in which Pressed hands them to
      // CheckForNeighbors.
      cell.positionInGrid = {int(i), int(j)};
      if (engine::SceneObject* piece = MinigameHelpers::FirstChild(cell.selectable.get())) {
        // OnEnable can run again, so each motion is added only when it is absent; otherwise
        // re-enabling the board would stack a second one on the piece.
        if (!cell.selectable->GetComponentInChildren<KVWaver>(true)) {
          auto* waver = piece->AddComponent<KVWaver>();
          waver->playOnStart = false;
          waver->period = 0.3f;
          waver->useScaleProp = true;
          waver->scale = {1.1f, 1.1f};
          waver->scaleX = true;
          waver->scaleY = true;
        }
        if (!piece->GetComponent<KvTransform>()) {
          auto* mover = piece->AddComponent<KvTransform>();
          mover->moveToPosition = true;
          mover->moveToPositionTime = kGlideTime;
        }
      }
      if (engine::SceneObject* glow = cell.glow.get(); glow && !glow->GetComponent<KVWaver>())
        glow->AddComponent<KVWaver>()->alpha = true;
    }
}

// ---- selection ----

void KvGridNeighbourSwap::DisableSelections() {
  for (Row& r : row)
    for (Colum& c : r.column)
      if (engine::SceneObject* glow = c.selectableObject.glow.get()) glow->SetActive(false);
  for (Row& r : row)
    for (Colum& c : r.column) {
      KVWaver* waver = WaverOf(c.selectableObject);
      if (!waver) continue;
      waver->Stop();
      // The pulse can be stopped at an in-between size, so the scale is reset here. FirstChild is
      // not null at this point, because WaverOf has just found a piece in the cell.
      MinigameHelpers::FirstChild(c.selectableObject.selectable.get())->transform().SetLocalScale({1, 1, 1});
    }
}

void KvGridNeighbourSwap::CheckForNeighbors(int r, int c) {
  DisableSelections();
  const SelectableObject& cell = row[size_t(r)].column[size_t(c)].selectableObject;
  if (KVWaver* waver = WaverOf(cell)) waver->Play();
  const int width = int(row[size_t(r)].column.size());
  const int steps[8][2] = {{-1, 0}, {-1, -1}, {-1, 1}, {1, 0}, {1, -1}, {1, 1}, {0, -1}, {0, 1}};
  for (const auto& step : steps) {
    const int i = r + step[0], j = c + step[1];
    // Rows may differ in length, so the column is also checked against the row it lands in: from
    // (0, 2), a two-column row below has no cell (1, 2) to read.
    if (i < 0 || i >= int(row.size()) || j < 0 || j >= width || j >= int(row[size_t(i)].column.size())) continue;
    const SelectableObject& other = row[size_t(i)].column[size_t(j)].selectableObject;
    if (Shares(other, cell) && other.glow) other.glow->SetActive(true);
  }
}

// ---- play ----

void KvGridNeighbourSwap::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  const engine::SceneObject* hit = hitObject.gameObject.get();
  if (!canPlay || !hit) return;
  for (Row& r : row)
    for (Colum& c : r.column) {
      SelectableObject& cell = c.selectableObject;
      if (cell.selectable.get() != hit) continue;
      // Sharing an attribute is not enough for a swap: the glow must also be lit, which rules out
      // matching cells that are not adjacent. Tapping the selected cell or an unlit one cancels,
      // and that tap does not start a new selection.
      if (!selectedObject) {
        selectedObject = &cell;
        CheckForNeighbors(cell.positionInGrid.x, cell.positionInGrid.y);
      } else if (selectedObject != &cell && Shares(*selectedObject, cell) && cell.glow &&
                 cell.glow->activeSelf()) {
        Swap(*selectedObject, cell);
      } else {
        DisableSelections();
        selectedObject = nullptr;
      }
      return;
    }
}

// Exchanges what travels with a piece, its attributes and its glow, and leaves correct_A,
// correct_B and positionInGrid with the cell.
void KvGridNeighbourSwap::Swap(SelectableObject& selected, SelectableObject& tapped) {
  DisableSelections();
  std::swap(selected.current_A, tapped.current_A);
  std::swap(selected.current_B, tapped.current_B);
  std::swap(selected.glow, tapped.glow);
  selected.nowHolding = Combination(selected.current_A, selected.current_B);
  tapped.nowHolding = Combination(tapped.current_A, tapped.current_B);
  // Both pieces are looked up before either moves. After the first Reparent the tapped cell has
  // two children, and its first child would no longer identify the arriving or the leaving piece
  // reliably.
  engine::SceneObject* moving = MinigameHelpers::FirstChild(selected.selectable.get());
  engine::SceneObject* held = MinigameHelpers::FirstChild(tapped.selectable.get());
  if (moving) MinigameHelpers::Reparent(*moving, tapped.selectable.get());
  if (held) MinigameHelpers::Reparent(*held, selected.selectable.get());
  for (const SelectableObject* cell : {&selected, &tapped})
    if (engine::SceneObject* piece = MinigameHelpers::FirstChild(cell->selectable.get()))
      if (auto* mover = piece->GetComponent<KvTransform>()) mover->MoveToPosition();
  selectedObject = nullptr;
  WinCheck();
}

// Compares attributes and not piece objects, so two pieces with the same pair are interchangeable.
// When the board is solved again, ClaimFinish returns false and nothing more is reported.
void KvGridNeighbourSwap::WinCheck() {
  for (const Row& r : row)
    for (const Colum& c : r.column) {
      const SelectableObject& cell = c.selectableObject;
      if (cell.current_A != cell.correct_A || cell.current_B != cell.correct_B) return;
    }
  // The host first, then the board's list.
  if (!ClaimFinish()) return;
  SetEndFinishOwnMarker();
  finish.InvokeEvents();
}

ENGINE_REGISTER_TYPE(KvGridNeighbourSwap::Vector2Int) {
  t.Field("x", &KvGridNeighbourSwap::Vector2Int::x);
  t.Field("y", &KvGridNeighbourSwap::Vector2Int::y);
}

ENGINE_REGISTER_TYPE(KvGridNeighbourSwap::SelectableObject) {
  t.Field("selectable", &KvGridNeighbourSwap::SelectableObject::selectable);
  t.Field("glow", &KvGridNeighbourSwap::SelectableObject::glow);
  t.Field("current_A", &KvGridNeighbourSwap::SelectableObject::current_A);
  t.Field("current_B", &KvGridNeighbourSwap::SelectableObject::current_B);
  t.Field("correct_A", &KvGridNeighbourSwap::SelectableObject::correct_A);
  t.Field("correct_B", &KvGridNeighbourSwap::SelectableObject::correct_B);
  t.Field("nowHolding", &KvGridNeighbourSwap::SelectableObject::nowHolding);
  t.Field("correctCombination", &KvGridNeighbourSwap::SelectableObject::correctCombination);
  t.Field("positionInGrid", &KvGridNeighbourSwap::SelectableObject::positionInGrid);
}

ENGINE_REGISTER_TYPE(KvGridNeighbourSwap::Colum) {
  t.Field("selectableObject", &KvGridNeighbourSwap::Colum::selectableObject);
}

ENGINE_REGISTER_TYPE(KvGridNeighbourSwap::Row) { t.Field("column", &KvGridNeighbourSwap::Row::column); }

// Board data refers to the fields by these strings, so renaming one breaks boards that use it.
// selectedObject, a pointer set during play, is not registered.
ENGINE_REGISTER_TYPE(KvGridNeighbourSwap) {
  t.Field("canPlay", &KvGridNeighbourSwap::canPlay);
  t.Field("row", &KvGridNeighbourSwap::row);
  t.Field("finish", &KvGridNeighbourSwap::finish);
  t.Method("CanPlay", &KvGridNeighbourSwap::CanPlay);
}
