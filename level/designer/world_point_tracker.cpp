/*
 * Places its own object on the chosen sprite corner each frame and widens the recorded extents by
 * the corner's offset from its start. Start sets the reference point, Update measures against it,
 * and both rely on Follow to move the object before its position is read.
 */
#include "level/designer/world_point_tracker.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"

bool WorldPointTracker::Follow() {
  const engine::SpriteRenderer* renderer = sprite.get();
  if (!renderer) return false;
  const engine::Sprite* picture = renderer->sprite.get();
  // Without a picture the size is zero, so the corner falls on the renderer's own position.
  const engine::Vector2 size = picture ? picture->worldSize() : engine::Vector2{};
  const engine::Transform& at = renderer->transform();
  const engine::Vector3 scale = at.lossyScale();
  const bool right = corner == Corner::top_right || corner == Corner::bot_right;
  const bool top = corner == Corner::top_right || corner == Corner::top_left;
  const engine::Vector3 origin = at.position();
  // Half the scaled size, measured from the centre: size 3 by 4 at scale 2 by 1 gives dx 3 and dy
  // 2, so bot_left of a sprite at (10, 5) is (7, 3). Rotation is not counted.
  const float dx = 0.5f * scale.x * size.x;
  const float dy = 0.5f * scale.y * size.y;
  transform().SetPosition({origin.x + (right ? dx : -dx), origin.y + (top ? dy : -dy), origin.z});
  return true;
}

void WorldPointTracker::Start() {
  maxMovement = engine::Vector3::zero();
  minMovement = engine::Vector3::zero();
  // Without a sprite the start position keeps the value it had.
  if (Follow()) startPosition = transform().position();
}

void WorldPointTracker::Update() {
  if (!Follow()) return;
  worldPosition = transform().position();
  const engine::Vector3 offset = worldPosition - startPosition;
  // Extremes start at zero, so the maximum never drops below it nor the minimum above: x offsets
  // 0.5, -0.2 and 0.3 leave 0.5 and -0.2.
  maxMovement = {std::max(maxMovement.x, offset.x), std::max(maxMovement.y, offset.y), maxMovement.z};
  minMovement = {std::min(minMovement.x, offset.x), std::min(minMovement.y, offset.y), minMovement.z};
}

ENGINE_REGISTER_ENUM(WorldPointTracker::Corner, {"top_right", WorldPointTracker::Corner::top_right},
                     {"top_left", WorldPointTracker::Corner::top_left},
                     {"bot_right", WorldPointTracker::Corner::bot_right},
                     {"bot_left", WorldPointTracker::Corner::bot_left})

ENGINE_REGISTER_TYPE(WorldPointTracker) {
  t.Field("sprite", &WorldPointTracker::sprite);
  t.Field("corner", &WorldPointTracker::corner);
  t.Field("startPosition", &WorldPointTracker::startPosition);
  t.Field("worldPosition", &WorldPointTracker::worldPosition);
  t.Field("maxMovement", &WorldPointTracker::maxMovement);
  t.Field("minMovement", &WorldPointTracker::minMovement);
}
