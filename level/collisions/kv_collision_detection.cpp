/*
 * Collision and trigger callbacks are reduced to the other object's name and passed to Enter, Stay
 * or Exit, which check the lock and run the matching events. Each accepted event becomes a routine
 * that waits out its delay, then announces its reactions and fires its list. An exit that arrives
 * while the object is inactive is remembered instead, and OnDisable may then fire its list at
 * once. That path needs the exit to come before the disable hook.
 */
#include "level/collisions/kv_collision_detection.h"

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider_2d.h"
#include "level/events/kv_event.h"

void KvCollisionDetection::Run(const CollisionEvent& e, const std::string& other, bool exit) {
  if (!e.Accepts(other)) return;
  StartRoutine(RunAfterDelay(e, exit));
}

// Takes the event by value: the routine goes on after its caller has returned, and the detector's
// lists may have changed by then.
engine::Routine KvCollisionDetection::RunAfterDelay(CollisionEvent e, bool exit) {
  // The current frame's time is added before the first wait: at 0.02 s a frame, a delay of 0.05 is
  // passed after three waits. A delay of 0 skips the loop.
  for (float elapsed = 0; elapsed < e.delayTime;) {
    elapsed += engine::Time::deltaTime();
    co_await engine::WaitForFrame();
  }
  AnnounceReactions(e.reactionId);
  e.collisionEvent.Invoke();
  // Tells OnDisable that an exit event has already run its course, so it has nothing to make up
  // for.
  if (exit) exitEventInvoked = true;
}

void KvCollisionDetection::RunInstant(const CollisionEvent& e, const std::string& other) {
  if (e.Accepts(other)) e.collisionEvent.Invoke();
}

void KvCollisionDetection::Enter(const std::string& other) {
  if (specificInteractions) {
    // While the lock is held, further entries are dropped, and with them their enter events;
    // nothing queues them for later.
    if (!currentlyInteractingWith.empty()) return;
    currentlyInteractingWith = other;
  }
  activeCorrectCollision = true;
  // By index: a list may change the events it is run from.
  for (size_t i = 0; i < collisionEnterEvents.size(); ++i) Run(collisionEnterEvents[i], other, false);
}

void KvCollisionDetection::Stay(const std::string& other) {
  if (specificInteractions && (currentlyInteractingWith.empty() || currentlyInteractingWith != other)) return;
  for (size_t i = 0; i < collisionStayEvents.size(); ++i) Run(collisionStayEvents[i], other, false);
}

void KvCollisionDetection::Exit(const std::string& otherName, const engine::Collision2D* c, engine::Collider2D* other) {
  // Cleared before the lock is looked at, so an object that never held the lock clears it too.
  activeCorrectCollision = false;
  if (specificInteractions) {
    if (currentlyInteractingWith.empty()) return;
    // A trigger keeps its lock while others leave; a collision exit releases it whoever leaves.
    if (!c && otherName != currentlyInteractingWith) return;
    currentlyInteractingWith.clear();
  }
  if (gameObject().activeInHierarchy()) {
    for (size_t i = 0; i < collisionExitEvents.size(); ++i) Run(collisionExitEvents[i], otherName, true);
    return;
  }
  // Being switched off: remember the exit event named after the leaving object for the disable hook.
  for (const CollisionEvent& e : collisionExitEvents) {
    // Uses Names rather than Accepts, so an exit event without names is never remembered; the
    // first one that names the leaving object is taken.
    if (!e.Names(otherName)) continue;
    // A copy, so later changes to the exit list do not affect what OnDisable runs.
    cev = e;
    if (c)
      collision = *c;
    else
      collider = other;
    // Opens the way for OnDisable, which does nothing while this is true, as it is at the start.
    exitEventInvoked = false;
    return;
  }
}

void KvCollisionDetection::OnCollisionEnter2D(const engine::Collision2D& c) { Enter(c.name); }
void KvCollisionDetection::OnCollisionStay2D(const engine::Collision2D& c) { Stay(c.name); }
void KvCollisionDetection::OnCollisionExit2D(const engine::Collision2D& c) { Exit(c.name, &c, nullptr); }
void KvCollisionDetection::OnTriggerEnter2D(engine::Collider2D& other) { Enter(other.gameObject().name()); }
void KvCollisionDetection::OnTriggerStay2D(engine::Collider2D& other) { Stay(other.gameObject().name()); }
void KvCollisionDetection::OnTriggerExit2D(engine::Collider2D& other) { Exit(other.gameObject().name(), nullptr, &other); }

void KvCollisionDetection::OnDisable() {
  if (!invokeInstantIfObjectDissabled || exitEventInvoked || !cev) return;
  if (collision)
    RunInstant(*cev, collision->name);
  else if (collider)
    RunInstant(*cev, collider->gameObject().name());
  else
    return;
  // Without a contact the next disable stops at the return above, so the remembered event runs
  // once for each remembered exit. The event itself stays in cev.
  collision.reset();
  collider.reset();
  activeCorrectCollision = false;
}

ENGINE_REGISTER_TYPE(KvCollisionDetection) {
  t.Field("specificInteractions", &KvCollisionDetection::specificInteractions);
  t.Field("currentlyInteractingWith", &KvCollisionDetection::currentlyInteractingWith);
  t.Field("invokeInstantIfObjectDissabled", &KvCollisionDetection::invokeInstantIfObjectDissabled);
  t.Field("collisionEnterEvents", &KvCollisionDetection::collisionEnterEvents);
  t.Field("collisionStayEvents", &KvCollisionDetection::collisionStayEvents);
  t.Field("collisionExitEvents", &KvCollisionDetection::collisionExitEvents);
  t.Field("exitEventInvoked", &KvCollisionDetection::exitEventInvoked);
  t.Field("activeCorrectCollision", &KvCollisionDetection::activeCorrectCollision);
}
