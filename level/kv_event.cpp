/*
 * Carries out an event's effects, either at once through Fire or after a delay through
 * InvokeDelayed, which ends in the same Fire. The delayed form can be tied to a scene object and
 * is dropped if that object goes inactive.
 */
#include "level/kv_event.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/input_manager.h"
#include "level/reaction_controller.h"

namespace {

// The event is taken by value, so the routine keeps its own copy while it is suspended. A delay of
// 0 skips the loop and fires without waiting for a frame or checking the watched object.
engine::Routine RunDelayed(KvEvent event, engine::Ref<engine::SceneObject> watched, bool hasWatched) {
  float elapsed = 0;
  while (elapsed < event.delayTime) {
    elapsed += engine::Time::deltaTime();
    if (hasWatched && watched && !watched->activeInHierarchy()) co_return;
    co_await engine::WaitForFrame();
  }
  event.Fire();
}

void ApplyInputState(KvEvent::InputState state) {
  if (state == KvEvent::InputState::Current) return;
  InputManager* input = InputManager::instance.get();
  if (!input) {
    engine::Debug::LogError("KvEvent: no InputManager to change the input lock");
    return;
  }
  if (state == KvEvent::InputState::Inactive)
    input->DisableInputs();
  else
    input->EnableInputs();
}

}  // namespace

engine::Routine KvEvent::InvokeDelayed(engine::SceneObject* objToCheck) const {
  return RunDelayed(*this, engine::Ref<engine::SceneObject>(objToCheck), objToCheck != nullptr);
}

// The input lock changes first, so reactions and listeners run under the new state. A missing
// reaction controller is logged once and does not stop the final event.
void KvEvent::Fire() const {
  ApplyInputState(inputState);
  if (!reactionId.empty()) {
    ReactionController* rc = ReactionController::instance.get();
    if (!rc) engine::Debug::LogError("KvEvent: no ReactionController to announce its reactions");
    for (const std::string& id : reactionId)
      if (rc) rc->InvokeReaction(id, ReactionObject::CompletionType::Normal);
  }
  eventToInvoke.Invoke();
}

ENGINE_REGISTER_ENUM(KvEvent::InputState, {"Current", KvEvent::InputState::Current},
                     {"Active", KvEvent::InputState::Active}, {"Inactive", KvEvent::InputState::Inactive})

ENGINE_REGISTER_TYPE(KvEvent) {
  t.Field("delayTime", &KvEvent::delayTime);
  t.Field("inputState", &KvEvent::inputState);
  t.Field("reactionId", &KvEvent::reactionId);
  t.Field("eventToInvoke", &KvEvent::eventToInvoke);
}
