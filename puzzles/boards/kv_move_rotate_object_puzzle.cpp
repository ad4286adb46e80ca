/*
 * Runs a puzzle of pieces standing on linked slots, one of which is carried by a turntable. A
 * press starts either a piece drag or a turn of the turntable, Holding carries it on, and Released
 * snaps the turntable and tests for the win. The scene's parent links are the state of the board:
 * a slot is taken when it has a child, and the turntable slot can be used only while it hangs
 * under slotsParent. Start must run before play, because it finds the turntable slot and records
 * the placement that a restart returns to.
 */
#include "puzzles/boards/kv_move_rotate_object_puzzle.h"

#include <cmath>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/minigame/minigame_helpers.h"

namespace {

engine::Quaternion AboutZ(float degrees) { return engine::Quaternion::AngleAxis(degrees, {0, 0, 1}); }

// Gives up to seven significant digits without trailing zeros: 1.5 becomes "1.5" and 180 becomes
// "180".
std::string Decimal(float v) {
  std::ostringstream text;
  text.precision(7);
  text << v;
  return text.str();
}

}  // namespace

void KvMoveRotateObjectPuzzle::Start() {
  cam = engine::Camera::main();
  for (Pieces& p : pieces) {
    if (!p.piece) continue;
    engine::Transform* parent = p.piece->transform().parent();
    // Overwrites an authored startSlot. Running Start again makes the present placement the one
    // that RestartGame restores.
    p.startSlot = parent ? &parent->gameObject() : nullptr;
    p.startRotation = MinigameHelpers::LocalZ(p.piece->transform());
  }
  // When several slots carry the flag, the last one counts.
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].isInsideRotateCircle) indexOfCircleSlot = int(i);
}

engine::SceneObject* KvMoveRotateObjectPuzzle::CircleSlot() const {
  return indexOfCircleSlot >= 0 && indexOfCircleSlot < int(slots.size()) ? slots[size_t(indexOfCircleSlot)].slot.get()
                                                                          : nullptr;
}

// The parent itself does not count, only what is below it. With the turntable outside slotsParent,
// its slot fails this test while it hangs under the turntable, and so takes no piece.
bool KvMoveRotateObjectPuzzle::UnderSlotsParent(const engine::SceneObject* o) const {
  return o && o != slotsParent.get() && MinigameHelpers::IsAtOrBelow(o, slotsParent.get());
}

// ---- input ----

void KvMoveRotateObjectPuzzle::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* hit = hitObject.gameObject.get();
  if (!canPlay || !canClick || !hitObject.collider || !hit) return;
  if (UnderSlotsParent(hit) && hit->transform().childCount() > 0) {
    pieceClicked.InvokeEvents();
    // FindSlotIndex gives 0 even for an empty list, so that case is caught before indexing.
    // activeSlot is a copy of the slot's record.
    activeSlot = slots.empty() ? Slots{} : slots[size_t(FindSlotIndex(hit))];
    isHolding = true;
  }
  if (hit == circleObject.get() && !isHolding) {
    // Done before the turn, so the slot and a piece on it are carried along. It also takes the
    // slot out of slotsParent, which closes it to pieces until a snap puts it back.
    if (engine::SceneObject* circleSlot = CircleSlot()) MinigameHelpers::Reparent(*circleSlot, circleObject.get());
    SetToMouseRotation(position);
    isHoldingCircle = true;
    startDragRotation.InvokeEvents();
  }
  if (hit == restartButton.get() && !isHolding) RestartGame();
}

void KvMoveRotateObjectPuzzle::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  const engine::RaycastHit2D hit = MinigameHelpers::HitAtScreen(cam.get(), position);
  if (isHoldingCircle) RotatateOnDrag(position);
  // TryStep moves activeSlot along with the piece, so one drag can lead it through several slots
  // in a row.
  if (isHolding && hit) TryStep(hit.gameObject.get());
}

void KvMoveRotateObjectPuzzle::TryStep(engine::SceneObject* target) {
  engine::SceneObject* from = activeSlot.slot.get();
  // Links are read from the active slot only, so a path that works both ways needs each slot to
  // list the other.
  if (!target || !from || !UnderSlotsParent(target) || target->transform().childCount() > 0 ||
      !CheckIfNeighbour(target) || target == from)
    return;
  engine::SceneObject* circleSlot = CircleSlot();
  const float circleAngle = circleObject ? MinigameHelpers::LocalZ(circleObject->transform()) : 0;
  // The turntable slot has no accept angle of its own. Entering it uses the angle of the slot
  // being left, and leaving it uses that of the slot ahead. The limit itself is refused: 4.9
  // degrees off passes, 5 does not.
  if (activeSlot.neighbourIsCircle && target == circleSlot) {
    if (MinigameHelpers::AngleDistance(circleAngle, activeSlot.rotationCircleCanAccept) >= kCircleAcceptAngle) return;
  } else if (circleSlot && MinigameHelpers::IsAtOrBelow(from, circleSlot)) {
    const Slots& next = slots[size_t(FindSlotIndex(target))];
    if (MinigameHelpers::AngleDistance(circleAngle, next.rotationCircleCanAccept) >= kCircleAcceptAngle) return;
  }
  engine::SceneObject* piece = MinigameHelpers::FirstChild(from);
  if (!piece) return;
  MinigameHelpers::Reparent(*piece, target);
  activeSlot = slots[size_t(FindSlotIndex(target))];
  // Reparenting keeps the piece's world orientation, so only the position is reset, which centres
  // the piece on its new slot.
  piece->transform().SetLocalPosition({});
  pieceMoved.InvokeEvents();
}

void KvMoveRotateObjectPuzzle::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  if (isHoldingCircle) {
    endDragRotation.InvokeEvents();
    isHoldingCircle = false;
    const float angle = circleObject ? MinigameHelpers::LocalZ(circleObject->transform()) : 0;
    // The first lock in list order wins, not the nearest. With locks 0, 90, 88 and an offset of 3,
    // an angle of 89 goes to 90, while 86 is 4 away from 90 and goes to 88.
    for (float lock : lockRotations) {
      if (MinigameHelpers::AngleDistance(angle, lock) >= circleLockOffset) continue;
      circleObject->transform().SetLocalRotation(AboutZ(lock));
      // Comes after the snap, so that the slot is carried to the locked angle before it leaves the
      // turntable. Without a matching lock it stays there.
      if (engine::SceneObject* circleSlot = CircleSlot()) MinigameHelpers::Reparent(*circleSlot, slotsParent.get());
      break;
    }
  }
  isHolding = false;
  // A solved board has canClick false, so a later release does not report the win again.
  if (canClick) CheckWin();
}

void KvMoveRotateObjectPuzzle::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

// ---- the turntable ----

float KvMoveRotateObjectPuzzle::FingerAngle(engine::Vector3 screenPosition) {
  const engine::Camera* view = cam ? cam.get() : engine::Camera::main();
  // With nothing to measure, the angle of the press is returned, which makes the drag a turn of
  // zero.
  if (!view || !circleObject) return offsetAngle;
  ray = view->ScreenPointToRay(screenPosition);
  direction = ray.GetPoint(-camZ) - circleObject->transform().position();
  return std::atan2(direction.y, direction.x) * engine::kRad2Deg;
}

void KvMoveRotateObjectPuzzle::SetToMouseRotation(engine::Vector3 screenPosition) {
  startPos = screenPosition;
  if (circleObject) startRot = circleObject->transform().rotation();
  offsetAngle = FingerAngle(screenPosition);
}

void KvMoveRotateObjectPuzzle::RotatateOnDrag(engine::Vector3 screenPosition) {
  if (!circleObject) return;
  const float a = FingerAngle(screenPosition);
  // The turn is the finger's angle now less its angle at the press, applied to the starting
  // rotation: pressed at 20 and now at 110 gives 90. Working from the start each time lets no
  // error build up, and a jump from 180 to -180 cancels out.
  circleObject->transform().SetRotation(startRot * AboutZ(a) * engine::Quaternion::Inverse(AboutZ(offsetAngle)));
}

// ---- slots ----

int KvMoveRotateObjectPuzzle::FindSlotIndex(const engine::SceneObject* t) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].slot.get() == t) return int(i);
  return 0;
}

bool KvMoveRotateObjectPuzzle::CheckIfNeighbour(const engine::SceneObject* t) const {
  for (const auto& n : activeSlot.neighbourSlots)
    if (n.get() == t) return true;
  return false;
}

// ---- win and restart ----

void KvMoveRotateObjectPuzzle::CheckWin() {
  // Stops at the first piece that is out of place and logs only that one. The angle is local to
  // the slot, and exactly 1 degree off still counts as right.
  for (const Pieces& p : pieces) {
    if (!p.piece) return;
    const engine::Transform* parent = p.piece->transform().parent();
    const float difference = MinigameHelpers::AngleDistance(p.correctRotation, MinigameHelpers::LocalZ(p.piece->transform()));
    if (!parent || &parent->gameObject() != p.correctSlot.get() || difference > kRotationTolerance) {
      engine::Debug::Log("Netacan je " + p.piece->name());
      engine::Debug::Log("Njegova razlika rotacije" + Decimal(difference));
      return;
    }
  }
  // Set before the completion events run, so the board is already closed to presses by then.
  canClick = false;
  FinishSolved(&completed);
}

void KvMoveRotateObjectPuzzle::RestartGame() {
  restart.InvokeEvents();
  for (const Pieces& p : pieces) {
    if (!p.piece) continue;
    engine::Transform& t = p.piece->transform();
    // The parent comes first, because the rotation and position set next are relative to it. The
    // turntable keeps its angle.
    t.SetParent(p.startSlot ? &p.startSlot->transform() : nullptr, true);
    t.SetLocalRotation(AboutZ(p.startRotation));
    t.SetLocalPosition({});
  }
}

ENGINE_REGISTER_TYPE(KvMoveRotateObjectPuzzle::Slots) {
  t.Field("slot", &KvMoveRotateObjectPuzzle::Slots::slot);
  t.Field("neighbourSlots", &KvMoveRotateObjectPuzzle::Slots::neighbourSlots);
  t.Field("neighbourIsCircle", &KvMoveRotateObjectPuzzle::Slots::neighbourIsCircle);
  t.Field("rotationCircleCanAccept", &KvMoveRotateObjectPuzzle::Slots::rotationCircleCanAccept);
  t.Field("isInsideRotateCircle", &KvMoveRotateObjectPuzzle::Slots::isInsideRotateCircle);
}

ENGINE_REGISTER_TYPE(KvMoveRotateObjectPuzzle::Pieces) {
  t.Field("piece", &KvMoveRotateObjectPuzzle::Pieces::piece);
  t.Field("correctRotation", &KvMoveRotateObjectPuzzle::Pieces::correctRotation);
  t.Field("correctSlot", &KvMoveRotateObjectPuzzle::Pieces::correctSlot);
  t.Field("startSlot", &KvMoveRotateObjectPuzzle::Pieces::startSlot);
  t.Field("startRotation", &KvMoveRotateObjectPuzzle::Pieces::startRotation);
}

// The strings are the keys that board data uses, so renaming one breaks authored boards.
// isHolding, canClick and activeSlot are not registered and start from their defaults.
ENGINE_REGISTER_TYPE(KvMoveRotateObjectPuzzle) {
  t.Field("canPlay", &KvMoveRotateObjectPuzzle::canPlay);
  t.Field("slots", &KvMoveRotateObjectPuzzle::slots);
  t.Field("moveToSlot", &KvMoveRotateObjectPuzzle::moveToSlot);
  t.Field("slotsParent", &KvMoveRotateObjectPuzzle::slotsParent);
  t.Field("circleObject", &KvMoveRotateObjectPuzzle::circleObject);
  t.Field("lockRotations", &KvMoveRotateObjectPuzzle::lockRotations);
  t.Field("circleLockOffset", &KvMoveRotateObjectPuzzle::circleLockOffset);
  t.Field("pieces", &KvMoveRotateObjectPuzzle::pieces);
  t.Field("restartButton", &KvMoveRotateObjectPuzzle::restartButton);
  t.Field("circleRotateDegree", &KvMoveRotateObjectPuzzle::circleRotateDegree);
  t.Field("circleRotationTime", &KvMoveRotateObjectPuzzle::circleRotationTime);
  t.Field("completed", &KvMoveRotateObjectPuzzle::completed);
  t.Field("pieceClicked", &KvMoveRotateObjectPuzzle::pieceClicked);
  t.Field("pieceMoved", &KvMoveRotateObjectPuzzle::pieceMoved);
  t.Field("startDragRotation", &KvMoveRotateObjectPuzzle::startDragRotation);
  t.Field("endDragRotation", &KvMoveRotateObjectPuzzle::endDragRotation);
  t.Field("restart", &KvMoveRotateObjectPuzzle::restart);
  t.Field("camZ", &KvMoveRotateObjectPuzzle::camZ);
  t.Property("CanPlay", &KvMoveRotateObjectPuzzle::CanPlay, &KvMoveRotateObjectPuzzle::SetCanPlay);
  t.Method("RestartGame", &KvMoveRotateObjectPuzzle::RestartGame);
  t.Method("CheckWin", &KvMoveRotateObjectPuzzle::CheckWin);
}
