#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace engine {

// A polyline through its positions, its width going from startWidth to endWidth.
class LineRenderer : public Renderer {
  ENGINE_TYPE(LineRenderer, Renderer)

 public:
  std::vector<Vector3> positions;
  float startWidth = 1;
  float endWidth = 1;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;
  bool loop = false;

  int positionCount() const { return int(positions.size()); }
  // Grows with zero points or drops points at the end; a negative count counts as 0.
  void SetPositionCount(int count);
  // Raises std::out_of_range for an index outside 0 .. positionCount - 1.
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
  // The width at a fraction 0..1 along the line.
  float WidthAt(float fraction) const;
  Bounds bounds() const override;
};

}  // namespace engine
