/*
 * Creates the shared routine host on demand and forgets it when it is destroyed.
 */
#include "presentation/multi_event_host.h"

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"

namespace Holvet::Events {

MultiEventHost* MultiEventHost::Instance() {
  if (!instance) {
    engine::SceneObject* object = engine::Engine::get().scene().CreateObject(kObjectName);
    instance = object->AddComponent<MultiEventHost>();
  }
  return instance.get();
}

void MultiEventHost::OnDestroy() {
  // A host other than the current one must not clear the reference.
  if (instance == this) instance.reset();
}

}  // namespace Holvet::Events

ENGINE_REGISTER_TYPE(Holvet::Events::MultiEventHost) {}
