/*
 * Fades sprite alphas from a start to a target with one routine at a time. Each request first
 * passes through a preparation step that stops what is running and, when children are included,
 * records them with their start alphas. An active object then runs a routine that steps once per
 * frame, while an inactive one may jump to the target. Both routines write through the same
 * blending method, so the object's own renderer and its children move together.
 */
#include "presentation/kv_sprite_fader.h"

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

void KvSpriteFader::Awake() { renderer = GetComponent<engine::SpriteRenderer>(); }

// The state tells which target the interrupted fade was heading for; in Idle there is nothing to
// land.
void KvSpriteFader::OnDisable() {
  if (!fadeWhenInactive) return;
  if (currentState == State::FadeOut)
    FadeInstant(false);
  else if (currentState == State::FadeIn)
    FadeInstant(true);
}

bool KvSpriteFader::Prepare(Start start) {
  if (!renderer) renderer = GetComponent<engine::SpriteRenderer>();
  // Having child objects is enough to pass when children are faded, even if none of them carries a
  // renderer. A failure returns before the running routine is stopped.
  if (!renderer && (transform().childCount() == 0 || !fadeChildren)) {
    engine::Debug::LogError("KV: KvSpriteFader doesn't have SpriteRenderer attached! - " + gameObject().name());
    return false;
  }
  // Covers both kinds of fade, so a `Fade` and a `FadeToSpecificValue` do not write the same
  // alphas in turn.
  StopAllRoutines();
  if (fadeChildren) {
    children.clear();
    srCh.clear();
    for (engine::SpriteRenderer* r : GetComponentsInChildren<engine::SpriteRenderer>(fadeInactiveChildren)) {
      srCh.emplace_back(r);
      // A child at 0.4 starts from 0.4 when fading from the current alpha, from 0 for a fade-in
      // and from 1 for a fade-out.
      const float alpha = start == Start::Current ? r->alpha() : (start == Start::In ? 0.0f : 1.0f);
      children.push_back(Child{engine::Ref<engine::SpriteRenderer>(r), alpha});
    }
  }
  renderer = GetComponent<engine::SpriteRenderer>();
  return true;
}

void KvSpriteFader::Begin(bool fadeIn, bool startFromCurrentAlpha) {
  if (!Prepare(startFromCurrentAlpha ? Start::Current : (fadeIn ? Start::In : Start::Out))) return;
  if (gameObject().activeInHierarchy())
    StartRoutine(Fade(fadeIn, startFromCurrentAlpha));
  else if (fadeWhenInactive)
    FadeInstant(fadeIn);
}

void KvSpriteFader::FadeIn(bool startFromCurrentAlpha) { Begin(true, startFromCurrentAlpha); }
void KvSpriteFader::FadeOut(bool startFromCurrentAlpha) { Begin(false, startFromCurrentAlpha); }

void KvSpriteFader::SetSpriteAlpha(float val) {
  if (!Prepare(Start::Current)) return;
  // An inactive object keeps its alpha here, whatever `fadeWhenInactive` says.
  if (gameObject().activeInHierarchy()) StartRoutine(FadeToSpecificValue(val));
}

void KvSpriteFader::FadeInstant(bool fadeIn) {
  // Idle has to be set before the object is deactivated below: `OnDisable` would otherwise still
  // see a fade in progress and call back into this method.
  currentState = State::Idle;
  const float alpha = fadeIn ? fadeInAlpha : fadeOutAlpha;
  if (engine::SpriteRenderer* own = renderer.get()) own->SetAlpha(alpha);
  for (const Child& c : children)
    if (engine::SpriteRenderer* r = c.spriteRenderer.get()) r->SetAlpha(alpha);
  if (!fadeIn && disableAfterFadeOut) gameObject().SetActive(false);
}

// Each renderer travels from its own start, so different alphas meet at the target when t is 1.
// From 0.4 to 0, t = 0.5 gives 0.2. Renderers destroyed since the list was built are skipped.
void KvSpriteFader::Apply(float ownStart, float target, float t) {
  if (engine::SpriteRenderer* own = renderer.get()) own->SetAlpha(ownStart + (target - ownStart) * t);
  for (const Child& c : children)
    if (engine::SpriteRenderer* r = c.spriteRenderer.get()) r->SetAlpha(c.startAlpha + (target - c.startAlpha) * t);
}

void KvSpriteFader::Finish(bool fadeIn) {
  if (!fadeIn && disableAfterFadeOut) gameObject().SetActive(false);
  currentState = State::Idle;
}

engine::Routine KvSpriteFader::Fade(bool fadeIn, bool startFromCurrentAlpha) {
  currentState = fadeIn ? State::FadeIn : State::FadeOut;
  float elapsed = 0;
  // Applies to the object's own renderer; children carry their starts in the list.
  const float start = startFromCurrentAlpha && renderer ? renderer->alpha() : (fadeIn ? 0.0f : 1.0f);
  while (true) {
    // Target and duration are read again on each step, so changing them during a fade takes effect
    // on the next frame.
    const float target = fadeIn ? fadeInAlpha : fadeOutAlpha;
    const float duration = fadeIn ? fadeInDuration : fadeOutDuration;
    // No length to divide by: the target at once.
    if (duration <= 0) {
      Apply(start, target, 1);
      Finish(fadeIn);
      co_return;
    }
    // Tested before time is added, so the target alpha has been shown for a frame before the fade
    // finishes. At 1/64 s per frame a 1 s fade reaches the target on step 64 and finishes on step
    // 66, as step 65 still finds exactly 1.
    if (elapsed > duration) {
      Finish(fadeIn);
      co_return;
    }
    elapsed += engine::Time::deltaTime();
    Apply(start, target, engine::mathf::Clamp01(elapsed / duration));
    co_await engine::WaitForEndOfFrame();
  }
}

engine::Routine KvSpriteFader::FadeToSpecificValue(float value) {
  float elapsed = 0;
  const float start = renderer ? renderer->alpha() : 0.0f;
  // Decided once, from the object's own renderer: 0.8 to 0.1 takes `fadeInDuration`, while 0.2 to
  // 0.8, or no change, takes `fadeOutDuration`. Without an own renderer the start counts as 0.
  const float duration = start > value ? fadeInDuration : fadeOutDuration;
  if (duration <= 0) {
    Apply(start, value, 1);
    co_return;
  }
  // Ends without `Finish`, which is why the state stays as it was and the object remains active.
  while (elapsed <= duration) {
    elapsed += engine::Time::deltaTime();
    Apply(start, value, engine::mathf::Clamp01(elapsed / duration));
    co_await engine::WaitForEndOfFrame();
  }
}

ENGINE_REGISTER_ENUM(KvSpriteFader::State, {"FadeIn", KvSpriteFader::State::FadeIn},
                     {"FadeOut", KvSpriteFader::State::FadeOut}, {"Idle", KvSpriteFader::State::Idle})

ENGINE_REGISTER_TYPE(KvSpriteFader::Child) {
  t.Field("spriteRenderer", &KvSpriteFader::Child::spriteRenderer);
  t.Field("startAlpha", &KvSpriteFader::Child::startAlpha);
}

// These names are what lookups by string see; `srCh` is not registered.
ENGINE_REGISTER_TYPE(KvSpriteFader) {
  t.Field("fadeChildren", &KvSpriteFader::fadeChildren);
  t.Field("fadeInactiveChildren", &KvSpriteFader::fadeInactiveChildren);
  t.Field("disableAfterFadeOut", &KvSpriteFader::disableAfterFadeOut);
  t.Field("fadeWhenInactive", &KvSpriteFader::fadeWhenInactive);
  t.Field("fadeInDuration", &KvSpriteFader::fadeInDuration);
  t.Field("fadeInAlpha", &KvSpriteFader::fadeInAlpha);
  t.Field("fadeOutDuration", &KvSpriteFader::fadeOutDuration);
  t.Field("fadeOutAlpha", &KvSpriteFader::fadeOutAlpha);
  t.Field("currentState", &KvSpriteFader::currentState);
  t.Field("renderer", &KvSpriteFader::renderer);
  t.Field("children", &KvSpriteFader::children);
  t.Method("FadeIn", &KvSpriteFader::FadeIn);
  t.Method("FadeOut", &KvSpriteFader::FadeOut);
  t.Method("FadeInstant", &KvSpriteFader::FadeInstant);
  t.Method("SetSpriteAlpha", &KvSpriteFader::SetSpriteAlpha);
  t.Method("SetFadeInAlpha", &KvSpriteFader::SetFadeInAlpha);
  t.Method("SetFadeOutAlpha", &KvSpriteFader::SetFadeOutAlpha);
}
