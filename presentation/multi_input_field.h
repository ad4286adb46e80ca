#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "presentation/multi_event.h"

namespace Holvet::Events {

// Multi-argument events for a text input field beside it. The engine has no text input field,
// so nothing fires them; they are kept for authored data.
class MultiInputField : public engine::Component {
  ENGINE_TYPE(MultiInputField, engine::Component)

 public:
  MultiEvent onEndEdit;
  MultiEvent onValueChanged;
};

}  // namespace Holvet::Events
