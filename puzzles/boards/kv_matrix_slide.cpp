/*
 * Runs a sliding-block puzzle on a square grid, where bar-shaped pieces are dragged one cell at a
 * time or tapped to make a quarter turn. Each piece holds an anchor cell and a direction, while
 * each cell holds the index of the piece covering it, and every move must keep the two in step.
 * Start builds that occupancy from the scene, then Pressed, Holding and Released turn a gesture
 * into a slide or a turn. Both update the occupancy at once and leave the animation to a
 * coroutine. That coroutine ends in WinCheck, which either reopens the board or finishes the game.
 */
#include "puzzles/boards/kv_matrix_slide.h"

#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "presentation/kv_transform.h"
#include "level/minigame/minigame_helpers.h"

namespace {

// Rows grow downwards, so Up is a step of -1 in the row.
KvMatrixSlide::Index StepOf(KvMatrixSlide::Dirrection d) {
  switch (d) {
    case KvMatrixSlide::Dirrection::Up: return {-1, 0};
    case KvMatrixSlide::Dirrection::Down: return {1, 0};
    case KvMatrixSlide::Dirrection::Left: return {0, -1};
    case KvMatrixSlide::Dirrection::Right: return {0, 1};
  }
  return {};
}

// Gives the i-th cell of a bar, with i = 0 being the anchor itself. From (2,1) facing Up, i = 2
// gives (0,1). The result is not bounds-checked, so callers have to do that.
KvMatrixSlide::Index Cell(KvMatrixSlide::Index start, KvMatrixSlide::Dirrection d, int i) {
  const KvMatrixSlide::Index s = StepOf(d);
  return {start.row + i * s.row, start.col + i * s.col};
}

}  // namespace

// Steps counter-clockwise: Up, Left, Down, Right, then Up again. This must match the sign of the
// 90 degree turn in RotateCo, or the picture and the occupied cells would part ways.
KvMatrixSlide::Dirrection KvMatrixSlide::TurnOf(Dirrection d) {
  switch (d) {
    case Dirrection::Up: return Dirrection::Left;
    case Dirrection::Down: return Dirrection::Right;
    case Dirrection::Left: return Dirrection::Down;
    case Dirrection::Right: return Dirrection::Up;
  }
  return d;
}

// ---- cells ----

KvMatrixSlide::Index KvMatrixSlide::ToIndex(int id) const {
  // Guards the division below. With a width of 3, id 7 gives row 2 and column 7 - 2 * 3 = 1.
  if (matrixWidth <= 0) return {};
  const int row = id / matrixWidth;
  return {row, id - row * matrixWidth};
}

int KvMatrixSlide::ToListId(Index i) const { return i.col + matrixWidth * i.row; }

int KvMatrixSlide::GetFieldId(const engine::SceneObject* t) const {
  if (!t) return -1;
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].field.get() == t) return int(i);
  return -1;
}

int KvMatrixSlide::GetPieceId(const engine::SceneObject* t) const {
  if (!t) return -1;
  for (size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i].piece.get() == t) return int(i);
  return -1;
}

// Writes id into each cell the piece covers, where -1 frees them. The cells are worked out from
// the current fieldId and dirrection, so free them before changing either and mark them again
// afterwards.
void KvMatrixSlide::SetDirrectionValue(int pieceIndex, int id) {
  const Piece& p = pieces[size_t(pieceIndex)];
  for (int i = 0; i < p.fieldsOccupied; ++i) {
    const int listId = ToListId(Cell(ToIndex(p.fieldId), p.dirrection, i));
    if (listId >= 0 && listId < int(fields.size())) fields[size_t(listId)].pieceId = id;
  }
}

// Tests a straight run of cells from start. Cells already held by the same piece count as free, so
// a bar may slide onto its own tail.
bool KvMatrixSlide::CanPlace(int pieceIndex, Index start, int needed, Dirrection direction) const {
  for (int i = 0; i < needed; ++i) {
    const Index c = Cell(start, direction, i);
    // The width bounds rows as well as columns. Checking the column here also matters because
    // ToListId would otherwise wrap it into a neighbouring row.
    if (c.row < 0 || c.col < 0 || c.row >= matrixWidth || c.col >= matrixWidth) return false;
    const int listId = ToListId(c);
    if (listId >= int(fields.size())) return false;
    const int owner = fields[size_t(listId)].pieceId;
    if (owner != -1 && owner != pieceIndex) return false;
  }
  return true;
}

// Demands room for the whole square swept by the turn, not just the final position. A bar of 2 at
// (1,1) facing Right turns Up, so (1,1), (0,1), (1,2) and (0,2) must all be free or its own.
bool KvMatrixSlide::CanRotate(int pieceIndex) const {
  const Piece& p = pieces[size_t(pieceIndex)];
  const Dirrection turned = TurnOf(p.dirrection);
  for (int i = 0; i < p.fieldsOccupied; ++i)
    if (!CanPlace(pieceIndex, Cell(ToIndex(p.fieldId), p.dirrection, i), p.fieldsOccupied, turned)) return false;
  return true;
}

void KvMatrixSlide::UpdateIndicators() {
  for (size_t i = 0; i < pieces.size(); ++i) {
    Piece& p = pieces[i];
    if (!p.canRotate || p.fieldId < 0) continue;
    KvSpriteFader* indicator = p.rotateObject.get();
    if (CanRotate(int(i))) {
      // Fades run only when the state flips, whereas the spin below restarts on each update that
      // finds room.
      if (!p.haveSpaceToRotate && indicator) indicator->FadeIn(true);
      if (KvTransform* spin = indicator ? indicator->GetComponent<KvTransform>() : nullptr) {
        indicator->transform().SetLocalRotation(engine::Quaternion::identity());
        spin->RotateFullCircle();
      }
      p.haveSpaceToRotate = true;
    } else {
      if (p.haveSpaceToRotate && indicator) indicator->FadeOut(true);
      p.haveSpaceToRotate = false;
    }
  }
}

// ---- set-up and input ----

void KvMatrixSlide::Start() {
  cam = engine::Camera::main();
  // All cells are emptied first, because marking a long piece in the loop below also writes to
  // cells other than its anchor.
  for (Field& f : fields) f.pieceId = -1;
  for (size_t i = 0; i < fields.size(); ++i) {
    // A piece's anchor is the field it is parented to, and only the first child is looked at.
    const engine::SceneObject* first = MinigameHelpers::FirstChild(fields[i].field.get());
    const int p = GetPieceId(first);
    if (p < 0) continue;
    pieces[size_t(p)].fieldId = int(i);
    fields[i].pieceId = p;
    if (pieces[size_t(p)].fieldsOccupied >= 2) SetDirrectionValue(p, p);
  }
  UpdateIndicators();
}

void KvMatrixSlide::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvMatrixSlide::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* hit = hitObject.gameObject.get();
  // canClick is false while a move or turn is playing and stays false once the puzzle is solved.
  if (!canClick || !canPlay || !hit) return;
  pressedFieldId = GetFieldId(hit);
  if (pressedFieldId < 0) return;
  onClick.InvokeEvents();
  selectedObj = hit;
  lastSelectedObj = hit;
}

void KvMatrixSlide::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (pressedFieldId < 0) return;
  const engine::RaycastHit2D hit = MinigameHelpers::HitAtScreen(cam.get(), position);
  engine::SceneObject* over = hit ? hit.gameObject.get() : nullptr;
  // Each newly entered cell gets one attempt, so resting on a blocked cell does not retry every
  // frame.
  if (!over || over == selectedObj.get() || over == lastSelectedObj.get()) return;
  lastSelectedObj = over;
  const int holdId = GetFieldId(over);
  const int p = fields[size_t(pressedFieldId)].pieceId;
  if (holdId < 0 || p < 0) return;
  Piece& piece = pieces[size_t(p)];
  holdingFieldIndex = ToIndex(holdId);
  pressedFieldIndex = ToIndex(pressedFieldId);
  newStartIndex = ToIndex(piece.fieldId);
  // Only the direction of the drag counts, not its length, and rows win over columns. Pressing
  // (2,1) and reaching (1,3) moves the anchor one row up and leaves its column alone.
  if (holdingFieldIndex.row < pressedFieldIndex.row) {
    --newStartIndex.row;
  } else if (holdingFieldIndex.row > pressedFieldIndex.row) {
    ++newStartIndex.row;
  } else if (holdingFieldIndex.col < pressedFieldIndex.col) {
    --newStartIndex.col;
  } else {
    ++newStartIndex.col;
  }
  const Index& n = newStartIndex;
  if (n.row < 0 || n.col < 0 || n.row >= matrixWidth || n.col >= matrixWidth ||
      !CanPlace(p, n, piece.fieldsOccupied, piece.dirrection))
    return;
  // Must come before fieldId changes, since the old cells are found through it.
  SetDirrectionValue(p, -1);
  const int anchor = ToListId(n);
  if (piece.piece) MinigameHelpers::Reparent(*piece.piece, fields[size_t(anchor)].field.get());
  // Busy before the lock: taking it lifts the finger at once.
  canClick = false;
  // With no selected object, the release caused by the lock cannot pass for a tap and start a
  // turn.
  selectedObj = nullptr;
  LockInput();
  piece.fieldId = anchor;
  SetDirrectionValue(p, p);
  onMove.InvokeEvents();
  StartRoutine(MoveCo(piece.piece));
}

void KvMatrixSlide::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  const int p = pressedFieldId >= 0 ? fields[size_t(pressedFieldId)].pieceId : -1;
  const engine::SceneObject* hit = releasedObject.gameObject.get();
  // A tap is a release over the same object that was pressed. A slide clears selectedObj, so it
  // never ends in a turn as well.
  if (p >= 0 && hit && hit == selectedObj.get() && pieces[size_t(p)].canRotate) {
    Rotate(pressedFieldId);
    return;
  }
  // A press ends with its release: a later hold must not drag the piece of an old press.
  if (canClick) ClearSelected();
}

// ---- moves ----

void KvMatrixSlide::Rotate(int fieldIndex) {
  LockInput();
  canClick = false;
  const int p = fields[size_t(fieldIndex)].pieceId;
  Piece& piece = pieces[size_t(p)];
  // Relies on the flag last set by UpdateIndicators, which is why that has to run after every
  // change of occupancy.
  if (!piece.haveSpaceToRotate) {
    ClearSelected();
    canClick = true;
    UnlockInput();
    return;
  }
  SetDirrectionValue(p, -1);
  piece.dirrection = TurnOf(piece.dirrection);
  SetDirrectionValue(p, p);
  StartRoutine(RotateCo(piece.piece));
}

// Glides the piece from its present local position to the origin of its new parent field. The
// occupancy is already final by then.
engine::Routine KvMatrixSlide::MoveCo(engine::Ref<engine::SceneObject> piece) {
  const engine::Vector3 start = piece ? piece->transform().localPosition() : engine::Vector3();
  float elapsed = 0;
  while (elapsed < movementTime) {
    elapsed += engine::Time::deltaTime();
    if (piece) piece->transform().SetLocalPosition(engine::Vector3::Lerp(start, {}, MinigameHelpers::Fraction(elapsed, movementTime)));
    co_await engine::WaitForFrame();
  }
  // Lands exactly on the target, also when movementTime is zero and the loop never runs.
  if (piece) piece->transform().SetLocalPosition({});
  ClearSelected();
  WinCheck();
}

// Turns the piece by 90 degrees from wherever it stands, and sets the exact end rotation last so
// that repeated turns do not build up error.
engine::Routine KvMatrixSlide::RotateCo(engine::Ref<engine::SceneObject> piece) {
  const engine::Quaternion from = piece ? piece->transform().localRotation() : engine::Quaternion::identity();
  const engine::Quaternion to = from * engine::Quaternion::AngleAxis(90, {0, 0, 1});
  float elapsed = 0;
  while (elapsed < rotationTime) {
    elapsed += engine::Time::deltaTime();
    if (piece) piece->transform().SetLocalRotation(engine::Quaternion::Lerp(from, to, MinigameHelpers::Fraction(elapsed, rotationTime)));
    co_await engine::WaitForFrame();
  }
  if (piece) piece->transform().SetLocalRotation(to);
  ClearSelected();
  WinCheck();
}

void KvMatrixSlide::ClearSelected() {
  selectedObj = nullptr;
  lastSelectedObj = nullptr;
  pressedFieldId = -1;
}

// Solved means that no field flagged dontOccupie is covered; where the pieces end up otherwise is
// irrelevant. The unlock pairs with the LockInput of the move or turn that led here.
void KvMatrixSlide::WinCheck() {
  UnlockInput();
  for (const Field& f : fields)
    if (f.dontOccupie && f.pieceId != -1) {
      UpdateIndicators();
      canClick = true;
      return;
    }
  for (const Piece& p : pieces)
    if (p.canRotate && p.rotateObject) p.rotateObject->FadeOut(true);
  FinishSolved(&onFinish);
}

// Returns the board to idle, except after the win, where canClick has to stay false.
void KvMatrixSlide::ClearBusyLatches() {
  if (finished()) return;
  ClearSelected();
  canClick = true;
}

ENGINE_REGISTER_ENUM(KvMatrixSlide::Dirrection, {"Up", KvMatrixSlide::Dirrection::Up},
                     {"Down", KvMatrixSlide::Dirrection::Down}, {"Left", KvMatrixSlide::Dirrection::Left},
                     {"Right", KvMatrixSlide::Dirrection::Right})

ENGINE_REGISTER_TYPE(KvMatrixSlide::Index) {
  t.Field("row", &KvMatrixSlide::Index::row);
  t.Field("col", &KvMatrixSlide::Index::col);
}

ENGINE_REGISTER_TYPE(KvMatrixSlide::Piece) {
  t.Field("piece", &KvMatrixSlide::Piece::piece);
  t.Field("canRotate", &KvMatrixSlide::Piece::canRotate);
  t.Field("fieldsOccupied", &KvMatrixSlide::Piece::fieldsOccupied);
  t.Field("rotateObject", &KvMatrixSlide::Piece::rotateObject);
  t.Field("dirrection", &KvMatrixSlide::Piece::dirrection);
  t.Field("haveSpaceToRotate", &KvMatrixSlide::Piece::haveSpaceToRotate);
  t.Field("isRotationPossible", &KvMatrixSlide::Piece::isRotationPossible);
  // Start overwrites this only for pieces found under a field; others keep the value they had.
  t.Field("fieldId", &KvMatrixSlide::Piece::fieldId);
}

ENGINE_REGISTER_TYPE(KvMatrixSlide::Field) {
  t.Field("field", &KvMatrixSlide::Field::field);
  t.Field("inactive", &KvMatrixSlide::Field::inactive);
  t.Field("dontOccupie", &KvMatrixSlide::Field::dontOccupie);
  // Start rebuilds this from the scene hierarchy, so a value set beforehand is lost.
  t.Field("pieceId", &KvMatrixSlide::Field::pieceId);
}

ENGINE_REGISTER_TYPE(KvMatrixSlide) {
  t.Field("canPlay", &KvMatrixSlide::canPlay);
  t.Field("matrixWidth", &KvMatrixSlide::matrixWidth);
  t.Field("rotationTime", &KvMatrixSlide::rotationTime);
  t.Field("movementTime", &KvMatrixSlide::movementTime);
  t.Field("pieces", &KvMatrixSlide::pieces);
  t.Field("fields", &KvMatrixSlide::fields);
  t.Field("onFinish", &KvMatrixSlide::onFinish);
  t.Field("onClick", &KvMatrixSlide::onClick);
  t.Field("onMove", &KvMatrixSlide::onMove);
  t.Property("CanPlay", &KvMatrixSlide::CanPlay, &KvMatrixSlide::SetCanPlay);
}
