/*
 * Steps mirrors through their target lists and starts delayed events from the outcome. A tap goes
 * through Pressed to RotateObject, which faces the mirror and then runs its placement check, the
 * dependency count and the finish test. Correctness is judged by comparing currentlyLookingAt with
 * correctLookAt, not by angles, so Face has to run before any check that should see the turn.
 */
#include "puzzles/lights/kv_light_reflection.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/registration.h"
#include "level/minigame/minigame_controller.h"
#include "puzzles/lights/light_helpers.h"

void KvLightReflection::Start() {
  // The count runs once per mirror, each time before that mirror faces its first target; its
  // events start every time (content events are idempotent).
  for (RotatableObject& r : objectsToRotate) {
    r.lookAtCount = 0;
    r.correctDepenencies = 0;
    // Mirrors not yet faced are judged here by the currentlyLookingAt they were loaded with.
    CheckDependencies();
    Face(r);
  }
}

void KvLightReflection::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!hitObject) return;
  RotatableObject* r = Find(hitObject.gameObject.get());
  if (!r) return;
  // Both events run before the turn, so a check wired to them sees the old target. The pointer r
  // leads into objectsToRotate, so listeners must not resize that list.
  onClick.InvokeEvents();
  onRotate.InvokeEvents();
  RotateObject(*r);
}

// A skip changes nothing here.
void KvLightReflection::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvLightReflection::FinishMinigame(bool includeEvents) {
  MinigameController* host = MinigameController::instance.get();
  if (finished() || !host || !host->IsMiniGameActive()) return;
  // Claiming here also makes a later solve by taps fail its own claim in CheckIFinished, so
  // nothing is reported twice.
  ClaimFinish();
  if (includeEvents)
    for (const EventToInvoke& e : finishEvents) StartEvent(e);
  // The host is told at once; finish events with a delay are still waiting then.
  host->Finish();
}

// Uses the dependency count stored by the last CheckDependencies pass and does not refresh it.
void KvLightReflection::CheckOtherObjectPosition(engine::SceneObject* mirror) {
  if (RotatableObject* r = Find(mirror)) CheckPosition(*r);
}

void KvLightReflection::CheckAllOtherObjectsPositions(engine::SceneObject* mirror) {
  for (RotatableObject& r : objectsToRotate)
    if (r.rotatableObject.get() != mirror) CheckPosition(r);
}

void KvLightReflection::SetRotation(engine::SceneObject& mirror, const engine::SceneObject& target) {
  const engine::Vector3 d = (target.transform().position() - mirror.transform().position()).normalized();
  // atan2 measures from the x axis while the up axis stands at 90 degrees, hence the subtraction.
  // From (2, 0) to (3, 1) the angle is 45, so z is -45, which reads back as 315.
  const float z = std::atan2(d.y, d.x) * engine::kRad2Deg - 90;
  mirror.transform().SetEulerAngles({0, 0, z});
}

// The list is taken by value because the routine may resume after the caller's record has gone or
// changed; a reference could dangle across the wait.
engine::Routine KvLightReflection::InvokeEvent(float delay, engine::EventList<> events) {
  if (delay > 0) co_await engine::WaitForSeconds(delay);
  events.Invoke();
}

KvLightReflection::RotatableObject* KvLightReflection::Find(const engine::SceneObject* mirror) {
  // Without this test, null would match a mirror whose rotatableObject is unset.
  if (!mirror) return nullptr;
  for (RotatableObject& r : objectsToRotate)
    if (r.rotatableObject.get() == mirror) return &r;
  return nullptr;
}

void KvLightReflection::RotateObject(RotatableObject& r) {
  const int n = int(r.lookAtPositions.size());
  // Three targets give 0, 1, 2, 0. A list with one target or none stays at 0, and Face then
  // ignores the empty one.
  r.lookAtCount = r.lookAtCount + 1 >= n ? 0 : r.lookAtCount + 1;
  Face(r);
  // This check precedes the recount and so works with the old dependency number. One tap can
  // therefore start two events for the same mirror, one from each step.
  CheckPosition(r);
  CheckDependencies();
  CheckIFinished();
}

void KvLightReflection::Face(RotatableObject& r) {
  if (r.lookAtCount < 0 || r.lookAtCount >= int(r.lookAtPositions.size())) return;
  r.currentlyLookingAt = r.lookAtPositions[size_t(r.lookAtCount)];
  engine::SceneObject* mirror = r.rotatableObject.get();
  engine::SceneObject* target = r.currentlyLookingAt.get();
  // The current target has moved on even if a missing object prevents the rotation.
  if (mirror && target) SetRotation(*mirror, *target);
}

bool KvLightReflection::CheckState(const engine::SceneObject* mirror) {
  const RotatableObject* r = Find(mirror);
  return r && r->currentlyLookingAt == r->correctLookAt;
}

void KvLightReflection::CheckDependencies() {
  for (RotatableObject& r : objectsToRotate) {
    r.correctDepenencies = 0;
    if (r.dependants.empty()) continue;
    for (const auto& d : r.dependants)
      if (CheckState(d.get())) ++r.correctDepenencies;
    // The mirror's own facing plays no part here: with its one dependant correct, 1 == 1 starts
    // the correct event even while it faces a wrong target itself.
    StartEvent(r.correctDepenencies == int(r.dependants.size()) ? r.onCorrectPlacement : r.onWronfPlacement);
  }
}

void KvLightReflection::CheckPosition(RotatableObject& r) {
  if (r.currentlyLookingAt == r.correctLookAt) {
    // StartEvent would skip an empty list anyway; returning here also keeps a correctly facing
    // mirror from starting its wrong event when its dependencies are not met.
    if (!LightHelpers::HasEvents(r.onCorrectPlacement.eventToTrigger)) return;
    // Without dependants this compares 0 with 0, so facing the correct target is enough.
    StartEvent(int(r.dependants.size()) == r.correctDepenencies ? r.onCorrectPlacement : r.onWronfPlacement);
  } else {
    StartEvent(r.onWronfPlacement);
  }
}

void KvLightReflection::CheckIFinished() {
  for (const RotatableObject& r : objectsToRotate)
    if (r.currentlyLookingAt != r.correctLookAt) return;
  // Taps go on after the solve and can reach this point again; the claim lets the finish through
  // once per play.
  if (!ClaimFinish()) return;
  for (const EventToInvoke& e : finishEvents) StartEvent(e);
  SetEndFinishOwnMarker();
}

void KvLightReflection::StartEvent(const EventToInvoke& e) {
  if (LightHelpers::HasEvents(e.eventToTrigger)) StartRoutine(InvokeEvent(e.delayTime, e.eventToTrigger));
}

ENGINE_REGISTER_TYPE(KvLightReflection::RotatableObject) {
  t.Field("rotatableObject", &KvLightReflection::RotatableObject::rotatableObject);
  t.Field("lookAtPositions", &KvLightReflection::RotatableObject::lookAtPositions);
  t.Field("correctLookAt", &KvLightReflection::RotatableObject::correctLookAt);
  t.Field("currentlyLookingAt", &KvLightReflection::RotatableObject::currentlyLookingAt);
  t.Field("correctDepenencies", &KvLightReflection::RotatableObject::correctDepenencies);
  t.Field("lookAtCount", &KvLightReflection::RotatableObject::lookAtCount);
  t.Field("onCorrectPlacement", &KvLightReflection::RotatableObject::onCorrectPlacement);
  // Boards use this key exactly as spelled, so changing the string would disconnect their authored
  // events.
  t.Field("onWronfPlacement", &KvLightReflection::RotatableObject::onWronfPlacement);
  t.Field("dependants", &KvLightReflection::RotatableObject::dependants);
}

ENGINE_REGISTER_TYPE(KvLightReflection) {
  t.Field("objectsToRotate", &KvLightReflection::objectsToRotate);
  t.Field("finishEvents", &KvLightReflection::finishEvents);
  t.Field("onClick", &KvLightReflection::onClick);
  t.Field("onRotate", &KvLightReflection::onRotate);
  // Event wiring finds these methods by name, so the strings must stay in step with the boards.
  t.Method("CheckOtherObjectPosition", &KvLightReflection::CheckOtherObjectPosition);
  t.Method("CheckAllOtherObjectsPositions", &KvLightReflection::CheckAllOtherObjectsPositions);
  t.Method("FinishMinigame", &KvLightReflection::FinishMinigame);
}
