/*
 * Runs a pair-matching board in two taps. Pressed stores the first open member as the selection
 * and hands the second to PressedCo, which waits, undoes the highlights and then either marks the
 * pair connected or leaves it open. Both share canClick: Pressed clears it before the comparison
 * and PressedCo sets it again, except when the last pair finishes the board. SelectPart starts the
 * scaling routines and fires the matching event lists.
 */
#include "puzzles/boards/kv_pair_connect.h"

#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/input/input_manager.h"
#include "level/minigame/minigame_helpers.h"

void KvPairConnect::OnDisable() {
  MiniGameInputController::OnDisable();
  // Sets the scale directly instead of through ScaleCo, so the restoration needs no further
  // frames.
  if (scaleOnSelect && selectedObject) selectedObject->transform().SetLocalScale(OriginalScale(selectedObject.get()));
}

void KvPairConnect::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvPairConnect::InputState(bool state) {
  InputManager* input = InputManager::instance.get();
  if (!input) return;
  // isBlockerActive() is true while input is free, the reverse of how it reads; the two tests
  // below act only on a real change.
  const bool free = input->isBlockerActive();
  if (state && !free) UnlockInput();
  if (!state && free) LockInput();
}

int KvPairConnect::PairId(const engine::SceneObject* t) const {
  if (!t) return -1;
  for (size_t i = 0; i < pair.size(); ++i)
    if (pair[i].first.get() == t || pair[i].second.get() == t) return int(i);
  return -1;
}

bool KvPairConnect::AllConnected() const {
  for (const Pair& p : pair)
    if (!p.isConnected) return false;
  return true;
}

engine::Vector3 KvPairConnect::OriginalScale(const engine::SceneObject* t) const {
  for (const auto& [object, scale] : originalScales_)
    if (object.get() == t) return scale;
  // An object never selected has no entry and reports its current scale; null gives one on each
  // axis.
  return t ? t->transform().localScale() : engine::Vector3(1, 1, 1);
}

// ---- selection ----

void KvPairConnect::SelectPart(int id, engine::SceneObject* t, bool select) {
  if (!t) return;
  if (scaleOnSelect) {
    if (select) {
      // Each object keeps the scale it had before it was first selected, so a deselection
      // never takes on another object's size.
      bool known = false;
      for (const auto& entry : originalScales_) known = known || entry.first.get() == t;
      if (!known) originalScales_.emplace_back(t, t->transform().localScale());
      selectedOriginalScale = OriginalScale(t);
      StartRoutine(ScaleCo(t, t->transform().localScale(), scaleTo));
    } else {
      StartRoutine(ScaleCo(t, scaleTo, OriginalScale(t)));
    }
  }
  // The scaling above also works for an object outside the pairs; only the events need a valid
  // pair.
  if (id < 0 || id >= int(pair.size())) return;
  Pair& p = pair[size_t(id)];
  if (p.first.get() == t) {
    select ? p.onSelectFirst.InvokeEvents() : p.onDeselectFirst.InvokeEvents();
  } else {
    select ? p.onSelectSecond.InvokeEvents() : p.onDeselectSecond.InvokeEvents();
  }
}

engine::Routine KvPairConnect::ScaleCo(engine::Ref<engine::SceneObject> t, engine::Vector3 start, engine::Vector3 end) {
  float elapsed = 0;
  // Time is added before the scale is set, so the last pass covers the whole duration: with
  // timeToScale 0.25 and frames of 0.1 the passes run at 0.1, 0.2 and 0.3. With timeToScale 0 no
  // pass runs and the scale stays as it is.
  while (elapsed < timeToScale) {
    elapsed += engine::Time::deltaTime();
    if (t) t->transform().SetLocalScale(engine::Vector3::Lerp(start, end, MinigameHelpers::Fraction(elapsed, timeToScale)));
    co_await engine::WaitForFrame();
  }
}

// ---- play ----

void KvPairConnect::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* hit = hitObject.gameObject.get();
  if (!canPlay || !canClick || !hitObject.collider || !hit) return;
  // Closed before the routine starts, so another tap cannot begin a second comparison; the paths
  // below that start none open it again.
  canClick = false;
  const int p = PairId(hit);
  const bool open = p != -1 && !pair[size_t(p)].isConnected;
  if (!selectedObject) {
    if (open) {
      onClick.InvokeEvents();
      selectedObject = hit;
      selectedPairId = p;
      SelectPart(p, hit, true);
    }
    canClick = true;
    return;
  }
  if (!open) {
    canClick = true;
    return;
  }
  onClick.InvokeEvents();
  StartRoutine(PressedCo(p, hit));
}

engine::Routine KvPairConnect::PressedCo(int tempPairId, engine::Ref<engine::SceneObject> hit) {
  // False when the selected object itself is tapped again: it is then only deselected, although
  // the pair ids match.
  const bool other = hit.get() != selectedObject.get();
  if (showWrongOnClick && other) SelectPart(tempPairId, hit.get(), true);
  if (pairCompareWait > 0) co_await engine::WaitForSeconds(pairCompareWait);
  if (showWrongOnClick && other) SelectPart(tempPairId, hit.get(), false);
  SelectPart(selectedPairId, selectedObject.get(), false);
  if (tempPairId == selectedPairId && other) {
    Pair& p = pair[size_t(tempPairId)];
    p.onConnect.InvokeEvents();
    // Must precede AllConnected, which would otherwise still find this pair open.
    p.isConnected = true;
    // Returning here skips both the late input release and the reset below, so canClick stays
    // false on a solved board.
    if (AllConnected()) {
      FinishSolved(&onFinish);
      co_return;
    }
    if (enableInputOnConnect) StartRoutine("LateInputEnable");
  }
  selectedObject = nullptr;
  selectedPairId = -1;
  canClick = true;
}

engine::Routine KvPairConnect::LateInputEnable() {
  co_await engine::WaitForSeconds(enableInputDelay);
  UnlockInput();
}

ENGINE_REGISTER_TYPE(KvPairConnect::Pair) {
  t.Field("first", &KvPairConnect::Pair::first);
  t.Field("second", &KvPairConnect::Pair::second);
  t.Field("onSelectFirst", &KvPairConnect::Pair::onSelectFirst);
  t.Field("onDeselectFirst", &KvPairConnect::Pair::onDeselectFirst);
  t.Field("onSelectSecond", &KvPairConnect::Pair::onSelectSecond);
  t.Field("onDeselectSecond", &KvPairConnect::Pair::onDeselectSecond);
  t.Field("onConnect", &KvPairConnect::Pair::onConnect);
  t.Field("isConnected", &KvPairConnect::Pair::isConnected);
}

// These names are the keys a board's JSON uses, so renaming one breaks authored boards.
ENGINE_REGISTER_TYPE(KvPairConnect) {
  t.Field("enableInputOnConnect", &KvPairConnect::enableInputOnConnect);
  t.Field("enableInputDelay", &KvPairConnect::enableInputDelay);
  t.Field("canPlay", &KvPairConnect::canPlay);
  t.Field("scaleOnSelect", &KvPairConnect::scaleOnSelect);
  t.Field("timeToScale", &KvPairConnect::timeToScale);
  t.Field("scaleTo", &KvPairConnect::scaleTo);
  t.Field("showWrongOnClick", &KvPairConnect::showWrongOnClick);
  t.Field("pairCompareWait", &KvPairConnect::pairCompareWait);
  t.Field("pair", &KvPairConnect::pair);
  t.Field("onClick", &KvPairConnect::onClick);
  t.Field("onFinish", &KvPairConnect::onFinish);
  t.Property("CanPlay", &KvPairConnect::CanPlay, &KvPairConnect::SetCanPlay);
  t.Method("InputState", &KvPairConnect::InputState);
  t.Method("LateInputEnable", &KvPairConnect::LateInputEnable);
}
