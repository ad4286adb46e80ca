#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "level/events/kv_event_system.h"

// A sprite with a collider that behaves like a button for the engine's pointer events over
// colliders: the normal look, the pressed look while a press that began on it is held, and the
// hover look while the pointer is over it; with `useAdditive`, an overlay child
// "<name>_additive" (one sorting order above the button) shows while the pointer is over it.
// `onMouseEnter` and `onMouseExit` fire as the pointer enters (unless a press is held) and
// leaves. A release after the pointer left does nothing more. Needs a sprite renderer, set or
// on its own object.
class KvSpriteButton : public engine::Component {
  ENGINE_TYPE(KvSpriteButton, engine::Component)

 public:
  bool useOwnSpriteRenderer = true;  // shown to designers; the own renderer is always the fallback
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  bool dontShow = false;          // enabling keeps the look
  bool dontChangeSprite = false;  // sprite and colour never change
  engine::Ref<engine::Sprite> normalSprite;
  engine::Color normalSpriteColor = engine::Color::white();
  engine::Ref<engine::Sprite> pressedSprite;
  engine::Color pressedSpriteColor = engine::Color::white();
  engine::Ref<engine::Sprite> overSprite;
  engine::Color overSpriteColor = engine::Color::white();
  bool useAdditive = false;
  bool skipAddingZoomZoneMaterial = true;
  engine::Ref<engine::Material> additiveMaterial;
  engine::Ref<engine::Sprite> additiveSprite;
  engine::Color addittiveColor = engine::Color::white();
  KvEventSystem onMouseEnter;
  KvEventSystem onMouseExit;
  bool click = false;  // a press began on the button and has not ended
  bool overSp = false;  // the pointer is over the button
  engine::Ref<engine::SpriteRenderer> additiveRenderer;

  void Awake() override;
  void OnEnable() override;
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnPointerEnter(const engine::PointerEventData& e) override;
  void OnPointerExit(const engine::PointerEventData& e) override;

  void SetSprite(engine::Sprite* sprite, engine::Color color);

 private:
  void ShowOverlay(bool show);
  void SetNormal() { SetSprite(normalSprite.get(), normalSpriteColor); }
};
