#pragma once

#include "engine/core/scene_object.h"

namespace engine {
class Sprite;
}

// The digit picture set of the wheel locks.
//
// A picture set is a scene object whose children, in order, carry the pictures of the values:
// child i the picture of value i (the sprite of its SpriteRenderer); its number of children is
// the number of values a wheel runs through. A wheel shows value v by giving its own picture
// object (a SpriteRenderer of its own) the picture of child v; nothing is activated or
// deactivated, and the set itself may stay hidden:
//
//   "Digits" ── "0" "1" ... "9"        (inactive holder; each child a SpriteRenderer)
//   "Wheel 1" (SpriteRenderer)         shows value 3: its sprite becomes the sprite of "Digits/3"
//
//   const int values = DigitPictureSet::Count(set);
//   DigitPictureSet::Show(wheelPicture, set, value);
//
// Several wheels may share one set, or each take its own (a set per wheel, by wheel index).
class DigitPictureSet {
 public:
  // The number of values of the set: its children; 0 without a set.
  static int Count(const engine::SceneObject* set);
  // The picture of value `value`: the sprite of child `value`; null when there is no such child
  // or it carries no SpriteRenderer.
  static engine::Sprite* Picture(const engine::SceneObject* set, int value);
  // Gives `target`'s SpriteRenderer the picture of `value`. When the set has no such child, or
  // either side has no SpriteRenderer, nothing changes, an error names the objects and the call
  // returns false.
  static bool Show(engine::SceneObject* target, const engine::SceneObject* set, int value);
};
