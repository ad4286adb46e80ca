/*
 * Lets the player drag a handle along a row of slots and builds a text code from the slots it is
 * dropped on. Pressed sets holding, which lets Holding move the handle and Released drop it; the
 * drop then runs FindNearTransform, SymbolSubmit and, on the last round, CheckWin in one call
 * chain. currentCode and roundCounter carry the attempt from one drop to the next and are reset
 * separately, the text in CheckWin and the counter in SymbolSubmit. Start has to run first,
 * because it sets the end slots, the handle's home position and broken_.
 */
#include "puzzles/code/kv_slider_code.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/minigame/minigame_helpers.h"

// A filled positions list overrides startPos and endPos; an empty one leaves them as they were
// set. The handle's home is read here, before a drag can move it, and in local space because the
// glide back works in local space.
void KvSliderCode::Start() {
  cam = engine::Camera::main();
  if (!positions.empty()) {
    startPos = positions.front().location;
    endPos = positions.back().location;
  }
  if (handle) handleStartPos = handle->transform().localPosition();
  if (submitEvents.empty())
    engine::Debug::LogError("KV: " + gameObject().name() + " has no submissions (submitEvents is empty): it takes no input");
  if (!startPos || !endPos)
    engine::Debug::LogError("KV: " + gameObject().name() + " has no slots (positions): it takes no input");
  // Only Pressed tests this flag. Since holding is set nowhere else here, Holding and
  // FindNearTransform can use the handle and both end slots without checking them again.
  broken_ = submitEvents.empty() || !startPos || !endPos || !handle;
}

// A skip changes nothing here.
void KvSliderCode::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvSliderCode::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (broken_ || !canClick || !canPlay || !hitObject || hitObject.gameObject.get() != handle.get()) return;
  handleGrab.InvokeEvents();
  holding = true;
}

void KvSliderCode::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  const engine::Camera* view = cam ? cam.get() : engine::Camera::main();
  if (!holding || !view) return;
  mousePos = view->ScreenToWorldPoint(position);
  const engine::Vector3 start = startPos->transform().position(), end = endPos->transform().position();
  engine::Transform& h = handle->transform();
  // Between the ends only x follows the pointer, so the handle keeps its own y and z. Beyond an
  // end it takes that slot's whole position. The comparison is in world space and needs the first
  // slot to lie left of the last.
  if (mousePos.x > start.x && mousePos.x < end.x) {
    engine::Vector3 at = h.position();
    at.x = mousePos.x;
    h.SetPosition(at);
  } else if (mousePos.x < start.x) {
    h.SetPosition(start);
  } else if (mousePos.x > end.x) {
    h.SetPosition(end);
  }
}

void KvSliderCode::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  if (!holding) return;
  handleDrop.InvokeEvents();
  holding = false;
  FindNearTransform();
}

void KvSliderCode::FindNearTransform() {
  const engine::Vector3 at = handle->transform().position();
  // The search starts from the full span with slot 0 as the answer, so a slot must be closer than
  // that to win. With slots at -3, -1, 1, 3 the span is 6; a drop at 0 measures 3, 1, 1, 3, and
  // the strict comparison keeps slot 1 over slot 2.
  float best = engine::Vector3::Distance(startPos->transform().position(), endPos->transform().position());
  int bestSlot = 0;
  for (int i = 0; i < int(positions.size()); ++i) {
    const engine::SceneObject* slot = positions[size_t(i)].location.get();
    if (!slot) continue;
    const float d = engine::Vector3::Distance(slot->transform().position(), at);
    if (d < best) best = d, bestSlot = i;
  }
  // The snap has to come before the submission: a wrong last symbol starts the glide, which takes
  // the handle's current position as its starting point.
  if (const engine::SceneObject* slot = positions[size_t(bestSlot)].location.get())
    handle->transform().SetPosition(slot->transform().position());
  if (bestSlot != 0) SymbolSubmit(bestSlot);
}

// With three submitEvents the counter runs 0, 1, 2, and the third call raises it to 3, which
// triggers the verdict and starts a new round at 0. The symbol is appended first, so the text is
// already up to date when the event list is invoked.
void KvSliderCode::SymbolSubmit(int posIndex) {
  currentCode += positions[size_t(posIndex)].symbol;
  if (roundCounter >= 0 && roundCounter < int(submitEvents.size())) submitEvents[size_t(roundCounter)].InvokeEvents();
  ++roundCounter;
  if (roundCounter >= int(submitEvents.size())) {
    CheckWin();
    roundCounter = 0;
  }
}

void KvSliderCode::CheckWin() {
  // The joined text is compared, not the single symbols, so "B", "CD", "A" matches "BCDA".
  // canClick goes down before the claim, so a refused claim leaves the slider closed without
  // firing complete.
  if (currentCode == correctCode) {
    canClick = false;
    if (!ClaimFinish()) return;
    complete.InvokeEvents();
    StartRoutine(InputPause(completeEventDuration));
    SetEndFinishOwnMarker();
    return;
  }
  StartRoutine(HandleToStart());
  restart.InvokeEvents();
  StartRoutine(InputPause(restartEventDuration));
  currentCode.clear();
}

// gliding_ stays up across the wait so that ClearBusyLatches can tell an interrupted glide from a
// resting handle. With a duration of 0 the handle stays on the slot it snapped to.
engine::Routine KvSliderCode::HandleToStart() {
  if (restartEventDuration > 0 && handle) {
    gliding_ = true;
    engine::Routine glide =
        MinigameHelpers::Glide(handle, handle->transform().localPosition(), handleStartPos, restartEventDuration);
    co_await glide;
    gliding_ = false;
  }
}

void KvSliderCode::PlayAnimation() {
  if (animationDropEvents.empty()) return;
  // The counter is also a registered field, so it is brought back into range before it is used as
  // an index.
  if (animationCounter < 0 || animationCounter >= int(animationDropEvents.size())) animationCounter = 0;
  const AnimationsSlots& entry = animationDropEvents[size_t(animationCounter)];
  entry.animation.InvokeEvents();
  StartRoutine(InputPause(entry.animationLength));
  animationCounter = animationCounter + 1 >= int(animationDropEvents.size()) ? 0 : animationCounter + 1;
}

void KvSliderCode::ClearBusyLatches() {
  holding = false;
  if (gliding_ && handle) handle->transform().SetLocalPosition(handleStartPos);
  gliding_ = false;
}

ENGINE_REGISTER_TYPE(KvSliderCode::Slots) {
  t.Field("location", &KvSliderCode::Slots::location);
  t.Field("symbol", &KvSliderCode::Slots::symbol);
}

ENGINE_REGISTER_TYPE(KvSliderCode::AnimationsSlots) {
  t.Field("animation", &KvSliderCode::AnimationsSlots::animation);
  t.Field("animationLength", &KvSliderCode::AnimationsSlots::animationLength);
}

// The strings are the keys under which boards set these fields, and PlayAnimation is called by its
// string too, so renaming one breaks the data that uses it.
ENGINE_REGISTER_TYPE(KvSliderCode) {
  t.Field("handle", &KvSliderCode::handle);
  t.Field("correctCode", &KvSliderCode::correctCode);
  t.Field("canPlay", &KvSliderCode::canPlay);
  t.Field("positions", &KvSliderCode::positions);
  t.Field("submitEvents", &KvSliderCode::submitEvents);
  t.Field("complete", &KvSliderCode::complete);
  t.Field("restart", &KvSliderCode::restart);
  t.Field("handleGrab", &KvSliderCode::handleGrab);
  t.Field("handleDrop", &KvSliderCode::handleDrop);
  t.Field("completeEventDuration", &KvSliderCode::completeEventDuration);
  t.Field("restartEventDuration", &KvSliderCode::restartEventDuration);
  t.Field("animationDropEvents", &KvSliderCode::animationDropEvents);
  t.Field("startPos", &KvSliderCode::startPos);
  t.Field("endPos", &KvSliderCode::endPos);
  t.Field("holding", &KvSliderCode::holding);
  t.Field("cam", &KvSliderCode::cam);
  t.Field("mousePos", &KvSliderCode::mousePos);
  t.Field("currentCode", &KvSliderCode::currentCode);
  t.Field("roundCounter", &KvSliderCode::roundCounter);
  t.Field("canClick", &KvSliderCode::canClick);
  t.Field("handleStartPos", &KvSliderCode::handleStartPos);
  t.Field("animationCounter", &KvSliderCode::animationCounter);
  t.Method("PlayAnimation", &KvSliderCode::PlayAnimation);
}
