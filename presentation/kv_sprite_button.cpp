/*
 * Turns pointer events into sprite, colour and overlay changes on a button. Waking finds the
 * renderer and, if asked, builds the overlay object; enabling resets the state and look. The
 * pointer handlers then keep two flags, one for a held press and one for hovering, and choose the
 * look from them. Sprite changes pass through one method and overlay changes through another, so
 * the options that suppress them are checked in one place each.
 */
#include "presentation/kv_sprite_button.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "level/zones/skip_adding_zoom_zone_material.h"

void KvSpriteButton::Awake() {
  // A renderer that was assigned beforehand wins; the object's own is looked up only when none is
  // set.
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (useAdditive) {
    engine::SceneObject* overlay = engine::Engine::get().scene().CreateObject(gameObject().name() + "_additive");
    engine::SpriteRenderer* r = overlay->AddComponent<engine::SpriteRenderer>();
    additiveRenderer = r;
    if (skipAddingZoomZoneMaterial) overlay->AddComponent<SkipAddingZoomZoneMaterial>();
    if (const engine::SpriteRenderer* button = spriteRenderer.get()) r->sortingLayerName = button->sortingLayerName;
    r->sharedMaterial = additiveMaterial;
    r->sprite = additiveSprite;
    // Layer and order are copied once, here. A later change to the button's sorting does not reach
    // the overlay.
    if (const engine::SpriteRenderer* button = spriteRenderer.get()) r->sortingOrder = button->sortingOrder + 1;
    r->SetEnabled(false);
    // Parented first, then given a zero local position and a scale of one, so the overlay sits on
    // the button and follows its scale.
    overlay->transform().SetParent(&transform(), false);
    overlay->transform().SetLocalPosition(engine::Vector3::zero());
    r->color = addittiveColor;
    overlay->transform().SetLocalScale(engine::Vector3::one());
  }
  if (!spriteRenderer) engine::Debug::LogError("KV: There is no sprite renderer component!");
}

// Clearing both flags means a button disabled in the middle of a press does not come back pressed.
// With `dontShow` the flags are kept along with the look.
void KvSpriteButton::OnEnable() {
  if (dontShow) return;
  click = false;
  overSp = false;
  ShowOverlay(false);
  SetNormal();
}

void KvSpriteButton::OnPointerDown(const engine::PointerEventData&) {
  click = true;
  ShowOverlay(false);
  SetSprite(pressedSprite.get(), pressedSpriteColor);
}

void KvSpriteButton::OnPointerUp(const engine::PointerEventData&) {
  // Leaving the button clears `click`, so a release after dragging off ends here.
  if (!click) return;
  if (overSp) {
    ShowOverlay(true);
    // Without a hover sprite the normal one returns, but tinted with the hover colour.
    SetSprite(overSprite ? overSprite.get() : normalSprite.get(), overSpriteColor);
  } else {
    ShowOverlay(false);
    SetNormal();
  }
  click = false;
}

void KvSpriteButton::OnPointerEnter(const engine::PointerEventData&) {
  if (click) return;
  // Listeners run before `overSp` is set, so they still see the state from before the pointer
  // entered.
  onMouseEnter.InvokeEvents();
  ShowOverlay(true);
  overSp = true;
  if (overSprite) SetSprite(overSprite.get(), overSpriteColor);
}

void KvSpriteButton::OnPointerExit(const engine::PointerEventData&) {
  // Fires whether or not a press is held, and before the flags are cleared.
  onMouseExit.InvokeEvents();
  click = false;
  overSp = false;
  ShowOverlay(false);
  SetNormal();
}

void KvSpriteButton::SetSprite(engine::Sprite* sprite, engine::Color color) {
  if (dontChangeSprite) return;
  engine::SpriteRenderer* r = spriteRenderer.get();
  if (!r) return;
  r->sprite = sprite;
  r->color = color;
}

// Switches the overlay's renderer, not its object, and does nothing if that renderer is gone.
void KvSpriteButton::ShowOverlay(bool show) {
  if (!useAdditive) return;
  if (engine::SpriteRenderer* r = additiveRenderer.get()) r->SetEnabled(show);
}

// The strings are the registered names and keep the members' spelling, `addittiveColor` included.
ENGINE_REGISTER_TYPE(KvSpriteButton) {
  t.Field("useOwnSpriteRenderer", &KvSpriteButton::useOwnSpriteRenderer);
  t.Field("spriteRenderer", &KvSpriteButton::spriteRenderer);
  t.Field("dontShow", &KvSpriteButton::dontShow);
  t.Field("dontChangeSprite", &KvSpriteButton::dontChangeSprite);
  t.Field("normalSprite", &KvSpriteButton::normalSprite);
  t.Field("normalSpriteColor", &KvSpriteButton::normalSpriteColor);
  t.Field("pressedSprite", &KvSpriteButton::pressedSprite);
  t.Field("pressedSpriteColor", &KvSpriteButton::pressedSpriteColor);
  t.Field("overSprite", &KvSpriteButton::overSprite);
  t.Field("overSpriteColor", &KvSpriteButton::overSpriteColor);
  t.Field("useAdditive", &KvSpriteButton::useAdditive);
  t.Field("skipAddingZoomZoneMaterial", &KvSpriteButton::skipAddingZoomZoneMaterial);
  t.Field("additiveMaterial", &KvSpriteButton::additiveMaterial);
  t.Field("additiveSprite", &KvSpriteButton::additiveSprite);
  t.Field("addittiveColor", &KvSpriteButton::addittiveColor);
  t.Field("onMouseEnter", &KvSpriteButton::onMouseEnter);
  t.Field("onMouseExit", &KvSpriteButton::onMouseExit);
  t.Field("click", &KvSpriteButton::click);
  t.Field("overSp", &KvSpriteButton::overSp);
  t.Field("additiveRenderer", &KvSpriteButton::additiveRenderer);
  t.Method("SetSprite", &KvSpriteButton::SetSprite);
}
