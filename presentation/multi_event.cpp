/*
 * Fires an event's callbacks either straight through or as one sequence on the host, depending on
 * whether one asks to be waited for.
 */
#include "presentation/multi_event.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "presentation/multi_event_host.h"

namespace Holvet::Events {

namespace {

engine::Routine RunInSequence(std::vector<MultiCallback> callbacks) {
  for (const MultiCallback& c : callbacks) co_await c.InvokeCoroutine();
}

}  // namespace

void MultiEvent::Invoke() const {
  const bool sequence = std::any_of(callbacks.begin(), callbacks.end(), [](const MultiCallback& c) { return c.waitForIt; });
  if (!sequence) {
    // Works on a copy, so a called method may change the event's list without disturbing this
    // loop.
    const std::vector<MultiCallback> calls = callbacks;
    for (const MultiCallback& c : calls) c.Invoke();
    return;
  }
  MultiEventHost::Instance()->StartRoutine(InvokeCoroutine());
}

engine::Routine MultiEvent::InvokeCoroutine() const { return RunInSequence(callbacks); }

}  // namespace Holvet::Events

ENGINE_REGISTER_TYPE(Holvet::Events::MultiEvent) { t.Field("callbacks", &Holvet::Events::MultiEvent::callbacks); }
