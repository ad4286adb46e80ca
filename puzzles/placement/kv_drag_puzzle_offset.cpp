/*
 * Turns a touch on a loose piece into either a drag or a turn and tests for the solution after
 * each. A press stores the piece's index and starts a timer; if it runs out first, isHolding is
 * set and the finger moves the piece, otherwise the release stops the timer and turns the piece.
 * Each release recomputes just the flag that its gesture can have changed, and CheckWin reads the
 * stored flags without measuring the pieces. clickedIndex ties the steps of one touch together, so
 * the helpers do nothing while it names no piece.
 */
#include "puzzles/placement/kv_drag_puzzle_offset.h"

#include <cmath>

#include "engine/core/registration.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/placement/placement_helpers.h"

void KvDragPuzzleOffset::Start() {
  cam = engine::Camera::main();
  // The test has to come before the loop to see the authored flags. Flags computed below do not
  // win by themselves until a later CheckWin, such as the one after a release. An empty `pieces`
  // list passes at once.
  CheckWin();
  for (Pieces& piece : pieces) {
    // The alternative target is not considered here: a piece that starts at its alternative counts
    // as wrong until a turn tests it again.
    piece.isCorrectRotation = AtRotation(piece, false);
    piece.inCorrectArea = InArea(piece);
  }
}

// A piece without an object is never in its area and so blocks the win. A rectangle whose minimum
// is not below its maximum contains no point.
bool KvDragPuzzleOffset::InArea(const Pieces& piece) {
  const engine::SceneObject* o = piece.puzzlePiece.get();
  if (!o) return false;
  const engine::Vector3 p = o->transform().localPosition();
  return p.x > piece.minXYArea.x && p.x < piece.maxXYArea.x && p.y > piece.minXYArea.y && p.y < piece.maxXYArea.y;
}

// Compares plain differences: for a target of 90, 89.5 passes and 91 fails, since 1 is not less
// than the tolerance. Targets must be written in the range the angle is read in; -90 would never
// match a piece that reads 270.
bool KvDragPuzzleOffset::AtRotation(const Pieces& piece, bool alternative) {
  const engine::SceneObject* o = piece.puzzlePiece.get();
  if (!o) return false;
  const float angle = MinigameHelpers::LocalZ(o->transform());
  if (std::fabs(piece.correctRotation - angle) < kRotationTolerance) return true;
  return alternative && piece.hasAlternativeCorrectRotation &&
         std::fabs(piece.alternativeCorrectRotation - angle) < kRotationTolerance;
}

int KvDragPuzzleOffset::GetPieceIndex(engine::SceneObject* object) const {
  // Without this check a null object would match a piece whose reference is empty.
  if (!object) return -1;
  for (size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i].puzzlePiece.get() == object) return int(i);
  return -1;
}

// Checks the index at each use, as both it and the list can be set from outside. The pointer leads
// into the vector, so do not keep it across a change to `pieces`.
KvDragPuzzleOffset::Pieces* KvDragPuzzleOffset::Touched() {
  if (clickedIndex < 0 || clickedIndex >= int(pieces.size())) return nullptr;
  return &pieces[size_t(clickedIndex)];
}

engine::Vector3 KvDragPuzzleOffset::FingerAtPieceDepth(engine::Vector3 position, const engine::SceneObject& piece) const {
  engine::Vector3 p = PlacementHelpers::WorldPoint(cam.get(), position);
  // Taking over the piece's z makes the grab offset 0 in depth, so a drag leaves the piece at its
  // own z.
  p.z = piece.transform().position().z;
  return p;
}

// ---- touches ----

void KvDragPuzzleOffset::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay) return;
  // A touch on anything but a piece stores -1, which turns the hold and the release of this touch
  // into no-ops.
  clickedIndex = GetPieceIndex(PlacementHelpers::HitObject(hitObject));
  Pieces* piece = Touched();
  if (!piece) return;
  if (engine::SpriteRenderer* sprite = piece->spriteRenderer.get()) sprite->sortingOrder = holdingLayerOrder;
  pieceClicked.InvokeEvents();
  // The handle is kept so that a release within the delay can stop the routine.
  waiter = StartRoutine(CheckHolding(position));
}

engine::Routine KvDragPuzzleOffset::CheckHolding(engine::Vector3 position) {
  co_await engine::WaitForSeconds(kHoldDelay);
  isHolding = true;
  // Uses the point of the press, not where the finger is by now, so movement made during the delay
  // is caught up with at the next hold.
  SetToMouseRotation(position);
}

void KvDragPuzzleOffset::SetToMouseRotation(engine::Vector3 position) {
  const Pieces* piece = Touched();
  const engine::SceneObject* o = piece ? piece->puzzlePiece.get() : nullptr;
  if (!o) return;
  colClickPoint = FingerAtPieceDepth(position, *o);
  // With the finger at x -2.75 on a piece at x -3 the offset is 0.25; a finger at -1.75 then puts
  // the piece at -2.
  clickOffsetDistance = colClickPoint - o->transform().position();
}

void KvDragPuzzleOffset::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (isHolding && canPlay) FollowDrag(position);
}

void KvDragPuzzleOffset::FollowDrag(engine::Vector3 position) {
  const Pieces* piece = Touched();
  engine::SceneObject* o = piece ? piece->puzzlePiece.get() : nullptr;
  if (!o) return;
  colClickPoint = FingerAtPieceDepth(position, *o);
  o->transform().SetPosition(colClickPoint - clickOffsetDistance);
}

void KvDragPuzzleOffset::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  Pieces* piece = Touched();
  if (!canPlay || !piece) return;
  if (isHolding) {
    isHolding = false;
    pieceDropped.InvokeEvents();
    // A drag changes only the position, so the rotation flag stays valid.
    piece->inCorrectArea = InArea(*piece);
  } else {
    // Stopped before the turn: left running, it would set isHolding after the finger has gone.
    StopRoutine(waiter);
    Rotate180();
    // `true` admits the alternative target, which the test in Start leaves out.
    piece->isCorrectRotation = AtRotation(*piece, true);
  }
  if (engine::SpriteRenderer* sprite = piece->spriteRenderer.get()) sprite->sortingOrder = releasedLayerOrder;
  CheckWin();
}

void KvDragPuzzleOffset::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// The angle is `rotationAngle`, whatever the name says. The event fires before the turn, so its
// listeners still see the old angle.
void KvDragPuzzleOffset::Rotate180() {
  const Pieces* piece = Touched();
  if (!piece) return;
  rotationClick.InvokeEvents();
  if (engine::SceneObject* o = piece->puzzlePiece.get()) o->transform().Rotate({0, 0, rotationAngle});
}

void KvDragPuzzleOffset::CheckWin() {
  for (const Pieces& piece : pieces)
    if (!piece.inCorrectArea || !piece.isCorrectRotation) return;
  // When the finish cannot be claimed, the board closes without firing `completed`.
  if (!ClaimFinish()) {
    canPlay = false;
    return;
  }
  completed.InvokeEvents();
  // Cleared after the event, so a handler that sets canPlay is overruled.
  canPlay = false;
  SetEndFinishOwnMarker();
}

// Board content addresses these fields by the quoted names, so renaming one here breaks the boards
// that set it.
ENGINE_REGISTER_TYPE(KvDragPuzzleOffset::Pieces) {
  t.Field("puzzlePiece", &KvDragPuzzleOffset::Pieces::puzzlePiece);
  t.Field("spriteRenderer", &KvDragPuzzleOffset::Pieces::spriteRenderer);
  t.Field("inCorrectArea", &KvDragPuzzleOffset::Pieces::inCorrectArea);
  t.Field("isCorrectRotation", &KvDragPuzzleOffset::Pieces::isCorrectRotation);
  t.Field("minXYArea", &KvDragPuzzleOffset::Pieces::minXYArea);
  t.Field("maxXYArea", &KvDragPuzzleOffset::Pieces::maxXYArea);
  t.Field("correctRotation", &KvDragPuzzleOffset::Pieces::correctRotation);
  t.Field("hasAlternativeCorrectRotation", &KvDragPuzzleOffset::Pieces::hasAlternativeCorrectRotation);
  t.Field("alternativeCorrectRotation", &KvDragPuzzleOffset::Pieces::alternativeCorrectRotation);
}

// Besides the authored settings this lists the state of the current touch; the routine handle
// `waiter` is left out.
ENGINE_REGISTER_TYPE(KvDragPuzzleOffset) {
  t.Field("canPlay", &KvDragPuzzleOffset::canPlay);
  t.Field("pieces", &KvDragPuzzleOffset::pieces);
  t.Field("holdingLayerOrder", &KvDragPuzzleOffset::holdingLayerOrder);
  t.Field("releasedLayerOrder", &KvDragPuzzleOffset::releasedLayerOrder);
  t.Field("rotationAngle", &KvDragPuzzleOffset::rotationAngle);
  t.Field("pieceClicked", &KvDragPuzzleOffset::pieceClicked);
  t.Field("pieceDropped", &KvDragPuzzleOffset::pieceDropped);
  t.Field("rotationClick", &KvDragPuzzleOffset::rotationClick);
  t.Field("completed", &KvDragPuzzleOffset::completed);
  t.Field("cam", &KvDragPuzzleOffset::cam);
  t.Field("clickedIndex", &KvDragPuzzleOffset::clickedIndex);
  t.Field("isHolding", &KvDragPuzzleOffset::isHolding);
  t.Field("colClickPoint", &KvDragPuzzleOffset::colClickPoint);
  t.Field("clickOffsetDistance", &KvDragPuzzleOffset::clickOffsetDistance);
  t.Property("CanPlay", &KvDragPuzzleOffset::CanPlay, &KvDragPuzzleOffset::SetCanPlay);
  t.Method("GetPieceIndex", &KvDragPuzzleOffset::GetPieceIndex);
  t.Method("Rotate180", &KvDragPuzzleOffset::Rotate180);
  t.Method("CheckWin", &KvDragPuzzleOffset::CheckWin);
}
