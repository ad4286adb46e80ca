#pragma once

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/stepped_fade.h"

// Fades the sprite renderer on its object by a fixed step per frame (the last step may pass the
// end), optionally switching its box collider with the fades.
class FadeInOutSprite : public SteppedFade {
  ENGINE_TYPE(FadeInOutSprite, SteppedFade)

 public:
  engine::Ref<engine::SpriteRenderer> sr;
  engine::Ref<engine::BoxCollider2D> collider;  // may be none
  bool ActivateColliderAfterFadeIn = false;     // enabled when a fade in starts
  bool DeactivateColliderAfterFadeOut = false;  // disabled when a fade out ends

  void Start() override { FindTargets(); }

  void FadeInSprite() { BeginFadeIn(); }
  void FadeOutSprite() { BeginFadeOut(); }
  void SetSpriteAlpha(float value);

 protected:
  bool HasTarget() const override { return bool(sr); }
  float ReferenceAlpha() const override { return sr ? sr->color.a : 0; }
  void SetAlpha(float value) override { SetSpriteAlpha(value); }
  void AddAlpha(float delta) override;
  void FadeInStarted() override;
  void FadeOutEnded() override;
  void FindTargets() override;
};
