#pragma once

#include <cstdint>

namespace Interfaces::InteractableEvents::_Events::ActionsToPerform {

// Holds the kind of animator parameter an animation reaction drives.
class AnimationToPerform {
 public:
  enum class AnimParameterType : int32_t { Trigger = 0, Bool = 1, Integer = 2, Float = 3 };
};

}  // namespace Interfaces::InteractableEvents::_Events::ActionsToPerform
