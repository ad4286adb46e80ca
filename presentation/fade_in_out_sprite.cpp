/*
 * Applies the fade steps to one sprite renderer and switches the collider at the start of a fade
 * in and the end of a fade out.
 */
#include "presentation/fade_in_out_sprite.h"

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

void FadeInOutSprite::FindTargets() {
  // Both references are looked up again on each call, replacing values set before.
  sr = GetComponent<engine::SpriteRenderer>();
  collider = GetComponent<engine::BoxCollider2D>();
}

void FadeInOutSprite::SetSpriteAlpha(float value) {
  if (sr) sr->color.a = value;
}

// Not clamped: 0.95 with a step of 0.1 becomes 1.05.
void FadeInOutSprite::AddAlpha(float delta) {
  if (sr) sr->color.a += delta;
}

void FadeInOutSprite::FadeInStarted() {
  if (ActivateColliderAfterFadeIn && collider) collider->SetEnabled(true);
}

// Leaves the alpha where the last step put it.
void FadeInOutSprite::FadeOutEnded() {
  if (DeactivateColliderAfterFadeOut && collider) collider->SetEnabled(false);
}

ENGINE_REGISTER_TYPE(FadeInOutSprite) {
  t.Field("sr", &FadeInOutSprite::sr);
  t.Field("collider", &FadeInOutSprite::collider);
  t.Field("ActivateColliderAfterFadeIn", &FadeInOutSprite::ActivateColliderAfterFadeIn);
  t.Field("DeactivateColliderAfterFadeOut", &FadeInOutSprite::DeactivateColliderAfterFadeOut);
  t.Method("FadeInSprite", &FadeInOutSprite::FadeInSprite);
  t.Method("FadeOutSprite", &FadeInOutSprite::FadeOutSprite);
  t.Method("SetSpriteAlpha", &FadeInOutSprite::SetSpriteAlpha);
}
