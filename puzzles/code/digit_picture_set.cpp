/*
 * Uses the children of a scene object as a numbered set of pictures and copies the chosen one's
 * sprite to a target's renderer. The set itself is only read.
 */
#include "puzzles/code/digit_picture_set.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"

namespace {

// Null for a missing set, an index out of range or a child without a renderer, so callers need a
// single check.
const engine::SpriteRenderer* PictureSetRenderer(const engine::SceneObject* set, int value) {
  if (!set || value < 0 || value >= set->transform().childCount()) return nullptr;
  return set->transform().GetChild(value)->gameObject().GetComponent<engine::SpriteRenderer>();
}

}  // namespace

int DigitPictureSet::Count(const engine::SceneObject* set) { return set ? set->transform().childCount() : 0; }

engine::Sprite* DigitPictureSet::Picture(const engine::SceneObject* set, int value) {
  const engine::SpriteRenderer* renderer = PictureSetRenderer(set, value);
  return renderer ? renderer->sprite.get() : nullptr;
}

bool DigitPictureSet::Show(engine::SceneObject* target, const engine::SceneObject* set, int value) {
  if (!target) return false;
  engine::SpriteRenderer* picture = target->GetComponent<engine::SpriteRenderer>();
  const engine::SpriteRenderer* source = PictureSetRenderer(set, value);
  if (!picture || !source) {
    engine::Debug::LogError("Picture set " + (set ? set->name() : std::string("(none)")) + " has no picture " +
                            std::to_string(value) + " for " + target->name() +
                            (picture ? "" : ", which has no SpriteRenderer"));
    return false;
  }
  // Only the renderers were checked, so an empty source sprite is copied too and still returns
  // true.
  picture->sprite = source->sprite;
  return true;
}
