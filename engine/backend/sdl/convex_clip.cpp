/*
 * Cuts convex polygons by half-planes, one for each edge of a convex region. Inside keeps the
 * inner side of one edge after another; Outside sets aside the part beyond each edge as a piece
 * and goes on with the remainder. InsideAny and OutsideAll chain these over several masks, handing
 * the pieces left by one mask to the next. The functions share no state and leave their inputs
 * unchanged.
 */
#include "engine/backend/sdl/convex_clip.h"

#include <cmath>

namespace engine::sdl {

namespace {

constexpr float kEpsilon = 1e-6f;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Signed area: positive for counter-clockwise in a y-up frame.
float SignedArea(const std::vector<Vector2>& pts) {
  float s = 0;
  for (size_t i = 0; i < pts.size(); ++i) s += Cross(pts[i], pts[(i + 1) % pts.size()]);
  return s / 2;
}

// Keeps the side of the line a -> b where `side` * cross >= 0.
ClipPolygon KeepSide(const ClipPolygon& in, Vector2 a, Vector2 b, float side) {
  ClipPolygon out;
  if (in.empty()) return out;
  const Vector2 d = b - a;
  auto dist = [&](Vector2 p) { return side * Cross(d, p - a); };
  for (size_t i = 0; i < in.size(); ++i) {
    const ClipVertex& cur = in[i];
    const ClipVertex& next = in[(i + 1) % in.size()];
    const float dc = dist(cur.p), dn = dist(next.p);
    if (dc >= 0) out.push_back(cur);
    if ((dc >= 0) != (dn >= 0)) {
      // The two corners lie on different sides, so the divisor is not zero. With dc = 5 and dn =
      // -5, t is 0.5 and the new corner falls halfway along the edge.
      const float t = dc / (dc - dn);
      out.push_back({Vector2::LerpUnclamped(cur.p, next.p, t), Vector2::LerpUnclamped(cur.uv, next.uv, t)});
    }
  }
  // Slivers and polygons that merely touch the line become empty here, so callers need to test for
  // nothing else.
  if (out.size() < 3 || std::fabs(ConvexClip::Area(out)) < kEpsilon) out.clear();
  return out;
}

}  // namespace

float ConvexClip::Area(const ClipPolygon& polygon) {
  float s = 0;
  for (size_t i = 0; i < polygon.size(); ++i) s += Cross(polygon[i].p, polygon[(i + 1) % polygon.size()].p);
  return s / 2;
}

ClipPolygon ConvexClip::Inside(const ClipPolygon& subject, const std::vector<Vector2>& region) {
  if (region.size() < 3) return {};
  // A clockwise region has a negative area; the flipped sign makes distances on its inner side
  // positive again.
  const float side = SignedArea(region) >= 0 ? 1.0f : -1.0f;
  ClipPolygon out = subject;
  for (size_t i = 0; i < region.size() && !out.empty(); ++i)
    out = KeepSide(out, region[i], region[(i + 1) % region.size()], side);
  return out;
}

std::vector<ClipPolygon> ConvexClip::Outside(const ClipPolygon& subject, const std::vector<Vector2>& region) {
  if (region.size() < 3) return {subject};
  const float side = SignedArea(region) >= 0 ? 1.0f : -1.0f;
  // Peel off, edge by edge, the part beyond that edge; what is left at the end is inside.
  std::vector<ClipPolygon> pieces;
  ClipPolygon rest = subject;
  for (size_t i = 0; i < region.size() && !rest.empty(); ++i) {
    const Vector2 a = region[i], b = region[(i + 1) % region.size()];
    // For a 10 by 10 square and a region from 3 to 7, the four edges give pieces of 30, 21, 21 and
    // 12: together 84, the square less 16.
    ClipPolygon beyond = KeepSide(rest, a, b, -side);
    if (!beyond.empty()) pieces.push_back(std::move(beyond));
    rest = KeepSide(rest, a, b, side);
  }
  return pieces;
}

std::vector<ClipPolygon> ConvexClip::InsideAny(const ClipPolygon& subject,
                                               const std::vector<std::vector<Vector2>>& masks) {
  std::vector<ClipPolygon> out;
  // A shared area goes to the first mask that covers it; later masks add only what lies outside
  // all before them. Without masks the result is empty.
  for (size_t k = 0; k < masks.size(); ++k) {
    std::vector<ClipPolygon> pieces;
    if (ClipPolygon in = Inside(subject, masks[k]); !in.empty()) pieces.push_back(std::move(in));
    // Leave out what an earlier mask already showed.
    for (size_t j = 0; j < k && !pieces.empty(); ++j) {
      std::vector<ClipPolygon> next;
      for (const ClipPolygon& p : pieces)
        for (ClipPolygon& q : Outside(p, masks[j])) next.push_back(std::move(q));
      pieces = std::move(next);
    }
    for (ClipPolygon& p : pieces) out.push_back(std::move(p));
  }
  return out;
}

std::vector<ClipPolygon> ConvexClip::OutsideAll(const ClipPolygon& subject,
                                                const std::vector<std::vector<Vector2>>& masks) {
  std::vector<ClipPolygon> pieces{subject};
  for (const auto& mask : masks) {
    std::vector<ClipPolygon> next;
    for (const ClipPolygon& p : pieces)
      for (ClipPolygon& q : Outside(p, mask)) next.push_back(std::move(q));
    pieces = std::move(next);
  }
  return pieces;
}

}  // namespace engine::sdl
