/*
 * Cycles tapped items through their state objects and finishes the board once each item shows its
 * correct state. A press closes the canClick latch, Change advances the index and swaps the
 * objects directly or through the Fade routine, and both ways end in Check, which reopens the
 * latch or leads to the win. The latch stays closed after a win. A fade in progress is also
 * recorded in fade_, so that ClearBusyLatches can land it.
 */
#include "puzzles/rotation/kv_tap_multi_state.h"

#include <utility>

#include "engine/core/registration.h"
#include "presentation/kv_sprite_fader.h"

void KvTapMultiState::Start() {
  // The first active state object decides the index, whatever was authored; the break keeps later
  // active ones from overriding it.
  for (State& item : obj)
    for (size_t k = 0; k < item.state.size(); ++k)
      if (const engine::SceneObject* o = item.state[k].get(); o && o->activeSelf()) {
        item.currentState = int(k);
        break;
      }
  canClick = true;
}

void KvTapMultiState::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !canClick || !hitObject) return;
  // The latch closes before the click events and the change run, and reopens below only when no
  // item owns the collider that was hit.
  canClick = false;
  for (size_t id = 0; id < obj.size(); ++id)
    if (obj[id].button.get() == hitObject.collider.get()) {
      onClick.InvokeEvents();
      Change(int(id));
      return;
    }
  canClick = true;
}

// A skip changes nothing here.
void KvTapMultiState::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

std::vector<engine::Ref<engine::SceneObject>> KvTapMultiState::ObjectsOf(const State& item, int index) {
  std::vector<engine::Ref<engine::SceneObject>> objects;
  if (index < 0 || index >= int(item.state.size())) return objects;
  objects.push_back(item.state[size_t(index)]);
  // Differing counts would leave some states without a matching entry, so the additional objects
  // are then ignored altogether.
  if (item.additionalState.size() == item.state.size())
    for (const engine::Ref<engine::SceneObject>& o : item.additionalState[size_t(index)].objOfState) objects.push_back(o);
  return objects;
}

void KvTapMultiState::Change(int id) {
  if (id < 0 || id >= int(obj.size())) return;
  State& item = obj[size_t(id)];
  const int count = int(item.state.size());
  // The old state's objects are collected before the index moves on. With 3 states, index 2 wraps
  // to 0; an authored -1 also goes to 0, with nothing to hide.
  std::vector<engine::Ref<engine::SceneObject>> hide = ObjectsOf(item, item.currentState);
  // An authored index outside the states starts again from the first.
  item.currentState = item.currentState + 1 >= count || item.currentState < 0 ? 0 : item.currentState + 1;
  std::vector<engine::Ref<engine::SceneObject>> show = ObjectsOf(item, item.currentState);
  if (!fadeBetweenStates) {
    // Hiding comes before showing, so an object listed in both states ends up active.
    for (const auto& o : hide)
      if (o) o->SetActive(false);
    for (const auto& o : show)
      if (o) o->SetActive(true);
    Check(id);
    return;
  }
  StartRoutine(Fade(std::move(hide), std::move(show), id));
}

engine::Routine KvTapMultiState::Fade(std::vector<engine::Ref<engine::SceneObject>> toInactive,
                                      std::vector<engine::Ref<engine::SceneObject>> toActivate, int id) {
  // Copies are kept here because the routine's own lists are out of reach for ClearBusyLatches.
  fade_ = {true, toInactive, toActivate};
  for (const auto& o : toActivate)
    if (o) o->SetActive(true);
  // Reuses the object's fader or adds one on first use, and makes it cover the children each time.
  auto faderOf = [](engine::SceneObject& o) {
    KvSpriteFader* fader = o.GetComponent<KvSpriteFader>();
    if (!fader) fader = o.AddComponent<KvSpriteFader>();
    fader->fadeChildren = true;
    return fader;
  };
  for (const auto& o : toInactive)
    if (o) {
      KvSpriteFader* fader = faderOf(*o);
      fader->fadeOutDuration = fadeDuration;
      // The routine never deactivates the old objects itself; it leaves that to the fader.
      fader->disableAfterFadeOut = true;
      fader->FadeOut(false);
    }
  for (const auto& o : toActivate)
    if (o) {
      KvSpriteFader* fader = faderOf(*o);
      fader->fadeInDuration = fadeDuration;
      fader->FadeIn(false);
    }
  // A duration of zero or less skips the wait, so the check follows without a pause.
  if (fadeDuration > 0) co_await engine::WaitForSeconds(fadeDuration);
  fade_ = {};
  Check(id);
}

// An item that is not at its correct state rules out a win, so the other items are compared only
// when this one is right.
void KvTapMultiState::Check(int id) {
  if (id >= 0 && id < int(obj.size()) && obj[size_t(id)].currentState == obj[size_t(id)].correctState)
    WinCheck();
  else
    canClick = true;
}

void KvTapMultiState::WinCheck() {
  for (const State& item : obj)
    if (item.currentState != item.correctState) {
      canClick = true;
      return;
    }
  FinishSolved(&onFinish);
}

// Change has already advanced the index when a fade starts, so only the visuals need to catch up
// here. The new objects were activated at the start of the fade and need just their full opacity.
void KvTapMultiState::ClearBusyLatches() {
  if (fade_.running) {
    for (const auto& o : fade_.hide)
      if (o) o->SetActive(false);
    for (const auto& o : fade_.show)
      if (o)
        if (KvSpriteFader* fader = o->GetComponent<KvSpriteFader>()) fader->FadeInstant(true);
    fade_ = {};
  }
  // A finished board keeps its latch closed, so closing and reopening it does not bring taps back.
  if (!finished()) canClick = true;
}

ENGINE_REGISTER_TYPE(KvTapMultiState::AdditionalObj) {
  t.Field("objOfState", &KvTapMultiState::AdditionalObj::objOfState);
}

ENGINE_REGISTER_TYPE(KvTapMultiState::State) {
  t.Field("button", &KvTapMultiState::State::button);
  t.Field("state", &KvTapMultiState::State::state);
  t.Field("additionalState", &KvTapMultiState::State::additionalState);
  t.Field("correctState", &KvTapMultiState::State::correctState);
  t.Field("currentState", &KvTapMultiState::State::currentState);
}

ENGINE_REGISTER_TYPE(KvTapMultiState) {
  t.Field("canPlay", &KvTapMultiState::canPlay);
  t.Field("fadeBetweenStates", &KvTapMultiState::fadeBetweenStates);
  t.Field("fadeDuration", &KvTapMultiState::fadeDuration);
  t.Field("obj", &KvTapMultiState::obj);
  t.Field("onClick", &KvTapMultiState::onClick);
  t.Field("onFinish", &KvTapMultiState::onFinish);
  t.Field("canClick", &KvTapMultiState::canClick);
  t.Property("CanPlay", &KvTapMultiState::CanPlay, &KvTapMultiState::SetCanPlay);
}
