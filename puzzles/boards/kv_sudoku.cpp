/*
 * Generates a Latin-square target, fills the slots from it and lets the player swap numbers by
 * dragging until the win test passes. Awake gathers the scene objects and sizes the grids, lamps
 * and line states before SetMatrix, which indexes all of them. A press, hold and release run
 * through BeginDrag, Drag and EndDrag; EndDrag updates the number grid at once and leaves the
 * movement to TravelToParent, which ends in the win check. canSwap is the lock between these
 * steps: EndDrag clears it, and a win check that finds the board unsolved sets it again.
 */
#include "puzzles/boards/kv_sudoku.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/physics/collider_2d.h"
#include "level/minigame/minigame_helpers.h"

namespace {

// Takes a snapshot of the children, so later copying or re-parenting does not disturb a loop over
// the result. A null parent gives an empty list, which lets unset containers pass through.
std::vector<engine::Ref<engine::SceneObject>> ChildrenOf(const engine::SceneObject* parent) {
  std::vector<engine::Ref<engine::SceneObject>> out;
  if (parent)
    for (engine::SceneObject* c : parent->transform().children()) out.emplace_back(c);
  return out;
}

// A slot with its collider off yields no hit, so its number can be neither picked up nor replaced;
// this is what makes a number a given.
void SetColliderEnabled(engine::SceneObject* slot, bool enabled) {
  if (!slot) return;
  if (auto* collider = slot->GetComponent<engine::Collider2D>()) collider->SetEnabled(enabled);
}

// Returns null when either side is missing, so marker templates and mini-panel slots may stay
// unset and callers need no test of their own.
engine::SceneObject* CopyInto(const engine::SceneObject* original, engine::SceneObject* parent) {
  if (!original || !parent) return nullptr;
  return engine::Instantiate(*original, parent);
}

// Markers go at once from their slot (so they are never taken for its number) and are destroyed
// at the end of the frame.
void Remove(engine::Ref<engine::SceneObject>& marker) {
  if (engine::SceneObject* m = marker.get()) {
    m->transform().SetParent(nullptr, true);
    engine::Destroy(m);
  }
  marker.reset();
}

}  // namespace

// Either object may be unset; a Lamp with neither is valid and simply shows nothing.
void KvSudoku::Lamp::SetState(bool active) const {
  if (engine::SceneObject* l = lamp1.get()) l->SetActive(active);
  if (engine::SceneObject* l = lamp2.get()) l->SetActive(active);
}

// The change is relative, so each raise by addLayerOrder must be matched by one equal lowering.
// BeginDrag and EndDrag raise, and TravelToParent lowers when the number lands.
void KvSudoku::RaiseOrder(engine::SceneObject* number, int by) {
  if (!number) return;
  if (auto* r = number->GetComponent<engine::SpriteRenderer>()) r->sortingOrder += by;
}

// ---- waking ----

void KvSudoku::Awake() {
  cam = engine::Camera::main();
  slots = ChildrenOf(slotsContainer.get());
  numbersList = ChildrenOf(numbersContainer.get());
  // Rounding gives the nearest whole side, and the product below confirms it: 9 slots give 3,
  // while 8 give lround(2.83) = 3 and are refused because 3 * 3 is not 8.
  const int n = int(std::lround(std::sqrt(double(slots.size()))));
  row = coll = n;
  // Zero slots would pass the square test, since 0 * 0 == 0, so n == 0 needs its own check.
  // Templates beyond the first n are accepted and left unused.
  if (n == 0 || size_t(n * n) != slots.size() || int(numbersList.size()) < n) {
    engine::Debug::LogError("KvSudoku " + gameObject().name() + ": needs a square number of slots and a number template per row (" +
                            std::to_string(slots.size()) + " slots, " + std::to_string(numbersList.size()) +
                            " templates); the board is not built");
    // BeginDrag refuses while canSwap is false, so no input reaches the grids, which are still
    // unsized here.
    canSwap = false;
    return;
  }
  allNumbers.clear();
  for (int d = 0; d < n; ++d) allNumbers.push_back(d);
  // -1 marks a cell without a number. Both grids start that way, and SetMatrix relies on it to
  // find the cells still open.
  correctNumbersOrder.assign(size_t(n), std::vector<int>(size_t(n), -1));
  currentNumbersOrder = correctNumbersOrder;
  triedNumbers.assign(size_t(n), std::vector<std::vector<int>>(size_t(n)));
  rowRight_.assign(size_t(n), false);
  colRight_.assign(size_t(n), false);
  if (haveMinipanel) {
    const auto mini = ChildrenOf(mpSlotsContainer.get());
    // Sized by the main slots, not by the mini panel's own children, so one index serves both
    // lists. Where the mini panel has fewer slots, the rest stay null references.
    mpSlots.assign(slots.size(), {});
    for (size_t i = 0; i < slots.size() && i < mini.size(); ++i) mpSlots[i] = mini[i];
  }
  // The lamp lists are indexed by row and column without a bounds check, and SetMatrix already
  // does so through the win check, so they must reach length n first. Added entries have no
  // objects; LampLit then falls back on the stored line state.
  for (std::vector<Lamp>* lamps : {&lampsHorizontal, &lampsVertical, &mpLampsHorizontal, &mpLampsVertical})
    if (int(lamps->size()) < n) lamps->resize(size_t(n));
  SetMatrix();
  const engine::SpriteRenderer *big = bigBoard.get(), *small = minipanelBoard.get();
  const float bigWidth = big ? big->bounds().size().x : 0;
  // The width ratio turns a drag offset on the big board into one on the mini panel: widths of 300
  // and 150 give 0.5. Without both sprites, or with a zero width, offsets are copied unscaled.
  aspect = big && small && bigWidth > 0 ? small->bounds().size().x / bigWidth : 1;
}

// The first matching entry wins when two name the same cell. Entries outside the board match no
// cell, because callers ask only for cells on it.
int KvSudoku::LockedIndex(int r, int c) const {
  for (size_t i = 0; i < fixedSlots.index.size(); ++i)
    if (fixedSlots.index[i].row == r && fixedSlots.index[i].col == c) return int(i);
  return -1;
}

// Filters availableNumbers in place, so the caller must fill it first. The cell itself is left out
// of the comparison, and open cells hold -1, which equals no candidate. One loop over `row` covers
// both directions because the board is square.
void KvSudoku::SetAvailableNumbers(int r, int c) {
  auto taken = [&](int d) {
    for (int k = 0; k < row; ++k)
      if ((k != c && correctNumbersOrder[size_t(r)][size_t(k)] == d) ||
          (k != r && correctNumbersOrder[size_t(k)][size_t(c)] == d))
        return true;
    return false;
  };
  std::erase_if(availableNumbers, taken);
}

// Rejects the number now in the cell and prepares another attempt there. The rejected number has
// to be recorded before the cell is cleared, or the search could choose it again.
void KvSudoku::BackTrack(int r, int c) {
  std::vector<int>& tried = triedNumbers[size_t(r)][size_t(c)];
  tried.push_back(correctNumbersOrder[size_t(r)][size_t(c)]);
  correctNumbersOrder[size_t(r)][size_t(c)] = -1;
  availableNumbers.clear();
  // Leaves only numbers not yet tried here: with 0 and 2 tried on a 3 x 3 board, just 1 remains.
  // SetMatrix must keep this list, which is why it skips its refill after a step back.
  for (int d : allNumbers)
    if (std::find(tried.begin(), tried.end(), d) == tried.end()) availableNumbers.push_back(d);
  // Later cells were rejected under this cell's old number, so their values and tried lists no
  // longer hold. Presets are kept, since the search never fills them again.
  for (int i = r * coll + c + 1; i < row * coll; ++i) {
    const int lr = i / coll, lc = i % coll;
    if (LockedIndex(lr, lc) >= 0) continue;
    correctNumbersOrder[size_t(lr)][size_t(lc)] = -1;
    triedNumbers[size_t(lr)][size_t(lc)].clear();
  }
}

// The caller must pass the number's own template; the return value is null when the template or
// the slot is missing.
engine::SceneObject* KvSudoku::SetNumber(engine::SceneObject* numberTemplate, engine::SceneObject* slot) {
  engine::SceneObject* copy = CopyInto(numberTemplate, slot);
  if (copy) copy->transform().SetLocalPosition({});
  return copy;
}

// Writing the number into currentNumbersOrder is what keeps the cell out of later given passes and
// out of the scatter. The target must be complete before this runs, because the number also serves
// as an index into the templates.
void KvSudoku::MakeGiven(int r, int c) {
  const int i = r * coll + c, d = correctNumbersOrder[size_t(r)][size_t(c)];
  currentNumbersOrder[size_t(r)][size_t(c)] = d;
  engine::SceneObject* slot = slots[size_t(i)].get();
  SetColliderEnabled(slot, false);
  CopyInto(inactive.get(), slot);
  SetNumber(numbersList[size_t(d)].get(), slot);
  if (haveMinipanel) {
    engine::SceneObject* mini = mpSlots[size_t(i)].get();
    CopyInto(mpInactive.get(), mini);
    const auto templates = ChildrenOf(mpNumbersContainer.get());
    if (size_t(d) < templates.size()) SetNumber(templates[size_t(d)].get(), mini);
  }
}

// Works in a fixed order: presets, target, givens, scatter, lamps. Each stage reads the grids the
// earlier ones left, and the scatter in particular takes whatever the givens did not claim.
bool KvSudoku::SetMatrix() {
  const int n = row;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      const int preset = LockedIndex(r, c);
      if (preset < 0) continue;
      // Presets go into the target before the search starts, so that cells ahead of them already
      // respect their numbers.
      correctNumbersOrder[size_t(r)][size_t(c)] = fixedSlots.index[size_t(preset)].number;
      currentNumbersOrder[size_t(r)][size_t(c)] = fixedSlots.index[size_t(preset)].number;
    }
  }

  // The target, cell by cell, backtracking over the cells without a preset.
  std::vector<int> cells;
  // Only cells without a preset enter the list, so stepping back from one lands on the previous
  // searchable cell and never on a preset.
  for (int i = 0; i < n * n; ++i)
    if (LockedIndex(i / n, i % n) < 0) cells.push_back(i);
  backTrack = false;
  for (size_t k = 0; k < cells.size();) {
    const int r = cells[k] / n, c = cells[k] % n;
    // A cell reached by moving forward starts from all numbers; one reached by stepping back keeps
    // the reduced list from BackTrack. The flag is cleared at once because it applies to a single
    // visit.
    if (!backTrack) availableNumbers = allNumbers;
    backTrack = false;
    SetAvailableNumbers(r, c);
    if (!availableNumbers.empty()) {
      // A random choice among the remaining candidates makes the target vary. The upper bound is
      // exclusive, so the result is a valid index.
      correctNumbersOrder[size_t(r)][size_t(c)] = availableNumbers[size_t(engine::Random::Range(0, int(availableNumbers.size())))];
      ++k;
      continue;
    }
    // With no candidate left in the first searchable cell there is nothing to step back to, so
    // every choice has been ruled out. Returning here leaves the slots without numbers or markers.
    if (k == 0) {
      engine::Debug::LogError("KV: Can't find solution.");
      return false;
    }
    --k;
    BackTrack(cells[k] / n, cells[k] % n);
    backTrack = true;
  }

  // The givens.
  const auto miniTemplates = ChildrenOf(mpNumbersContainer.get());
  if (useRandomFixedSlots && numOfFixed > 0) {
    int made = 0;
    // Each pass tosses a coin for every open cell, and passes repeat until enough givens exist,
    // which spreads them instead of filling the top rows first.
    while (made < numOfFixed) {
      bool candidates = false;
      for (int i = 0; i < n * n && made < numOfFixed; ++i) {
        const int r = i / n, c = i % n;
        if (currentNumbersOrder[size_t(r)][size_t(c)] != -1) continue;
        candidates = true;
        if (engine::Random::Range(0, 2) != 1) continue;
        MakeGiven(r, c);
        ++made;
      }
      // A whole pass without an open cell means the board is full. Without this exit, 12 givens
      // requested on 9 cells would loop forever; with it, the loop stops at 9 and warns.
      if (!candidates) {
        engine::Debug::LogWarning("KvSudoku " + gameObject().name() + ": only " + std::to_string(made) + " of " +
                                  std::to_string(numOfFixed) + " givens fit the board");
        break;
      }
    }
  } else if (!useRandomFixedSlots) {
    for (const Index& entry : fixedSlots.index) {
      // The entries come from authored data and are used as indices below, so those off the board
      // are dropped here.
      if (entry.row < 0 || entry.row >= n || entry.col < 0 || entry.col >= n) continue;
      const int i = entry.row * n + entry.col;
      int& current = currentNumbersOrder[size_t(entry.row)][size_t(entry.col)];
      engine::SceneObject* slot = slots[size_t(i)].get();
      engine::SceneObject* mini = haveMinipanel ? mpSlots[size_t(i)].get() : nullptr;
      if (!entry.canMove) {
        current = correctNumbersOrder[size_t(entry.row)][size_t(entry.col)];
        SetColliderEnabled(slot, false);
      }
      CopyInto(inactive.get(), slot);
      if (mini) CopyInto(mpInactive.get(), mini);
      if (current >= 0 && current < n) {
        SetNumber(numbersList[size_t(current)].get(), slot);
        if (mini && size_t(current) < miniTemplates.size()) SetNumber(miniTemplates[size_t(current)].get(), mini);
      }
    }
  }

  // The other numbers, scattered over the empty slots.
  if (showAllRandomized) {
    // The pool holds the target numbers of exactly the open cells, and each draw removes one. The
    // scatter therefore keeps the count of every number, so the target stays reachable by swaps
    // alone.
    std::vector<int> pool;
    for (int i = 0; i < n * n; ++i)
      if (currentNumbersOrder[size_t(i / n)][size_t(i % n)] == -1) pool.push_back(correctNumbersOrder[size_t(i / n)][size_t(i % n)]);
    for (int i = 0; i < n * n && !pool.empty(); ++i) {
      int& current = currentNumbersOrder[size_t(i / n)][size_t(i % n)];
      if (current != -1) continue;
      const size_t pick = size_t(engine::Random::Range(0, int(pool.size())));
      current = pool[pick];
      pool.erase(pool.begin() + long(pick));
      SetNumber(numbersList[size_t(current)].get(), slots[size_t(i)].get());
      if (haveMinipanel && size_t(current) < miniTemplates.size())
        SetNumber(miniTemplates[size_t(current)].get(), mpSlots[size_t(i)].get());
    }
  }

  // The lamps: every filled slot as if it had just been moved.
  newIndex = -1;
  for (int i = 0; i < n * n; ++i) {
    if (currentNumbersOrder[size_t(i / n)][size_t(i % n)] == -1) continue;
    selectedIndex = i;
    RunWinCheck();
  }
  selectedSlot.reset();
  return true;
}

// ---- input ----

void KvSudoku::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  // Events reach the base class even when canPlay is false; only the board's own reaction is held
  // back.
  if (canPlay && hitObject && hitObject.gameObject) BeginDrag(hitObject.gameObject.get());
}

void KvSudoku::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (canPlay && selected && canSwap) Drag(position);
}

void KvSudoku::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  if (canPlay) EndDrag(releasedObject);
}

void KvSudoku::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// Compares object identity, so a hit on anything other than a slot gives -1.
int KvSudoku::GetIndex(const engine::SceneObject* obj) const {
  if (!obj) return -1;
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].get() == obj) return int(i);
  return -1;
}

void KvSudoku::BeginDrag(engine::SceneObject* obj) {
  // Refuses a second drag while one is held, while numbers are travelling and after the board is
  // solved.
  if (!canSwap || selected) return;
  const int i = GetIndex(obj);
  if (i == -1) return;
  engine::SceneObject* slot = slots[size_t(i)].get();
  // Looked up before the gap marker is added to the slot, so the marker cannot be mistaken for the
  // number.
  engine::SceneObject* number = MinigameHelpers::FirstChild(slot);
  if (!number) return;  // an empty slot: nothing to carry
  onClick.InvokeEvents();
  onBeginDrag.InvokeEvents();
  selected = true;
  // Clears the target of the previous swap; if this number is sent back, the win check then looks
  // only at its own row and column.
  newIndex = -1;
  selectedSlot = slot;
  selectedIndex = i;
  emptySlot = CopyInto(add.get(), slot);
  selectedChild = number;
  mpSelectedChild = haveMinipanel ? MinigameHelpers::FirstChild(mpSlots[size_t(i)].get()) : nullptr;
  startLocalPos = engine::Vector3::zero();
  coveredChild = CopyInto(covered.get(), number);
  RaiseOrder(number, addLayerOrder);
  RaiseOrder(mpSelectedChild.get(), addLayerOrder);
}

void KvSudoku::Drag(engine::Vector3 position) {
  engine::SceneObject* number = selectedChild.get();
  if (!number) return;
  const engine::Camera* view = cam ? cam.get() : engine::Camera::main();
  if (!view) return;
  const engine::Vector3 world = view->ScreenToWorldPoint(position);
  const engine::Vector3 at = number->transform().position();
  // Keeps the number's own depth and takes only x and y from the pointer.
  number->transform().SetPosition({world.x, world.y, at.z});
  if (engine::SceneObject* twin = mpSelectedChild.get())
    twin->transform().SetLocalPosition(number->transform().localPosition() * aspect);
}

void KvSudoku::EndDrag(engine::RaycastHit2D releasedObject) {
  if (!selected || !canSwap) return;
  onEndDrag.InvokeEvents();
  // Stays false during the travel, so no new drag can start on half-moved numbers. Each path below
  // must therefore start one travel with winCheck set, as only the win check releases it.
  canSwap = false;
  selected = false;
  engine::SceneObject* carried = selectedChild.get();
  engine::SceneObject* twin = mpSelectedChild.get();
  const int target = releasedObject ? GetIndex(releasedObject.gameObject.get()) : -1;
  engine::SceneObject* displaced = target >= 0 ? MinigameHelpers::FirstChild(slots[size_t(target)].get()) : nullptr;
  // A drop on its own slot or on an empty one sends the number back like a drop outside.
  if (target < 0 || target == selectedIndex || !displaced || !carried) {
    // The grid is unchanged, yet the win check is still requested because it gives canSwap back.
    StartRoutine(TravelToParent(carried, twin, startLocalPos, true, true));
    return;
  }
  RaiseOrder(displaced, addLayerOrder);
  // Read before the parents change, because the displaced number is to rest at this same offset in
  // its new slot.
  const engine::Vector3 displacedLocal = displaced->transform().localPosition();
  engine::SceneObject* displacedTwin = nullptr;
  if (haveMinipanel) {
    engine::SceneObject* sourceMini = mpSlots[size_t(selectedIndex)].get();
    engine::SceneObject* targetMini = mpSlots[size_t(target)].get();
    displacedTwin = MinigameHelpers::FirstChild(targetMini);
    RaiseOrder(displacedTwin, addLayerOrder);
    if (displacedTwin && sourceMini) displacedTwin->transform().SetParent(&sourceMini->transform(), true);
    if (twin && targetMini) twin->transform().SetParent(&targetMini->transform(), true);
  }
  // Both parents must be set before the travels start, since TravelToParent reads its starting
  // offset relative to the new slot.
  carried->transform().SetParent(&slots[size_t(target)]->transform(), true);
  displaced->transform().SetParent(&slots[size_t(selectedIndex)]->transform(), true);
  newIndex = target;
  const int n = coll;
  std::swap(currentNumbersOrder[size_t(selectedIndex / n)][size_t(selectedIndex % n)],
            currentNumbersOrder[size_t(target / n)][size_t(target % n)]);
  StartRoutine(TravelToParent(carried, twin, startLocalPos, false, false));
  // Of the two travels only this one checks for a win and removes the gap marker, so a swap is
  // judged once.
  StartRoutine(TravelToParent(displaced, displacedTwin, displacedLocal, true, true));
}

// The references are parameters by value, so they live in the coroutine across its waits; each is
// tested again before use.
engine::Routine KvSudoku::TravelToParent(engine::Ref<engine::SceneObject> obj, engine::Ref<engine::SceneObject> mpChild,
                                         engine::Vector3 localPos, bool winCheck, bool destroyEmpty) {
  const engine::Vector3 start = obj ? obj->transform().localPosition() : engine::Vector3();
  const engine::Vector3 twinStart = mpChild ? mpChild->transform().localPosition() : engine::Vector3();
  // A distance of 1 at speed 5 takes 0.2 seconds. A speed of zero or less gives duration 0, so the
  // loop is skipped and the number lands at once.
  const float duration = travelBackSpeed > 0 ? engine::Vector3::Distance(start, localPos) / travelBackSpeed : 0;
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += engine::Time::deltaTime();
    const float t = engine::mathf::Clamp01(elapsed / duration);
    if (obj) obj->transform().SetLocalPosition(engine::Vector3::Lerp(start, localPos, t));
    if (mpChild) mpChild->transform().SetLocalPosition(engine::Vector3::Lerp(twinStart, {}, t));
    co_await engine::WaitForEndOfFrame();
  }
  if (obj) obj->transform().SetLocalPosition(localPos);
  if (mpChild) mpChild->transform().SetLocalPosition({});
  RaiseOrder(obj.get(), -addLayerOrder);
  RaiseOrder(mpChild.get(), -addLayerOrder);
  co_await engine::WaitForEndOfFrame();
  // Both travels of a swap get here; Remove resets the reference, so the second call does nothing.
  Remove(coveredChild);
  if (destroyEmpty) Remove(emptySlot);
  if (winCheck) RunWinCheck();
}

// ---- win tests ----

void KvSudoku::RunWinCheck() {
  if (multipleSolutions)
    WinCheckMulti();
  else
    WinCheck();
}

bool KvSudoku::MatchesTarget(bool isRow, int line) const {
  for (int k = 0; k < row; ++k) {
    const int r = isRow ? line : k, c = isRow ? k : line;
    if (currentNumbersOrder[size_t(r)][size_t(c)] != correctNumbersOrder[size_t(r)][size_t(c)]) return false;
  }
  return true;
}

// Compares the line only with itself, so any arrangement without a repeat passes, whatever the
// target holds.
bool KvSudoku::HasNoRepeat(bool isRow, int line) const {
  std::vector<int> seen;
  for (int k = 0; k < row; ++k) {
    const int d = isRow ? currentNumbersOrder[size_t(line)][size_t(k)] : currentNumbersOrder[size_t(k)][size_t(line)];
    if (std::find(seen.begin(), seen.end(), d) != seen.end()) return false;
    seen.push_back(d);
  }
  return true;
}

// Takes the line test as a parameter so that both modes share the lamp handling. A swap changes
// only the lines through its two slots, so the others keep their last state. On a 3 x 3 board,
// slot 5 stands for row 1 and column 2.
bool KvSudoku::UpdateLamps(bool (KvSudoku::*lineRight)(bool isRow, int line) const) {
  bool all = true;
  for (int moved : {selectedIndex, newIndex}) {
    if (moved < 0 || moved >= row * coll) continue;
    const int r = moved / coll, c = moved % coll;
    const bool rowOk = (this->*lineRight)(true, r), colOk = (this->*lineRight)(false, c);
    rowRight_[size_t(r)] = rowOk;
    colRight_[size_t(c)] = colOk;
    lampsVertical[size_t(r)].SetState(rowOk);
    lampsHorizontal[size_t(c)].SetState(colOk);
    if (haveMinipanel) {
      mpLampsVertical[size_t(r)].SetState(rowOk);
      mpLampsHorizontal[size_t(c)].SetState(colOk);
    }
    all = all && rowOk && colOk;
  }
  return all;
}

bool KvSudoku::LampLit(const Lamp& lamp, bool lineState) const {
  const engine::SceneObject* first = lamp.lamp1.get();
  return first ? first->activeSelf() : lineState;
}

// UpdateLamps covers only the moved lines, so its result is not enough here. All rows are compared
// afresh; together they contain every cell, which makes a column pass unnecessary.
void KvSudoku::WinCheck() {
  UpdateLamps(&KvSudoku::MatchesTarget);
  for (int r = 0; r < row; ++r) {
    if (!MatchesTarget(true, r)) {
      canSwap = true;
      return;
    }
  }
  Solved();
}

// Tests the moved lines directly and takes the rest from their lamps. After swapping slots 0 and 4
// of a 3 x 3 board, rows and columns 0 and 1 are recomputed, while row 2 and column 2 rely on
// their earlier result.
void KvSudoku::WinCheckMulti() {
  bool solved = UpdateLamps(&KvSudoku::HasNoRepeat);
  for (int r = 0; r < row && solved; ++r) solved = LampLit(lampsVertical[size_t(r)], rowRight_[size_t(r)]);
  for (int c = 0; c < coll && solved; ++c) solved = LampLit(lampsHorizontal[size_t(c)], colRight_[size_t(c)]);
  if (solved)
    Solved();
  else
    canSwap = true;
}

// The host first, then the board's own list; once per play.
void KvSudoku::Solved() {
  canSwap = false;
  // When the board wakes solved, the lamp pass comes here once for every filled slot; a refused
  // claim keeps the events from repeating.
  if (!ClaimFinish()) return;
  SetEndFinishOwnMarker();
  onFinish.InvokeEvents();
}

// The quoted names are the keys under which authored data sets these fields, so changing one
// breaks existing boards even though the code still compiles.
ENGINE_REGISTER_TYPE(KvSudoku::Index) {
  t.Field("canMove", &KvSudoku::Index::canMove);
  t.Field("number", &KvSudoku::Index::number);
  t.Field("row", &KvSudoku::Index::row);
  t.Field("col", &KvSudoku::Index::col);
}

ENGINE_REGISTER_TYPE(KvSudoku::FixedSlots) { t.Field("index", &KvSudoku::FixedSlots::index); }

ENGINE_REGISTER_TYPE(KvSudoku::Lamp) {
  t.Field("lamp1", &KvSudoku::Lamp::lamp1);
  t.Field("lamp2", &KvSudoku::Lamp::lamp2);
}

// Only authored settings are listed. The grids, slots and drag state are left out, because Awake
// and the drag methods produce them.
ENGINE_REGISTER_TYPE(KvSudoku) {
  t.Field("canPlay", &KvSudoku::canPlay);
  t.Field("multipleSolutions", &KvSudoku::multipleSolutions);
  t.Field("numbersContainer", &KvSudoku::numbersContainer);
  t.Field("slotsContainer", &KvSudoku::slotsContainer);
  t.Field("addLayerOrder", &KvSudoku::addLayerOrder);
  t.Field("useRandomFixedSlots", &KvSudoku::useRandomFixedSlots);
  t.Field("numOfFixed", &KvSudoku::numOfFixed);
  t.Field("fixedSlots", &KvSudoku::fixedSlots);
  t.Field("showAllRandomized", &KvSudoku::showAllRandomized);
  t.Field("travelBackSpeed", &KvSudoku::travelBackSpeed);
  t.Field("inactive", &KvSudoku::inactive);
  t.Field("add", &KvSudoku::add);
  t.Field("covered", &KvSudoku::covered);
  t.Field("lampsHorizontal", &KvSudoku::lampsHorizontal);
  t.Field("lampsVertical", &KvSudoku::lampsVertical);
  t.Field("haveMinipanel", &KvSudoku::haveMinipanel);
  t.Field("bigBoard", &KvSudoku::bigBoard);
  t.Field("minipanelBoard", &KvSudoku::minipanelBoard);
  t.Field("mpNumbersContainer", &KvSudoku::mpNumbersContainer);
  t.Field("mpSlotsContainer", &KvSudoku::mpSlotsContainer);
  t.Field("mpInactive", &KvSudoku::mpInactive);
  t.Field("mpLampsHorizontal", &KvSudoku::mpLampsHorizontal);
  t.Field("mpLampsVertical", &KvSudoku::mpLampsVertical);
  t.Field("onClick", &KvSudoku::onClick);
  t.Field("onBeginDrag", &KvSudoku::onBeginDrag);
  t.Field("onEndDrag", &KvSudoku::onEndDrag);
  t.Field("onFinish", &KvSudoku::onFinish);
  t.Property("CanPlay", &KvSudoku::CanPlay, &KvSudoku::SetCanPlay);
}
