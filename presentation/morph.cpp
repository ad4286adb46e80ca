/*
 * Runs the two kinds of change as routines that start when the component is enabled and stop when
 * it is disabled. In images mode ImagesCycle swaps the sprite at once and again after each wait;
 * in objects mode MorphEffect hides the second look, WaitMorph holds back the first change, and
 * Fade then repeats. The objects fades share `current`, so the point at which Fade changes it
 * matters. Fades advance by game time, while the image waits and the first objects wait count real
 * time.
 */
#include "presentation/morph.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/physics/collider_2d.h"
#include "engine/platform/culture.h"

void Morph::OnEnable() { Init(); }

void Morph::Init() {
  current = &gameObject();
  mainObject = &gameObject();
  if (morphType == MorphType::objects && !morphingObject) {
    engine::Debug::Log("KV;Please assign valid morphing object");
    return;
  }
  if (morphType == MorphType::objects)
    MorphEffect();
  else
    MorphEffectImages();
}

void Morph::OnDisable() {
  // The fades must stop first, or the next frame would write over the colours reset here.
  StopAllRoutines();
  for (engine::SpriteRenderer* r : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
    r->color = engine::Color::white();
  // Runs after the loop above, so a second look placed under this object ends up transparent and
  // not white.
  if (engine::SceneObject* second = morphingObject.get())
    for (engine::SpriteRenderer* r : second->GetComponentsInChildren<engine::SpriteRenderer>(true))
      r->color = engine::Color::white().WithAlpha(0);
}

void Morph::OnPointerDown(const engine::PointerEventData& /*e*/) { StartRoutine(onClickEvent.InvokeDelayed(nullptr)); }

void Morph::SetColliderEnabled(engine::SceneObject* object, bool on) {
  if (!object) return;
  if (engine::Collider2D* collider = object->GetComponent<engine::Collider2D>()) collider->SetEnabled(on);
}

// Holds only until a change sets this object's collider again.
void Morph::SetInteractable(bool interactable) { SetColliderEnabled(&gameObject(), interactable); }

void Morph::Destroy() {
  if (morphType != MorphType::objects) return;
  if (morphingObject) engine::Destroy(morphingObject.get());
  engine::Destroy(&gameObject());
}

void Morph::DestroyMorph() {
  if (morphType != MorphType::objects) return;
  if (morphingObject) engine::Destroy(morphingObject.get());
}

engine::Color Morph::Step(engine::Color from, engine::Color to, float t, float duration) {
  // A change of no length lands on its target at once.
  const float fraction = duration > 0 ? std::min(1.0f, t / duration) : 1.0f;
  return engine::Color::Lerp(from, to, fraction);
}

// ---- images ----

void Morph::MorphEffectImages() {
  engine::Debug::Log("Start morphing" + gameObject().name());
  if (!GetComponent<engine::SpriteRenderer>()) {
    engine::Debug::LogWarning("Morph on " + gameObject().name() + " has no sprite renderer to change");
    return;
  }
  StartRoutine(ImagesCycle());
}

engine::Routine Morph::ImagesCycle() {
  for (;;) {
    engine::Ref<engine::SpriteRenderer> renderer = GetComponent<engine::SpriteRenderer>();
    if (!renderer) co_return;
    // Both fades act on the same renderer, the outward one first in each frame, so the alpha dips
    // and returns. From alpha 1, a fraction of 0.25 gives 0.75 and then 0.8125; a fraction of 1
    // gives 0 and then 1, so the sprite ends opaque. Started the other way round, they would end
    // at 0.
    StartRoutine(FadeOutImages(renderer, morphFadeDuration));
    StartRoutine(FadeInImages(renderer, morphFadeDuration));
    // Any sprite other than image leads back to image and turns the collider on.
    const bool toSecond = renderer->sprite == image;
    renderer->sprite = toSecond ? morphImage : image;
    SetColliderEnabled(&gameObject(), !toSecond);
    co_await engine::WaitForSecondsRealtime(morphDuration);
  }
}

engine::Routine Morph::FadeOutImages(engine::Ref<engine::SpriteRenderer> renderer, float duration) {
  co_await FadeImageAlpha(renderer, 0, duration);
}

engine::Routine Morph::FadeInImages(engine::Ref<engine::SpriteRenderer> renderer, float duration) {
  co_await FadeImageAlpha(renderer, 1, duration);
}

engine::Routine Morph::FadeImageAlpha(engine::Ref<engine::SpriteRenderer> renderer, float alpha, float duration) {
  if (!renderer) co_return;
  const engine::Color target = renderer->color.WithAlpha(alpha);
  float t = 0;
  // The first step comes before any wait, so the fade begins in the frame that starts it. Each
  // step sets out from the colour just shown, not from a fixed start, so the fractions compound.
  do {
    t += engine::Time::deltaTime();
    renderer->color = Step(renderer->color, target, t, duration);
    if (t >= duration) co_return;
    co_await engine::WaitForFrame();
  } while (renderer);
}

// ---- objects ----

void Morph::MorphEffect() {
  engine::SceneObject* second = morphingObject.get();
  if (!second) return;
  if (auto* r = second->GetComponentInChildren<engine::SpriteRenderer>(true)) r->color = engine::Color::white().WithAlpha(0);
  SetColliderEnabled(second, false);
  StartRoutine(WaitMorph());
}

engine::Routine Morph::WaitMorph() {
  float delay = morphDuration;
  if (startAtRandom) {
    delay = engine::Random::Range(1.0f, 5.0f);
    engine::Debug::Log("Random start: " + engine::Culture::FloatText(delay));
    startAtRandom = false;
  }
  co_await engine::WaitForSecondsRealtime(delay);
  StartRoutine(Fade());
}

engine::Routine Morph::Fade() {
  for (;;) {
    // The two halves run side by side, so a change lasts half of morphFadeDuration: 0.25 s for
    // 0.5.
    const float half = morphFadeDuration * 0.5f;
    engine::Ref<engine::SceneObject> leaving = current;
    engine::Ref<engine::SceneObject> arriving = current == mainObject ? morphingObject : mainObject;
    // Runs up to its first wait inside this call, so FadeColorOut still finds the leaving look in
    // current when it turns the collider off.
    StartRoutine(FadeColorOutObj(leaving, half));
    StartRoutine(FadeColorInObj(arriving, half));
    // Must come after the fade-out has started and before the fade-in ends, which turns on the
    // collider of current.
    current = arriving;
    // The wait is at least as long as a fade, so changes do not overlap: morphDuration 0.1 with
    // half 0.25 waits 0.25 s.
    co_await engine::WaitForSeconds(std::max(morphDuration, half));
    if (!morphingObject || !morphingObject->activeInHierarchy()) co_return;
  }
}

engine::Routine Morph::FadeColorOutObj(engine::Ref<engine::SceneObject> look, float duration) {
  if (!look) co_return;
  co_await FadeColorOut(look->GetComponentInChildren<engine::SpriteRenderer>(true), duration);
}

engine::Routine Morph::FadeColorInObj(engine::Ref<engine::SceneObject> look, float duration) {
  if (!look) co_return;
  co_await FadeColorIn(look->GetComponentInChildren<engine::SpriteRenderer>(true), duration);
}

std::vector<engine::Ref<engine::SpriteRenderer>> Morph::ChildRenderers(const engine::SpriteRenderer& renderer) {
  std::vector<engine::Ref<engine::SpriteRenderer>> out;
  for (engine::SceneObject* child : renderer.transform().children())
    if (auto* r = child->GetComponentInChildren<engine::SpriteRenderer>(true)) out.emplace_back(r);
  return out;
}

engine::Routine Morph::FadeColorOut(engine::Ref<engine::SpriteRenderer> renderer, float duration) {
  SetColliderEnabled(current.get(), false);  // the look that is leaving
  if (!renderer) co_return;
  co_await FadeLook(renderer, renderer->color.WithAlpha(1), renderer->color.WithAlpha(0), 1, duration);
}

engine::Routine Morph::FadeColorIn(engine::Ref<engine::SpriteRenderer> renderer, float duration) {
  if (renderer) {
    renderer->color = engine::Color::white().WithAlpha(0);
    co_await FadeLook(renderer, engine::Color::white().WithAlpha(0), engine::Color::white(), 0, duration);
  }
  SetColliderEnabled(current.get(), true);  // the look that has arrived
}

engine::Routine Morph::FadeLook(engine::Ref<engine::SpriteRenderer> renderer, engine::Color start, engine::Color target,
                                float childStartAlpha, float duration) {
  // Collected once: children added during the fade are left out, and one destroyed during it is
  // skipped.
  const std::vector<engine::Ref<engine::SpriteRenderer>> children = ChildRenderers(*renderer);
  float t = 0;
  while (renderer) {
    t += engine::Time::deltaTime();
    renderer->color = Step(start, target, t, duration);
    // Resetting the child's alpha in each frame keeps it level with the look's, while its red,
    // green and blue move on from their last values towards the target's.
    for (const auto& child : children)
      if (child) child->color = Step(child->color.WithAlpha(childStartAlpha), target, t, duration);
    if (t >= duration) break;
    co_await engine::WaitForFrame();
  }
}

ENGINE_REGISTER_ENUM(Morph::MorphType, {"images", Morph::MorphType::images}, {"objects", Morph::MorphType::objects})

ENGINE_REGISTER_TYPE(Morph) {
  t.Field("morphType", &Morph::morphType);
  t.Field("image", &Morph::image);
  t.Field("morphImage", &Morph::morphImage);
  t.Field("mainObject", &Morph::mainObject);
  t.Field("morphingObject", &Morph::morphingObject);
  t.Field("startAtRandom", &Morph::startAtRandom);
  t.Field("onClickEvent", &Morph::onClickEvent);
  t.Field("morphDuration", &Morph::morphDuration);
  t.Field("morphFadeDuration", &Morph::morphFadeDuration);
  t.Field("started", &Morph::started);
  t.Field("current", &Morph::current);
  // SendMessage finds a method by the string given here, so changing a string breaks such callers.
  t.Method("Init", &Morph::Init);
  t.Method("MorphEffectImages", &Morph::MorphEffectImages);
  t.Method("MorphEffect", &Morph::MorphEffect);
  t.Method("SetInteractable", &Morph::SetInteractable);
  t.Method("Destroy", &Morph::Destroy);
  t.Method("DestroyMorph", &Morph::DestroyMorph);
  t.Method("WaitMorph", &Morph::WaitMorph);
  t.Method("Fade", &Morph::Fade);
}
