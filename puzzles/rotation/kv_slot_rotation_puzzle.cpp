/*
 * Runs a puzzle of slots that turn together until their pieces can be dropped at the right angle.
 * Pressed either starts a turn or takes up a piece, Holding drags it, and Released judges it or
 * sends it back. Two flags steer this: canClick gates new presses, while isHolding gates dragging
 * and release. The held piece is described by activeSlot, activeChild and activeSlotIndex, which
 * CheckClickedSlot sets together and ClearHeld empties once the drop is settled. An accepted drop
 * marks its slot, and CheckWin looks at those marks.
 */
#include "puzzles/rotation/kv_slot_rotation_puzzle.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/platform/culture.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/common/dial_helpers.h"

void KvSlotRotationPuzzle::Start() {
  cam = engine::Camera::main();
  for (const Slots& s : slots) {
    if (s.rotationSlot) s.rotationSlot->transform().SetLocalEulerAngles({0, 0, s.startRotation});
    if (s.hasAlternativeCorrectRotation) {
      // Slots without an object are passed over, so an empty pair reference cannot match an empty
      // rotationSlot and hide the warning.
      const auto pair = std::find_if(slots.begin(), slots.end(), [&](const Slots& o) {
        return o.rotationSlot && o.rotationSlot == s.alternativeRotationPairObject;
      });
      if (pair == slots.end()) engine::Debug::LogWarning("KvSlotRotationPuzzle " + gameObject().name() + kNoPairLog);
    }
  }
}

// ---- touches ----

void KvSlotRotationPuzzle::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  // A press on nothing leaves the click latch as it was.
  if (!canPlay || !canClick || !hitObject) return;
  // The button branches leave the latch to BlockClickFor, which opens it again after rotationTime;
  // the slot branch starts no routine and so has to open it itself.
  canClick = false;
  engine::SceneObject* hit = hitObject.gameObject.get();
  if (rotateRightButton && hit == rotateRightButton.get()) {
    // The sign is flipped only around the call: RotateAnimation reads rotationDegree when it
    // starts, before its first wait. With 45, every slot heads for -45 and the field is back at 45
    // for the next left turn.
    rotationDegree = -rotationDegree;
    RotateSlots();
    rotationDegree = -rotationDegree;
    rightClickEvent.InvokeEvents();
  } else if (rotateLeftButton && hit == rotateLeftButton.get()) {
    RotateSlots();
    leftClickEvent.InvokeEvents();
  } else {
    CheckClickedSlot(hit);
    canClick = true;
  }
}

void KvSlotRotationPuzzle::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (isHolding) MoveChildToPoint(position);
}

void KvSlotRotationPuzzle::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  if (!isHolding) return;
  // Cleared first: an accepted drop locks input, which lifts the finger once more.
  isHolding = false;
  // CheckIfCorrectRotation settles both outcomes, returning a refused piece and clearing the held
  // state, so nothing is left to do here.
  if (releasedObject && dropSpotObject && releasedObject.gameObject.get() == dropSpotObject.get()) {
    CheckIfCorrectRotation();
    return;
  }
  // Anywhere else, nothing included: the piece goes back.
  ReturnPiece();
  ClearHeld();
  canClick = true;
}

// A skip changes nothing here.
void KvSlotRotationPuzzle::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// ---- turning the slots ----

void KvSlotRotationPuzzle::RotateSlots() {
  StartRoutine(BlockClickFor(rotationTime));
  for (const Slots& s : slots) StartRoutine(RotateAnimation(s.rotationSlot));
}

engine::Routine KvSlotRotationPuzzle::RotateAnimation(engine::Ref<engine::SceneObject> slot) {
  if (!slot) co_return;
  const engine::Quaternion from = slot->transform().localRotation();
  // The end is fixed from the rotation at the start of the turn, so a later change of
  // rotationDegree does not bend a turn already under way.
  engine::Routine turn = MinigameHelpers::Turn(slot, from, from * DialHelpers::AboutZ(rotationDegree), rotationTime);
  co_await turn;
}

engine::Routine KvSlotRotationPuzzle::BlockClickFor(float seconds) {
  // The latch and the input lock are taken together and given back together. With zero or negative
  // seconds there is no wait, and both are released within the same call.
  canClick = false;
  LockInput();
  if (seconds > 0) co_await engine::WaitForSeconds(seconds);
  UnlockInput();
  canClick = true;
}

// ---- holding a piece ----

void KvSlotRotationPuzzle::ClearHeld() {
  activeSlot = {};
  activeChild = {};
  // -1 marks that no slot is held; CheckAlternative and CheckIfCorrectRotation test for it before
  // they index slots.
  activeSlotIndex = -1;
}

void KvSlotRotationPuzzle::ReturnPiece() {
  // The piece is a child of its slot, so local zero is its resting place whatever angle the slot
  // has reached.
  if (engine::SceneObject* piece = activeChild.get()) piece->transform().SetLocalPosition({});
}

void KvSlotRotationPuzzle::CheckClickedSlot(engine::SceneObject* slot) {
  ClearHeld();
  for (size_t i = 0; i < slots.size(); ++i) {
    const Slots& s = slots[i];
    // The null test keeps a missing object from matching an entry whose rotationSlot is empty. The
    // loop runs on after a match, so if two unplaced entries share an object, the later one is
    // held.
    if (!slot || s.rotationSlot.get() != slot || s.isPlaced) continue;
    engine::Debug::Log("aktivni odabran!");
    activeSlot = s.rotationSlot;
    activeChild = MinigameHelpers::FirstChild(slot);
    activeSlotIndex = int(i);
    isHolding = true;
  }
}

void KvSlotRotationPuzzle::MoveChildToPoint(engine::Vector3 mousePos) {
  engine::SceneObject* piece = activeChild.get();
  if (!piece || !activeSlot) return;
  // The camera found in Start is preferred, then the current main one; with neither, the position
  // is taken as world coordinates already.
  const engine::Camera* view = cam ? cam.get() : engine::Camera::main();
  const engine::Vector3 world = view ? view->ScreenToWorldPoint(mousePos) : mousePos;
  pos = {world.x, world.y, activeSlot->transform().position().z};
  piece->transform().SetPosition(pos);
}

// ---- judging a drop ----

float KvSlotRotationPuzzle::AngleTo(const Slots& s, float angle) {
  // 180 is the largest distance there is, so an entry without an object never passes the
  // kAcceptAngle test.
  if (!s.rotationSlot) return 180;
  return MinigameHelpers::AngleDistance(s.rotationSlot->transform().eulerAngles().z, angle);
}

int KvSlotRotationPuzzle::GetIndex(const engine::SceneObject* rotObject) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].rotationSlot.get() == rotObject) return int(i);
  // The fallback is a valid index only when slots is not empty; both callers make sure of that by
  // checking activeSlotIndex against the size first.
  return 0;
}

bool KvSlotRotationPuzzle::CheckAlternative() const {
  if (activeSlotIndex < 0 || activeSlotIndex >= int(slots.size())) return true;
  const Slots& a = slots[size_t(activeSlotIndex)];
  if (!a.hasAlternativeCorrectRotation) return true;
  const Slots& pair = slots[size_t(GetIndex(a.alternativeRotationPairObject.get()))];
  // Only a pair already placed at its alternative angle rules out the primary one; an unplaced
  // pair leaves both open.
  return !(pair.isPlaced && pair.isPlacedAlternative);
}

void KvSlotRotationPuzzle::CheckIfCorrectRotation() {
  if (activeSlotIndex < 0 || activeSlotIndex >= int(slots.size())) return;
  Slots& a = slots[size_t(activeSlotIndex)];
  // For a slot without an alternative this may be an unrelated entry, but it is read only after
  // hasAlternativeCorrectRotation has been tested.
  const Slots& pair = slots[size_t(GetIndex(a.alternativeRotationPairObject.get()))];
  const float toPrimary = AngleTo(a, a.correctRotation), toAlternative = AngleTo(a, a.alternativeCorrectRotation);
  bool accepted = false, alternative = false;
  // The primary angle is tried first and wins if both are near. Take correctRotation 90,
  // alternativeCorrectRotation 270 and a slot at 270.4: the distances are 179.6 and 0.4, so only
  // the alternative can match, and it is refused if the pair already sits at its primary angle. A
  // distance of exactly 1 is refused too.
  if (toPrimary < kAcceptAngle && CheckAlternative()) {
    accepted = true;
  } else if (a.hasAlternativeCorrectRotation && toAlternative < kAcceptAngle && (!pair.isPlaced || pair.isPlacedAlternative)) {
    accepted = alternative = true;
  }
  if (accepted) {
    a.isPlaced = true;
    // Kept for the pair's own drop later, which must match this choice.
    a.isPlacedAlternative = alternative;
    (alternative ? a.alternativeCorrect : a.correct).InvokeEvents();
    StartRoutine(BlockClickFor(correctPlaceEventDuration));
    if (engine::SceneObject* piece = activeChild.get()) piece->SetActive(false);
    engine::Debug::Log(alternative ? "Objekat je prihvacen na ALTERNATIVNOJ rotaciji" : "Objekat je prihvacen na PRIMARNOJ rotaciji");
    pieceDroppedCorrect.InvokeEvents();
  } else {
    ReturnPiece();
    pieceDroppedIncorrect.InvokeEvents();
  }
  engine::Debug::Log("Razlika alternativnog ugla i trenutnog je: " + engine::Culture::FloatText(toAlternative) +
                     "a razlika obicnog i trenutnog je " + engine::Culture::FloatText(toPrimary));
  // Must follow the branches above, which still need activeChild to hide or return the piece.
  ClearHeld();
  CheckWin();
}

void KvSlotRotationPuzzle::CheckWin() {
  engine::Debug::Log("WinCheck!");
  // all_of is true for an empty list, but a drop gets here only past the index check, so at least
  // one slot exists.
  if (!std::all_of(slots.begin(), slots.end(), [](const Slots& s) { return s.isPlaced; })) return;
  engine::Debug::Log("GameWon!");
  FinishSolved(&completed);
}

void KvSlotRotationPuzzle::ClearBusyLatches() {
  // A BlockClickFor that is cut short never reaches its last line, so the latch is opened here.
  // The piece goes back before ClearHeld, which drops the reference ReturnPiece needs.
  canClick = true;
  if (isHolding) {
    ReturnPiece();
    ClearHeld();
    isHolding = false;
  }
}

ENGINE_REGISTER_TYPE(KvSlotRotationPuzzle::Slots) {
  t.Field("rotationSlot", &KvSlotRotationPuzzle::Slots::rotationSlot);
  t.Field("startRotation", &KvSlotRotationPuzzle::Slots::startRotation);
  t.Field("correctRotation", &KvSlotRotationPuzzle::Slots::correctRotation);
  t.Field("correct", &KvSlotRotationPuzzle::Slots::correct);
  t.Field("hasAlternativeCorrectRotation", &KvSlotRotationPuzzle::Slots::hasAlternativeCorrectRotation);
  t.Field("alternativeCorrectRotation", &KvSlotRotationPuzzle::Slots::alternativeCorrectRotation);
  t.Field("alternativeRotationPairObject", &KvSlotRotationPuzzle::Slots::alternativeRotationPairObject);
  t.Field("alternativeCorrect", &KvSlotRotationPuzzle::Slots::alternativeCorrect);
  t.Field("isPlaced", &KvSlotRotationPuzzle::Slots::isPlaced);
  t.Field("isPlacedAlternative", &KvSlotRotationPuzzle::Slots::isPlacedAlternative);
}

ENGINE_REGISTER_TYPE(KvSlotRotationPuzzle) {
  t.Field("canPlay", &KvSlotRotationPuzzle::canPlay);
  t.Field("rotationDegree", &KvSlotRotationPuzzle::rotationDegree);
  t.Field("rotationTime", &KvSlotRotationPuzzle::rotationTime);
  t.Field("slots", &KvSlotRotationPuzzle::slots);
  t.Field("correctPlaceEventDuration", &KvSlotRotationPuzzle::correctPlaceEventDuration);
  t.Field("dropSpotObject", &KvSlotRotationPuzzle::dropSpotObject);
  t.Field("rotateLeftButton", &KvSlotRotationPuzzle::rotateLeftButton);
  t.Field("rotateRightButton", &KvSlotRotationPuzzle::rotateRightButton);
  t.Field("leftClickEvent", &KvSlotRotationPuzzle::leftClickEvent);
  t.Field("rightClickEvent", &KvSlotRotationPuzzle::rightClickEvent);
  t.Field("completed", &KvSlotRotationPuzzle::completed);
  t.Field("pieceDroppedCorrect", &KvSlotRotationPuzzle::pieceDroppedCorrect);
  t.Field("pieceDroppedIncorrect", &KvSlotRotationPuzzle::pieceDroppedIncorrect);
  // Run-time state is registered beside the authored fields; cam and pos are not, as Start and
  // MoveChildToPoint set them.
  t.Field("canClick", &KvSlotRotationPuzzle::canClick);
  t.Field("activeSlot", &KvSlotRotationPuzzle::activeSlot);
  t.Field("activeChild", &KvSlotRotationPuzzle::activeChild);
  t.Field("activeSlotIndex", &KvSlotRotationPuzzle::activeSlotIndex);
  t.Field("isHolding", &KvSlotRotationPuzzle::isHolding);
  t.Property("CanPlay", &KvSlotRotationPuzzle::CanPlay, &KvSlotRotationPuzzle::SetCanPlay);
}
