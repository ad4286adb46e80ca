#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "level/events/kv_event.h"

// A room object that alternates endlessly between two looks while enabled: one sprite renderer
// swapping between two sprites (`images`), or two scene objects cross-fading into each other
// (`objects`), with the collider of the visible look active. Pressing it runs its scene event.
class Morph : public engine::Component {
  ENGINE_TYPE(Morph, engine::Component)

 public:
  enum class MorphType : int32_t { images = 0, objects = 1 };

  MorphType morphType = MorphType::images;
  engine::Ref<engine::Sprite> image;       // first look in `images` mode
  engine::Ref<engine::Sprite> morphImage;  // second look in `images` mode
  engine::Ref<engine::SceneObject> mainObject;      // this object, set whenever enabled
  engine::Ref<engine::SceneObject> morphingObject;  // second look in `objects` mode
  bool startAtRandom = false;  // the first change waits 1 to 5 s; cleared once used
  KvEvent onClickEvent;
  float morphDuration = 5;        // seconds each look stays
  float morphFadeDuration = 0.5f;  // length of a change
  bool started = false;            // not used
  engine::Ref<engine::SceneObject> current;  // the look shown now in `objects` mode

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const engine::PointerEventData& e) override;

  void Init();
  void MorphEffectImages();
  void MorphEffect();
  // Enables or disables the 2D collider on this object.
  void SetInteractable(bool interactable);
  // `objects` mode only: the morphing object and this object, or the morphing object alone.
  void Destroy();
  void DestroyMorph();

  // `images` mode: the renderer's current colour moves towards (its colour at the start,
  // alpha 0 or 1) by min(1, t / duration) each frame.
  engine::Routine FadeOutImages(engine::Ref<engine::SpriteRenderer> renderer, float duration);
  engine::Routine FadeInImages(engine::Ref<engine::SpriteRenderer> renderer, float duration);
  // `objects` mode half-fades of a look's renderer (and the first renderer under each of its
  // direct children).
  engine::Routine FadeColorOut(engine::Ref<engine::SpriteRenderer> renderer, float duration);
  engine::Routine FadeColorIn(engine::Ref<engine::SpriteRenderer> renderer, float duration);
  // The half-fades of a look, on the first sprite renderer of its subtree.
  engine::Routine FadeColorOutObj(engine::Ref<engine::SceneObject> look, float duration);
  engine::Routine FadeColorInObj(engine::Ref<engine::SceneObject> look, float duration);
  // `objects` mode: the wait before the first change, and the change cycle.
  engine::Routine WaitMorph();
  engine::Routine Fade();

 private:
  engine::Routine ImagesCycle();
  engine::Routine FadeImageAlpha(engine::Ref<engine::SpriteRenderer> renderer, float alpha, float duration);
  // R from `start` towards `target`, and the first renderer under each direct child of R's
  // object from (its colour, `childStartAlpha`) towards `target`, by the same fraction.
  engine::Routine FadeLook(engine::Ref<engine::SpriteRenderer> renderer, engine::Color start, engine::Color target,
                           float childStartAlpha, float duration);
  // Colour of `from` moved towards `to` by the fade fraction at time t of `duration`.
  static engine::Color Step(engine::Color from, engine::Color to, float t, float duration);
  static std::vector<engine::Ref<engine::SpriteRenderer>> ChildRenderers(const engine::SpriteRenderer& renderer);
  static void SetColliderEnabled(engine::SceneObject* object, bool on);
};
