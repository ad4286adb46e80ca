/*
 * Runs a pipe-laying board from touch to win. A press takes a piece from a pile, holding moves it,
 * and the release parks it in a cell or gives it back; both outcomes end in a colour sweep
 * followed by walks between ends. The walks compare the colours the sweep has just written, so
 * that order matters. A walk that reaches another end marks its colour connected, starts the input
 * block, lays the colour blocks and tests for the win. `isHolding`, `clickedPieceIndex` and
 * `generatedPiece` carry the drag from one touch call to the next.
 */
#include "puzzles/paths/kv_tubes_puzzle.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_helpers.h"
#include "presentation/kv_sprite_fader.h"

namespace {

const char* SideWord(KvTubesPuzzle::Sides side) {
  switch (side) {
    case KvTubesPuzzle::Sides::left: return "left";
    case KvTubesPuzzle::Sides::right: return "right";
    case KvTubesPuzzle::Sides::up: return "up";
    case KvTubesPuzzle::Sides::down: return "down";
    default: return "none";
  }
}

// The sprite of a piece's first child, whose sorting order marks it dragged or placed.
void SetPieceOrder(engine::SceneObject* piece, int order) {
  engine::SceneObject* first = MinigameHelpers::FirstChild(piece);
  // A piece without a child, or whose first child has no sprite, keeps the order it already has.
  if (!first) return;
  if (auto* sprite = first->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = order;
}

}  // namespace

// Two cells join only if each opens towards the other, so a step right from one cell is matched
// against the left opening of the next.
KvTubesPuzzle::Sides KvTubesPuzzle::Opposite(Sides side) {
  switch (side) {
    case Sides::up: return Sides::down;
    case Sides::down: return Sides::up;
    case Sides::left: return Sides::right;
    case Sides::right: return Sides::left;
    default: return Sides::none;
  }
}

void KvTubesPuzzle::Start() {
  cam = engine::Camera::main();
  for (Slots& cell : slots) {
    if (!cell.isStartOrEndSlot) continue;
    // Seeds the spread: TakeColour passes over neighbours with an empty `currentColor`, so without
    // this no colour would leave an end.
    cell.currentColor = cell.color;
    if (GetColorIndex(cell.color) == -1)
      engine::Debug::LogError("KvTubesPuzzle " + gameObject().name() + ": no colour block named \"" + cell.color +
                              "\" for an end cell; that colour never connects");
  }
  // An authored `currentAmount` has no effect; play starts from `availableAmount`.
  for (Pieces& pile : pieces) pile.currentAmount = pile.availableAmount;
  UpdatePilesDigits();
}

void KvTubesPuzzle::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// ---- look-ups ----

int KvTubesPuzzle::GetPieceIndex(const engine::SceneObject* piece) const {
  // Null is refused before the loop because it would otherwise match a pile whose object is not
  // set.
  if (!piece) return -1;
  for (size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i].piecesPileClick.get() == piece) return int(i);
  return -1;
}

int KvTubesPuzzle::GetSlotIndex(const engine::SceneObject* obj) const {
  if (!obj) return -1;
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].slot.get() == obj) return int(i);
  return -1;
}

// The first match wins, so colour names must be unique: a second block of the same name would
// never be marked connected, and CheckWin waits for all blocks.
int KvTubesPuzzle::GetColorIndex(const std::string& color) const {
  for (size_t i = 0; i < colorBlocks.size(); ++i)
    if (colorBlocks[i].colorName == color) return int(i);
  return -1;
}

int KvTubesPuzzle::Neighbour(int r, int c, Sides side) const {
  switch (side) {
    case Sides::up: --r; break;
    case Sides::down: ++r; break;
    case Sides::left: --c; break;
    case Sides::right: ++c; break;
    default: return -1;
  }
  // Row and column are tested before they are joined into an index. With 3 columns, a step right
  // from (0, 2) would give index 3, which is the first cell of row 1, not a neighbour.
  if (r < 0 || c < 0 || r >= Rows() || c >= Columns()) return -1;
  const int n = c + r * Columns();
  // The cell list may be shorter than the authored grid size; places past its end count as off the
  // grid.
  return n < int(slots.size()) ? n : -1;
}

// An end cell can have a piece's openings besides its own pipe, and both count here. TakeColour
// asks PieceOpens for the receiving cell instead, so an end's pipe gives colour but does not take
// it.
bool KvTubesPuzzle::HasOpening(const Slots& cell, Sides side) {
  return PieceOpens(cell, side) || (cell.isStartOrEndSlot && cell.StartOrEndPipeDirection == side);
}

// ---- piles ----

void KvTubesPuzzle::CheckPiecesAmount(int index) {
  if (index < 0 || index >= int(pieces.size())) return;
  // An empty pile is hidden, which also stops it being pressed; it comes back when a piece is
  // returned or the board restarts.
  if (engine::SceneObject* pile = pieces[size_t(index)].piecesPileClick.get())
    pile->SetActive(pieces[size_t(index)].currentAmount != 0);
  UpdatePilesDigits();
}

void KvTubesPuzzle::UpdatePilesDigits() {
  // The digit is used as a child index, so the holder's children must stand in the order 0, 1, 2
  // and so on. An amount of 3 turns on the fourth child; an amount beyond the last child logs an
  // error and leaves the holder blank.
  auto show = [this](engine::SceneObject* holder, int digit) {
    if (!holder) return;
    if (digit < 0 || digit >= holder->transform().childCount()) {
      engine::Debug::LogError("KvTubesPuzzle " + gameObject().name() + ": " + holder->name() + " has no digit " +
                              std::to_string(digit));
      return;
    }
    holder->transform().GetChild(digit)->gameObject().SetActive(true);
  };
  for (const Pieces& pile : pieces) {
    for (engine::SceneObject* holder : {pile.currentAmountDigitsHolder.get(), pile.availableAmountDigitsHolder.get()})
      if (holder)
        for (engine::SceneObject* child : holder->transform().children()) child->SetActive(false);
    engine::Debug::Log("Available " + std::to_string(pile.availableAmount) + " Current " +
                       std::to_string(pile.currentAmount));
    show(pile.availableAmountDigitsHolder.get(), pile.availableAmount);
    show(pile.currentAmountDigitsHolder.get(), pile.currentAmount);
  }
}

// ---- touches ----

void KvTubesPuzzle::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* hit = hitObject.gameObject.get();
  if (!hitObject.collider || !hit || !canClick || !canPlay) return;
  if (hit == restartButton.get()) {
    RestartGame();
    return;
  }
  clickedPieceIndex = GetPieceIndex(hit);
  if (clickedPieceIndex == -1) return;
  Pieces& pile = pieces[size_t(clickedPieceIndex)];
  // The index is already set here, but `isHolding` stays false, so Holding and Released ignore
  // this press and the count is untouched.
  if (!pile.pieceSample) return;
  generatedPiece = engine::Instantiate(*pile.pieceSample, pile.piecesPileClick->transform().position(),
                                       pile.pieceSample->transform().localRotation());
  // The count drops before CheckPiecesAmount reads it, so taking the last piece (1 to 0) hides the
  // pile at once.
  --pile.currentAmount;
  SetPieceOrder(generatedPiece.get(), orderInLayerWhilePlacing);
  CheckPiecesAmount(clickedPieceIndex);
  isHolding = true;
  tubePickedFromPile.InvokeEvents();
}

void KvTubesPuzzle::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (!isHolding) return;
  const engine::Camera* view = cam ? cam.get() : engine::Camera::main();
  if (!view || clickedPieceIndex < 0 || clickedPieceIndex >= int(pieces.size())) return;
  dragPos = view->ScreenToWorldPoint(position);
  // The converted screen point supplies x and y only; the depth comes from the pile.
  if (engine::SceneObject* pile = pieces[size_t(clickedPieceIndex)].piecesPileClick.get())
    dragPos.z = pile->transform().position().z;
  if (generatedPiece) generatedPiece->transform().SetPosition(dragPos);
}

void KvTubesPuzzle::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  if (!isHolding) return;
  releaseSlotIndex = releasedObject.collider ? GetSlotIndex(releasedObject.gameObject.get()) : -1;
  const bool pileKnown = clickedPieceIndex >= 0 && clickedPieceIndex < int(pieces.size());
  if (releaseSlotIndex != -1 && pileKnown && !slots[size_t(releaseSlotIndex)].isTaken &&
      !slots[size_t(releaseSlotIndex)].isStartOrEndSlot) {
    Slots& cell = slots[size_t(releaseSlotIndex)];
    const Pieces& pile = pieces[size_t(clickedPieceIndex)];
    if (engine::SceneObject* piece = generatedPiece.get()) {
      // Parenting comes first so that the zero local position means the cell's centre. RestartGame
      // also relies on the piece being a child of its cell to find and remove it.
      piece->transform().SetParent(cell.slot ? &cell.slot->transform() : nullptr);
      piece->transform().SetLocalPosition({});
      SetPieceOrder(piece, orderInLayerPlaced);
    }
    cell.isTaken = true;
    cell.slotSideA = pile.sideA;
    cell.slotSideB = pile.sideB;
    // The piece now belongs to the cell, so the reference is dropped without destroying it. The
    // drag state is cleared before the drop events fire.
    generatedPiece = nullptr;
    releaseSlotIndex = clickedPieceIndex = -1;
    isHolding = false;
    tubeDroppedOnSlot.InvokeEvents();
    // Two sweeps let colour travel two cells left or up per placement. In "lr lr lr .. <R" with a
    // piece dropped at column 3, the first sweep colours column 3 and the second column 2; column
    // 1 waits for a later release.
    GetColorFromNeighbour();
    GetColorFromNeighbour();
    return;
  }
  // A refused drop still sweeps once, so colour can creep one cell further left or up although
  // nothing was placed.
  DropHeldPiece();
  GetColorFromNeighbour();
}

// The held piece goes back to its pile.
void KvTubesPuzzle::DropHeldPiece() {
  if (clickedPieceIndex >= 0 && clickedPieceIndex < int(pieces.size())) {
    // Counted back before CheckPiecesAmount, so a pile hidden at 0 shows again at 1.
    ++pieces[size_t(clickedPieceIndex)].currentAmount;
    CheckPiecesAmount(clickedPieceIndex);
  }
  if (generatedPiece) engine::Destroy(generatedPiece.get());
  generatedPiece = nullptr;
  releaseSlotIndex = clickedPieceIndex = -1;
  isHolding = false;
}

// ---- colour ----

void KvTubesPuzzle::TakeColour(int r, int c) {
  Slots& cell = slots[size_t(c + r * Columns())];
  // The order decides between rival colours: a left-right piece between a red end on its left and
  // a blue end on its right turns red. If no side offers a colour, the cell keeps the one it had.
  for (Sides d : {Sides::left, Sides::right, Sides::up, Sides::down}) {
    if (!PieceOpens(cell, d)) continue;
    const int n = Neighbour(r, c, d);
    if (n == -1) continue;
    const Slots& other = slots[size_t(n)];
    if (!HasOpening(other, Opposite(d)) || other.currentColor.empty()) continue;
    const bool fromEnd = other.isStartOrEndSlot && other.StartOrEndPipeDirection == Opposite(d);
    cell.currentColor = fromEnd ? other.color : other.currentColor;
    engine::Debug::Log(std::string("Getting from ") + SideWord(d) + (fromEnd ? " START " : " REGULAR ") +
                       std::to_string(r) + " " + std::to_string(c));
    return;
  }
}

// The sweep visits taken cells only and finishes before the first walk starts.
void KvTubesPuzzle::GetColorFromNeighbour() {
  for (int r = 0; r < Rows(); ++r)
    for (int c = 0; c < Columns(); ++c) {
      const int n = c + r * Columns();
      if (n < int(slots.size()) && slots[size_t(n)].isTaken) TakeColour(r, c);
    }
  for (int r = 0; r < Rows(); ++r)
    for (int c = 0; c < Columns(); ++c) {
      const int n = c + r * Columns();
      if (n >= int(slots.size()) || !slots[size_t(n)].isStartOrEndSlot) continue;
      const std::string color = slots[size_t(n)].color;
      const int k = GetColorIndex(color);
      // A colour already joined is skipped, so its second end does not lay the blocks and fire the
      // events again.
      if (k == -1 || colorBlocks[size_t(k)].isColored) continue;
      CheckConnection(colorBlocks[size_t(k)].colorName, r, c, k);
    }
}

// Follows one path without branching back: at each cell it takes the first side, in the order
// below, that faces an opening of the same colour. In "R> lr <R" it goes 0, 1, 2 and stops at the
// second end. A dead end returns with nothing changed.
void KvTubesPuzzle::CheckConnection(const std::string& color, int row, int column, int colorIndex) {
  const int begin = column + row * Columns();
  if (begin < 0 || begin >= int(slots.size())) return;
  int at = begin, previous = -1;
  // Facing openings make simple paths; the cap ends a walk on a looping authored board.
  for (size_t step = 0; step < slots.size(); ++step) {
    const int r = at / Columns(), c = at % Columns();
    int next = -1;
    for (Sides d : {Sides::down, Sides::up, Sides::left, Sides::right}) {
      if (!HasOpening(slots[size_t(at)], d)) continue;
      const int n = Neighbour(r, c, d);
      // Excluding the previous cell keeps the walk from stepping straight back, since facing
      // openings match in both directions.
      if (n == -1 || n == previous || !HasOpening(slots[size_t(n)], Opposite(d))) continue;
      if (slots[size_t(n)].currentColor != slots[size_t(at)].currentColor) continue;
      next = n;
      break;
    }
    if (next == -1) return;
    previous = at;
    at = next;
    // Coming back round to the starting end is not a connection. The colour needs no test here, as
    // each step has already required it to be equal.
    if (slots[size_t(at)].isStartOrEndSlot && at != begin) {
      if (colorIndex >= 0 && colorIndex < int(colorBlocks.size())) colorBlocks[size_t(colorIndex)].isColored = true;
      StartRoutine(BlockClickTurnColors());
      TurnOnSpecificColor(color);
      return;
    }
  }
}

void KvTubesPuzzle::TurnOnSpecificColor(const std::string& colorName) {
  const int k = GetColorIndex(colorName);
  if (k == -1) return;
  ColorBlocks& block = colorBlocks[size_t(k)];
  for (Slots& cell : slots) {
    // Cells are picked by colour, not by the path walked, so a side branch of the same colour gets
    // a block too. Without a sample no blocks appear, yet the colour still counts as connected.
    if (cell.currentColor != colorName || cell.isStartOrEndSlot || !block.colorBlockSample) continue;
    engine::SceneObject* copy = engine::Instantiate(*block.colorBlockSample, cell.slot.get());
    copy->transform().SetLocalPosition({});
    if (auto* fader = copy->GetComponent<KvSpriteFader>()) fader->FadeIn(false);
  }
  block.isColored = true;
  twoTubesConnectedRight.InvokeEvents();
  CheckWin();
}

engine::Routine KvTubesPuzzle::BlockClickTurnColors() {
  canClick = false;
  LockInput();
  // A duration of zero or less skips the wait; the lock and unlock still pair up.
  if (BlockClickDurationColorFadeIn > 0) co_await engine::WaitForSeconds(BlockClickDurationColorFadeIn);
  canClick = true;
  UnlockInput();
}

void KvTubesPuzzle::CheckWin() {
  for (const ColorBlocks& block : colorBlocks)
    if (!block.isColored) return;
  // The events and the marker depend on the claim, but the board closes either way.
  const bool report = ClaimFinish();
  if (report) completed.InvokeEvents();
  canClick = false;
  // BlockClickTurnColors may set `canClick` to true again after the win; `canPlay` is what keeps
  // the board closed then.
  canPlay = false;
  if (report) SetEndFinishOwnMarker();
}

// ---- restart ----

void KvTubesPuzzle::RestartGame() {
  // Also callable by name, without a press. It leaves `canPlay` alone, so a board closed by a win
  // takes presses again only once that is set.
  restart.InvokeEvents();
  for (Slots& cell : slots) {
    // End cells keep their colour because Start, which seeds it, does not run again. A cell
    // without child objects is skipped whole, so an authored opening with no piece object stays in
    // place.
    if (cell.isStartOrEndSlot || !cell.slot || cell.slot->transform().childCount() == 0) continue;
    // The list is copied so that destroying children cannot disturb the loop. It holds the colour
    // blocks as well as the placed piece.
    const std::vector<engine::SceneObject*> children = cell.slot->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Destroy(*it);
    cell.slotSideA = cell.slotSideB = Sides::none;
    cell.isTaken = false;
    // A leftover colour would be picked up by pieces laid next to this cell later.
    cell.currentColor.clear();
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    pieces[i].currentAmount = pieces[i].availableAmount;
    CheckPiecesAmount(int(i));
  }
  for (ColorBlocks& block : colorBlocks) block.isColored = false;
}

// Boards may give a side as a number, as the tests do, so the enum's values matter as much as
// these names.
ENGINE_REGISTER_ENUM(KvTubesPuzzle::Sides, {"none", KvTubesPuzzle::Sides::none}, {"up", KvTubesPuzzle::Sides::up},
                     {"down", KvTubesPuzzle::Sides::down}, {"left", KvTubesPuzzle::Sides::left},
                     {"right", KvTubesPuzzle::Sides::right})

ENGINE_REGISTER_TYPE(KvTubesPuzzle::Slots) {
  // These strings are the keys that authored boards use, so renaming one cuts existing boards off
  // from the field.
  t.Field("slot", &KvTubesPuzzle::Slots::slot);
  t.Field("isTaken", &KvTubesPuzzle::Slots::isTaken);
  t.Field("currentColor", &KvTubesPuzzle::Slots::currentColor);
  t.Field("isStartOrEndSlot", &KvTubesPuzzle::Slots::isStartOrEndSlot);
  t.Field("color", &KvTubesPuzzle::Slots::color);
  t.Field("StartOrEndPipeDirection", &KvTubesPuzzle::Slots::StartOrEndPipeDirection);
  t.Field("slotSideA", &KvTubesPuzzle::Slots::slotSideA);
  t.Field("slotSideB", &KvTubesPuzzle::Slots::slotSideB);
}

ENGINE_REGISTER_TYPE(KvTubesPuzzle::Pieces) {
  t.Field("piecesPileClick", &KvTubesPuzzle::Pieces::piecesPileClick);
  t.Field("pieceSample", &KvTubesPuzzle::Pieces::pieceSample);
  t.Field("currentAmount", &KvTubesPuzzle::Pieces::currentAmount);
  t.Field("availableAmount", &KvTubesPuzzle::Pieces::availableAmount);
  t.Field("currentAmountDigitsHolder", &KvTubesPuzzle::Pieces::currentAmountDigitsHolder);
  t.Field("availableAmountDigitsHolder", &KvTubesPuzzle::Pieces::availableAmountDigitsHolder);
  t.Field("sideA", &KvTubesPuzzle::Pieces::sideA);
  t.Field("sideB", &KvTubesPuzzle::Pieces::sideB);
}

ENGINE_REGISTER_TYPE(KvTubesPuzzle::ColorBlocks) {
  t.Field("colorName", &KvTubesPuzzle::ColorBlocks::colorName);
  t.Field("colorBlockSample", &KvTubesPuzzle::ColorBlocks::colorBlockSample);
  t.Field("isColored", &KvTubesPuzzle::ColorBlocks::isColored);
}

ENGINE_REGISTER_TYPE(KvTubesPuzzle) {
  t.Field("canPlay", &KvTubesPuzzle::canPlay);
  t.Field("slots", &KvTubesPuzzle::slots);
  t.Field("pieces", &KvTubesPuzzle::pieces);
  t.Field("colorBlocks", &KvTubesPuzzle::colorBlocks);
  t.Field("restartButton", &KvTubesPuzzle::restartButton);
  t.Field("orderInLayerWhilePlacing", &KvTubesPuzzle::orderInLayerWhilePlacing);
  t.Field("orderInLayerPlaced", &KvTubesPuzzle::orderInLayerPlaced);
  t.Field("gridWidthAndHeight", &KvTubesPuzzle::gridWidthAndHeight);
  t.Field("completed", &KvTubesPuzzle::completed);
  t.Field("tubePickedFromPile", &KvTubesPuzzle::tubePickedFromPile);
  t.Field("tubeDroppedOnSlot", &KvTubesPuzzle::tubeDroppedOnSlot);
  t.Field("twoTubesConnectedRight", &KvTubesPuzzle::twoTubesConnectedRight);
  t.Field("restart", &KvTubesPuzzle::restart);
  t.Field("BlockClickDurationColorFadeIn", &KvTubesPuzzle::BlockClickDurationColorFadeIn);
  // From here to `dragPos` the fields are run-time state, not board settings.
  t.Field("canClick", &KvTubesPuzzle::canClick);
  t.Field("clickedPieceIndex", &KvTubesPuzzle::clickedPieceIndex);
  t.Field("generatedPiece", &KvTubesPuzzle::generatedPiece);
  t.Field("isHolding", &KvTubesPuzzle::isHolding);
  t.Field("cam", &KvTubesPuzzle::cam);
  t.Field("releaseSlotIndex", &KvTubesPuzzle::releaseSlotIndex);
  t.Field("dragPos", &KvTubesPuzzle::dragPos);
  t.Property("CanPlay", &KvTubesPuzzle::CanPlay, &KvTubesPuzzle::SetCanPlay);
  t.Method("RestartGame", &KvTubesPuzzle::RestartGame);
}
