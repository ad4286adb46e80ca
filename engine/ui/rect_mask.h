#pragma once

#include "engine/core/component.h"

namespace engine {

// Clips its UI subtree to its rectangle: nothing outside it is drawn or hit by the pointer.
class RectMask : public Component {
  ENGINE_TYPE(RectMask, Component)
};

}  // namespace engine
