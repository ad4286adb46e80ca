#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// An outline drawn around the UI graphic on the same object.
class Outline : public Component {
  ENGINE_TYPE(Outline, Component)

 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
  bool useGraphicAlpha = true;
};

}  // namespace engine
