#pragma once

#include "engine/core/math.h"
#include "engine/physics/physics_2d.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

// What the placement puzzles share about a carried piece: it follows the finger in the plane of
// the screen keeping its own z, its sprites' sorting order goes up while it moves and down by
// the same amount when it rests, and its collider is off while it is carried, so that the hit at
// the release is what lies under it.
class PlacementHelpers {
 public:
  // The world point of a screen position through `cam` (the main camera when null); the screen
  // point itself when there is no camera.
  static engine::Vector3 WorldPoint(const engine::Camera* cam, engine::Vector3 screen);
  // Puts `o` at the world point's x and y; its world z stays.
  static void FollowFinger(engine::SceneObject* o, const engine::Camera* cam, engine::Vector3 screen);
  // Adds `by` to the sorting order of the object's own sprite renderer (none: nothing).
  static void AddSortingOrder(engine::SceneObject* o, int by);
  // The same for every sprite renderer of the object's tree, inactive ones included.
  static void AddSortingOrderInTree(engine::SceneObject* o, int by);
  // The sorting order of the object's own sprite renderer; 0 without one.
  static int SortingOrder(const engine::SceneObject* o);
  static void SetSortingOrder(engine::SceneObject* o, int order);
  // Switches the object's first 2D collider on or off (none: nothing).
  static void SetColliderEnabled(engine::SceneObject* o, bool on);
  // The object of the hit's collider, or null for an empty hit.
  static engine::SceneObject* HitObject(const engine::RaycastHit2D& hit);
};
