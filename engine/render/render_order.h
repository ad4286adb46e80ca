#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class Scene;

// Where a drawable sits in the draw order: sorting layer, order inside the layer, then depth
// (the camera looks along +z, so larger z is farther and drawn first); ties keep scene order.
struct SortKey {
  int layer = 0;
  int order = 0;
  float z = 0;

  static SortKey Of(const Renderer& r);
  // True when `a` is drawn before (under) `b`.
  static bool DrawsBefore(const SortKey& a, const SortKey& b);
};

// The order in which the window backend draws the world's renderers (first drawn first).
class RenderOrder {
 public:
  // Every visible renderer of the scene, sorted.
  static std::vector<Renderer*> Collect(const Scene& scene);
  // Sorts in place; equal keys keep their given order.
  static void Sort(std::vector<Renderer*>& renderers);
};

}  // namespace engine
