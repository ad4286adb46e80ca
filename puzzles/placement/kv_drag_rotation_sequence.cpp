/*
 * Lets the finger turn dials around their centres and, at each release, tests the dials against a
 * list of sequences to be met in order. A press on a listed dial stores its rotation and the
 * finger's angle; each hold sets the dial to that rotation plus the angle travelled since, and the
 * release forgets the dial before it runs the test. The test marks the targets of all sequences
 * afresh but judges just the one at currentSequence, moving on by at most one per release. Once
 * the last sequence is complete, touches are shut off and the game finishes.
 */
#include "puzzles/placement/kv_drag_rotation_sequence.h"

#include <cmath>

#include "engine/core/registration.h"
#include "level/minigame/minigame_controller.h"
#include "puzzles/placement/placement_helpers.h"

void KvDragRotationSequence::Start() {
  cam = engine::Camera::main();
  // Read once: a camera that changes its z later does not update camZ. Without a camera the
  // authored value stays.
  if (const engine::Camera* c = cam.get()) camZ = c->transform().position().z;
}

float KvDragRotationSequence::FingerAngle(engine::Vector3 position, const engine::SceneObject& dial) const {
  engine::Vector3 point = position;
  // The point lies -camZ along the ray through the finger, 10 units for a camera at z -10. With no
  // camera, the position is taken as a world point as it is.
  if (const engine::Camera* c = cam.get()) point = c->ScreenPointToRay(position).GetPoint(-camZ);
  const engine::Vector3 centre = dial.transform().position();
  // In degrees from -180 to 180, counted from the x axis: a finger one unit right of and one above
  // the centre gives 45.
  return std::atan2(point.y - centre.y, point.x - centre.x) * kRadToDeg;
}

// ---- touches ----

void KvDragRotationSequence::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* hit = PlacementHelpers::HitObject(hitObject);
  if (!canPlay || !canClick || !hit) return;
  // The loop does not stop at a match, so a dial entered twice in the list would fire OnDragStart
  // twice for one press.
  for (const auto& dial : rotationObjects) {
    if (dial.get() != hit) continue;
    selectedObject = hit;
    // Needs selectedObject to be set already, since it reads the dial from there.
    SetToMouseRotation(position);
    objectHolding = true;
    OnDragStart.InvokeEvents();
  }
}

void KvDragRotationSequence::SetToMouseRotation(engine::Vector3 position) {
  const engine::SceneObject* dial = selectedObject.get();
  if (!dial) return;
  startRot = dial->transform().rotation();
  offsetAngle = FingerAngle(position, *dial);
}

void KvDragRotationSequence::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (canPlay && canClick && objectHolding) RotatateOnDrag(position);
}

void KvDragRotationSequence::RotatateOnDrag(engine::Vector3 position) {
  engine::SceneObject* dial = selectedObject.get();
  if (!dial) return;
  const float turn = FingerAngle(position, *dial) - offsetAngle;
  // Built from the rotation at the press, not from the last frame, so errors do not add up.
  // Grabbed at 30 with the finger now at 75, the dial turns by 45. Crossing the left side is
  // harmless: from 170 to -170 the turn is -340, the same orientation as +20.
  dial->transform().SetRotation(startRot * engine::Quaternion::AngleAxis(turn, {0, 0, 1}));
}

void KvDragRotationSequence::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  if (!canPlay || !canClick) return;
  // There is no check for a held dial: while the board is open, a release elsewhere also fires
  // onDragFinish and runs the test.
  objectHolding = false;
  onDragFinish.InvokeEvents();
  selectedObject.reset();
  offsetAngle = 0;
  // The flag chooses whether a target wants its own correctObject or accepts any dial in the list.
  if (eachObjectOneCorrectRotation)
    CheckWinEachObject();
  else
    CheckWin();
}

void KvDragRotationSequence::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

// ---- the release test ----

bool KvDragRotationSequence::Meets(const engine::SceneObject* dial, const Rotations& target) {
  if (!dial) return false;
  const engine::Quaternion goal = engine::Quaternion::AngleAxis(target.correctRotation, {0, 0, 1});
  // Compares world rotations as rotations, so there is no seam at 0: 359 and 1 are 2 degrees
  // apart. The limit is strict, so a correctAngleOffset of 0 matches nothing.
  return engine::Quaternion::Angle(dial->transform().rotation(), goal) < target.correctAngleOffset;
}

// ReleaseTest only sets marks, so old ones have to be cleared here first, or a dial turned away
// again would still count.
void KvDragRotationSequence::CurrentNotPlaced(int sequence) {
  if (sequence < 0 || sequence >= int(rotationSequences.size())) return;
  for (Rotations& target : rotationSequences[size_t(sequence)].rotations) target.isPlaced = false;
}

// A sequence without targets is correct; an index outside the list is not.
bool KvDragRotationSequence::IsSequenceCorrect(int index) const {
  if (index < 0 || index >= int(rotationSequences.size())) return false;
  for (const Rotations& target : rotationSequences[size_t(index)].rotations)
    if (!target.isPlaced) return false;
  return true;
}

void KvDragRotationSequence::CheckWin() { ReleaseTest(false); }

void KvDragRotationSequence::CheckWinEachObject() { ReleaseTest(true); }

// Both public checks end here and differ in `eachObject` alone.
void KvDragRotationSequence::ReleaseTest(bool eachObject) {
  for (int s = 0; s < int(rotationSequences.size()); ++s) {
    CurrentNotPlaced(s);
    for (Rotations& target : rotationSequences[size_t(s)].rotations) {
      if (eachObject) {
        if (Meets(target.correctObject.get(), target)) target.isPlaced = true;
        continue;
      }
      // Any dial can fill a target, and one dial can fill several: with targets 90 and 95 and an
      // offset of 10, a single dial at 92 meets both.
      for (const auto& dial : rotationObjects)
        if (Meets(dial.get(), target)) target.isPlaced = true;
    }
  }
  if (currentSequence >= 0 && currentSequence < int(rotationSequences.size())) {
    RotationSequences& current = rotationSequences[size_t(currentSequence)];
    if (IsSequenceCorrect(currentSequence)) {
      current.isComplete = true;
      // Fired before the index moves, so listeners still see the sequence that was just completed
      // as the current one.
      current.completedEvent.InvokeEvents();
      // The next sequence waits for another release even if the dials already satisfy it.
      ++currentSequence;
    } else {
      current.isComplete = false;
    }
  }
  // Looks at the last sequence's flag alone; with an empty list the game never finishes this way.
  if (!rotationSequences.empty() && rotationSequences.back().isComplete) {
    canClick = false;
    FinishGame();
  }
}

void KvDragRotationSequence::FinishGame() { FinishSolved(&completedMinigame); }

void KvDragRotationSequence::FinishMinigame(bool includeEvents) {
  MinigameController* host = MinigameController::instance.get();
  // These guards come before the claim, so a call without an active host does not use it up.
  if (finished() || !host || !host->IsMiniGameActive()) return;
  ClaimFinish();
  if (includeEvents) {
    // Fires the event of the current sequence without marking it complete or moving the index.
    if (currentSequence >= 0 && currentSequence < int(rotationSequences.size()))
      rotationSequences[size_t(currentSequence)].completedEvent.InvokeEvents();
    completedMinigame.InvokeEvents();
  }
  // The host finishes in either case; `includeEvents` decides just whether the events are heard.
  host->Finish();
}

// The quoted names are the keys that content uses and must stay in step with it.
ENGINE_REGISTER_TYPE(KvDragRotationSequence::Rotations) {
  t.Field("correctRotation", &KvDragRotationSequence::Rotations::correctRotation);
  t.Field("correctAngleOffset", &KvDragRotationSequence::Rotations::correctAngleOffset);
  t.Field("isPlaced", &KvDragRotationSequence::Rotations::isPlaced);
  t.Field("correctObject", &KvDragRotationSequence::Rotations::correctObject);
}

ENGINE_REGISTER_TYPE(KvDragRotationSequence::RotationSequences) {
  t.Field("rotations", &KvDragRotationSequence::RotationSequences::rotations);
  t.Field("isComplete", &KvDragRotationSequence::RotationSequences::isComplete);
  t.Field("completedEvent", &KvDragRotationSequence::RotationSequences::completedEvent);
}

// Keep the names exactly as written, including the differing case of OnDragStart and onDragFinish.
// FinishMinigame is not among the registered methods.
ENGINE_REGISTER_TYPE(KvDragRotationSequence) {
  t.Field("canPlay", &KvDragRotationSequence::canPlay);
  t.Field("eachObjectOneCorrectRotation", &KvDragRotationSequence::eachObjectOneCorrectRotation);
  t.Field("rotationObjects", &KvDragRotationSequence::rotationObjects);
  t.Field("rotationSequences", &KvDragRotationSequence::rotationSequences);
  t.Field("completedMinigame", &KvDragRotationSequence::completedMinigame);
  t.Field("OnDragStart", &KvDragRotationSequence::OnDragStart);
  t.Field("onDragFinish", &KvDragRotationSequence::onDragFinish);
  t.Field("canClick", &KvDragRotationSequence::canClick);
  t.Field("objectHolding", &KvDragRotationSequence::objectHolding);
  t.Field("selectedObject", &KvDragRotationSequence::selectedObject);
  t.Field("cam", &KvDragRotationSequence::cam);
  t.Field("camZ", &KvDragRotationSequence::camZ);
  t.Field("startRot", &KvDragRotationSequence::startRot);
  t.Field("offsetAngle", &KvDragRotationSequence::offsetAngle);
  t.Field("currentSequence", &KvDragRotationSequence::currentSequence);
  t.Property("CanPlay", &KvDragRotationSequence::CanPlay, &KvDragRotationSequence::SetCanPlay);
  t.Method("CheckWin", &KvDragRotationSequence::CheckWin);
  t.Method("CheckWinEachObject", &KvDragRotationSequence::CheckWinEachObject);
  t.Method("FinishGame", &KvDragRotationSequence::FinishGame);
}
