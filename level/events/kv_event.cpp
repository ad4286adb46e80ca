/*
 * Runs timed scene events: after a wait in game time, Fire() sets the input lock, announces the
 * reactions and invokes the event list. InvokeAll starts one routine per event on its owner. The
 * lock and the reactions go through singletons; when one is missing an error is logged and the
 * remaining steps still run.
 */
#include "level/events/kv_event.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/input/input_manager.h"
#include "level/reactions/reaction_controller.h"

namespace {

// Both parameters are copies kept in the coroutine's frame, so the caller's list may change or
// vanish during the wait. `dropped` lives here too, because WaitDelay writes to it by reference.
engine::Routine RunDelayed(KvEvent event, engine::Ref<engine::SceneObject> watched) {
  bool dropped = false;
  co_await KvEvent::WaitDelay(event.delayTime, watched, dropped);
  if (!dropped) event.Fire();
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
  return RunDelayed(*this, engine::Ref<engine::SceneObject>(objToCheck));
}

engine::Routine KvEvent::WaitDelay(float delay, engine::Ref<engine::SceneObject> watched, bool& dropped) {
  float elapsed = 0;
  // Each frame's time is added before yielding: a delay of 0.25 with frames of 0.1 counts 0.1,
  // 0.2, 0.3 and yields three times. A delay of zero or less skips the loop, and with it the check
  // of `watched`.
  while (elapsed < delay) {
    elapsed += engine::Time::deltaTime();
    if (watched && !watched->activeInHierarchy()) {
      dropped = true;
      co_return;
    }
    co_await engine::WaitForFrame();
  }
}

void KvEvent::InvokeAll(engine::Component& owner, const std::vector<KvEvent>& events) {
  for (const KvEvent& e : events) owner.StartRoutine(e.InvokeDelayed(nullptr));
}

void KvEvent::Fire() const {
  ApplyInputState(inputState);
  AnnounceReactions(reactionId);
  eventToInvoke.Invoke();
}

void AnnounceReactions(const std::vector<std::string>& ids) {
  // Tested before the lookup, so an event without reactions logs no error when there is no
  // controller.
  if (ids.empty()) return;
  ReactionController* rc = ReactionController::instance.get();
  if (!rc) {
    engine::Debug::LogError("No ReactionController to announce the reactions of a scene event");
    return;
  }
  for (const std::string& id : ids) rc->InvokeReaction(id, ReactionObject::CompletionType::Normal);
}

ENGINE_REGISTER_ENUM(KvEvent::InputState, {"Current", KvEvent::InputState::Current},
                     {"Active", KvEvent::InputState::Active}, {"Inactive", KvEvent::InputState::Inactive})

ENGINE_REGISTER_TYPE(KvEvent) {
  t.Field("delayTime", &KvEvent::delayTime);
  t.Field("inputState", &KvEvent::inputState);
  t.Field("reactionId", &KvEvent::reactionId);
  t.Field("eventToInvoke", &KvEvent::eventToInvoke);
}
