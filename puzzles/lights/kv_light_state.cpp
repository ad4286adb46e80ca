/*
 * Passes a light down a chain of mirrors in a routine. Pressed closes canClick and locks input,
 * then hands both to NextLightState or undoes them on a miss. The routine darkens the chain from
 * the tapped mirror on, steps that mirror, relights forward while the mirrors are correct, and
 * releases the lock. Segments before the tapped one keep their isActive from earlier runs, which
 * decides whether light reaches it.
 */
#include "puzzles/lights/kv_light_state.h"

#include "engine/core/registration.h"
#include "puzzles/lights/light_helpers.h"

void KvLightState::Light::ActivateLight(bool activate) {
  if (isActive == activate) return;
  isActive = activate;
  const State* s = Current();
  LightHelpers::Fade(s ? s->light.get() : nullptr, activate, true);
}

void KvLightState::Light::ActivateMirror(bool fadeIn) const {
  const State* s = Current();
  LightHelpers::Fade(s ? s->mirror.get() : nullptr, fadeIn, true);
}

const KvLightState::State* KvLightState::Light::Current() const {
  if (currentState < 0 || currentState >= int(state.size())) return nullptr;
  return &state[size_t(currentState)];
}

void KvLightState::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !canClick) return;
  canClick = false;
  LockInput();
  if (hitObject) {
    for (size_t id = 0; id < light.size(); ++id) {
      if (light[id].lightButton != hitObject.collider) continue;
      onMirrorClick.InvokeEvents();
      StartRoutine(NextLightState(int(id)));
      // Lock and latch stay held here; the routine releases them when it ends.
      return;
    }
  }
  UnlockInput();
  canClick = true;
}

// A skip changes nothing here.
void KvLightState::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvLightState::LightFirst() {
  if (!light.empty()) light[0].ActivateLight(true);
}

engine::Routine KvLightState::NextLightState(int id) {
  if (id < 0 || id >= int(light.size())) co_return;
  // Darkening must precede the step below, because ActivateLight fades the segment of the current
  // state; afterwards the old segment would stay visible.
  for (size_t k = size_t(id); k < light.size(); ++k) light[k].ActivateLight(false);
  Light& tapped = light[size_t(id)];
  tapped.ActivateMirror(false);
  tapped.currentState = tapped.currentState + 1 >= int(tapped.state.size()) ? 0 : tapped.currentState + 1;
  tapped.ActivateMirror(true);
  // The first mirror has no predecessor and lights on any tap; testing id == 0 first also keeps
  // the index from going below 0.
  if (id == 0 || (light[size_t(id) - 1].isActive && light[size_t(id) - 1].IsCorrect())) tapped.ActivateLight(true);
  for (size_t k = size_t(id) + 1; k < light.size(); ++k) {
    const Light& before = light[k - 1];
    const State* s = before.Current();
    const float wait = s && s->light ? s->light->fadeInDuration : 0;
    // The wait comes before the test, so a run that stops at this mirror still lasts one fade-in.
    // References into light are held across it, so the list must not be resized during a run.
    if (wait > 0) co_await engine::WaitForSeconds(wait);
    if (!before.isActive || !before.IsCorrect()) break;
    light[k].ActivateLight(true);
  }
  const Light& last = light.back();
  UnlockInput();
  // Checking the last mirror is enough, since the run lights a segment only behind a lit and
  // correct one.
  if (last.isActive && last.IsCorrect()) {
    FinishSolved(&onFinish);
  } else {
    canClick = true;
  }
}

ENGINE_REGISTER_TYPE(KvLightState::State) {
  t.Field("mirror", &KvLightState::State::mirror);
  t.Field("light", &KvLightState::State::light);
}

ENGINE_REGISTER_TYPE(KvLightState::Light) {
  t.Field("lightButton", &KvLightState::Light::lightButton);
  t.Field("correctState", &KvLightState::Light::correctState);
  t.Field("currentState", &KvLightState::Light::currentState);
  t.Field("isActive", &KvLightState::Light::isActive);
  t.Field("state", &KvLightState::Light::state);
}

ENGINE_REGISTER_TYPE(KvLightState) {
  t.Field("canPlay", &KvLightState::canPlay);
  t.Field("light", &KvLightState::light);
  t.Field("onFinish", &KvLightState::onFinish);
  t.Field("onMirrorClick", &KvLightState::onMirrorClick);
  t.Field("canClick", &KvLightState::canClick);
  // Clearing the flag blocks new taps but does not stop a run in progress.
  t.Property("CanPlay", &KvLightState::CanPlay, &KvLightState::SetCanPlay);
  t.Method("LightFirst", &KvLightState::LightFirst);
}
