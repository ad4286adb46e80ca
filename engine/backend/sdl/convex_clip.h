#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine::sdl {

// A corner of a drawn polygon: its point and the texture coordinate there.
struct ClipVertex {
  Vector2 p;
  Vector2 uv;
};
using ClipPolygon = std::vector<ClipVertex>;

// Polygon clipping for masks without a stencil buffer: what is drawn inside or outside a mask is
// cut geometrically, texture coordinates interpolated along the cut edges. The masks are convex
// (a sprite mask's quad); either winding is accepted.
class ConvexClip {
 public:
  // The part of a convex polygon inside a convex region (empty when they do not meet).
  static ClipPolygon Inside(const ClipPolygon& subject, const std::vector<Vector2>& region);
  // The part of a convex polygon outside a convex region, as convex pieces.
  static std::vector<ClipPolygon> Outside(const ClipPolygon& subject, const std::vector<Vector2>& region);

  // What remains visible of a polygon with these masks: inside their union, or outside all of
  // them. Pieces never overlap, so nothing is drawn twice.
  static std::vector<ClipPolygon> InsideAny(const ClipPolygon& subject, const std::vector<std::vector<Vector2>>& masks);
  static std::vector<ClipPolygon> OutsideAll(const ClipPolygon& subject,
                                             const std::vector<std::vector<Vector2>>& masks);

  static float Area(const ClipPolygon& polygon);
};

}  // namespace engine::sdl
