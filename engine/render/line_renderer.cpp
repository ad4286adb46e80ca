/*
 * Stores a line's points and works out its width and its world box. Indexed access goes through
 * one range check that throws, while a change of count resizes the list. The box is computed from
 * the current points on each call, so edits to the public list need no notification.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

namespace engine {

ENGINE_REGISTER_TYPE(LineRenderer) {
  t.Field("positions", &LineRenderer::positions);
  t.Field("startWidth", &LineRenderer::startWidth);
  t.Field("endWidth", &LineRenderer::endWidth);
  t.Field("startColor", &LineRenderer::startColor);
  t.Field("endColor", &LineRenderer::endColor);
  t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
  t.Field("loop", &LineRenderer::loop);
  t.Property("positionCount", &LineRenderer::positionCount, &LineRenderer::SetPositionCount);
}

void LineRenderer::SetPositionCount(int count) { positions.resize(size_t(count < 0 ? 0 : count)); }

namespace {
// The test is made on the signed index, before the callers cast it to size_t, where -1 would
// become a huge number. With 3 points, index 3 throws and names the range 0..2.
void CheckIndex(int index, int count) {
  if (index < 0 || index >= count)
    throw std::out_of_range("line position index " + std::to_string(index) + " is outside 0.." +
                            std::to_string(count - 1));
}
}  // namespace

void LineRenderer::SetPosition(int index, Vector3 position) {
  CheckIndex(index, positionCount());
  positions[size_t(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  CheckIndex(index, positionCount());
  return positions[size_t(index)];
}

float LineRenderer::WidthAt(float fraction) const { return mathf::Lerp(startWidth, endWidth, fraction); }

Bounds LineRenderer::bounds() const {
  // Without points there is no first point to start from, so the base class's box at the object's
  // position is used.
  if (positions.empty()) return Renderer::bounds();
  auto world = [&](Vector3 p) { return useWorldSpace ? p : transform().TransformPoint(p); };
  // The box starts at the first point, not at the origin, which would otherwise be included
  // wrongly.
  Bounds b(world(positions.front()), {});
  for (const Vector3& p : positions) b.Encapsulate(world(p));
  // Half the larger width is added on each side in x and y, not in z: points (0, 0) and (4, 0)
  // with widths 1 and 0.5 give x from -0.5 to 4.5. A closed loop needs nothing more, as its last
  // segment joins two points already inside.
  const float half = std::max(startWidth, endWidth) / 2;
  b.extents += Vector3(half, half, 0);
  return b;
}

}  // namespace engine
