/*
 * Forwards clicks of the engine's Button to an authored MultiEvent.
 */
#include "presentation/multi_button.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"

namespace Holvet::Events {

void MultiButton::Awake() {
  engine::Button* button = GetComponent<engine::Button>();
  if (!button) {
    engine::Debug::LogError("MultiButton on " + gameObject().name() + " has no Button to listen to");
    return;
  }
  // The lambda captures this rather than a copy of the event, so each click runs the callbacks as
  // they stand at that moment.
  button->onClick.AddListener([this] { onClick.Invoke(); }, this);
}

}  // namespace Holvet::Events

ENGINE_REGISTER_TYPE(Holvet::Events::MultiButton) { t.Field("onClick", &Holvet::Events::MultiButton::onClick); }
