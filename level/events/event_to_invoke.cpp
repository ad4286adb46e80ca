#include "level/events/event_to_invoke.h"

#include "engine/core/registration.h"
#include "level/events/kv_event.h"

void EventToInvoke::Fire() const {
  AnnounceReactions(reactionId);
  eventToTrigger.Invoke();
}

ENGINE_REGISTER_TYPE(EventToInvoke) {
  t.Field("delayTime", &EventToInvoke::delayTime);
  t.Field("eventToTrigger", &EventToInvoke::eventToTrigger);
  t.Field("reactionId", &EventToInvoke::reactionId);
}
