/*
 * Small steps for moving, drawing and hit testing a carried piece, which hold no state of their
 * own. Each accepts a missing object, camera or hit: the setters then do nothing, and the getters
 * return a plain fallback, so callers need no checks first.
 */
#include "puzzles/placement/placement_helpers.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

engine::Vector3 PlacementHelpers::WorldPoint(const engine::Camera* cam, engine::Vector3 screen) {
  if (!cam) cam = engine::Camera::main();
  return cam ? cam->ScreenToWorldPoint(screen) : screen;
}

void PlacementHelpers::FollowFinger(engine::SceneObject* o, const engine::Camera* cam, engine::Vector3 screen) {
  if (!o) return;
  const engine::Vector3 world = WorldPoint(cam, screen);
  // With a world point of (2, 3, -10) and a piece at z -1, the piece goes to (2, 3, -1).
  o->transform().SetPosition({world.x, world.y, o->transform().position().z});
}

void PlacementHelpers::AddSortingOrder(engine::SceneObject* o, int by) {
  if (!o) return;
  if (auto* sprite = o->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder += by;
}

void PlacementHelpers::AddSortingOrderInTree(engine::SceneObject* o, int by) {
  if (!o) return;
  // A relative change keeps the layering inside the tree: orders 1 and 3 raised by 10 become 11
  // and 13, and adding -10 restores them.
  for (engine::SpriteRenderer* sprite : o->GetComponentsInChildren<engine::SpriteRenderer>(true)) sprite->sortingOrder += by;
}

int PlacementHelpers::SortingOrder(const engine::SceneObject* o) {
  const auto* sprite = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
  // A result of 0 may also be a real order, so it does not prove that the sprite is missing.
  return sprite ? sprite->sortingOrder : 0;
}

void PlacementHelpers::SetSortingOrder(engine::SceneObject* o, int order) {
  if (!o) return;
  if (auto* sprite = o->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = order;
}

void PlacementHelpers::SetColliderEnabled(engine::SceneObject* o, bool on) {
  if (!o) return;
  if (auto* collider = o->GetComponent<engine::Collider2D>()) collider->SetEnabled(on);
}

engine::SceneObject* PlacementHelpers::HitObject(const engine::RaycastHit2D& hit) {
  return hit ? hit.gameObject.get() : nullptr;
}
