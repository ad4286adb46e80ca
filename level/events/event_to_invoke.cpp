/*
 * Fires a designer's event at once or from a delayed routine, with its reactions ahead of its
 * list.
 */
#include "level/events/event_to_invoke.h"

#include "engine/core/registration.h"
#include "level/events/kv_event.h"

void EventToInvoke::Fire() const {
  AnnounceReactions(reactionId);
  eventToTrigger.Invoke();
}

namespace {
// Takes the event by value: the routine outlives the call to Run, so a reference could dangle
// during the wait.
engine::Routine FireAfter(EventToInvoke e) {
  co_await engine::WaitForSeconds(e.delayTime);
  e.Fire();
}
}  // namespace

void EventToInvoke::Run(engine::Component& owner) const {
  if (delayTime == 0)
    Fire();
  else
    owner.StartRoutine(FireAfter(*this));
}

ENGINE_REGISTER_TYPE(EventToInvoke) {
  t.Field("delayTime", &EventToInvoke::delayTime);
  t.Field("eventToTrigger", &EventToInvoke::eventToTrigger);
  t.Field("reactionId", &EventToInvoke::reactionId);
}
