/*
 * Finds or creates the shared runner and starts scene events on it. Instance() reuses the stored
 * runner unless it is about to be destroyed, and otherwise has a new one made and stored.
 * All-at-once events get a routine each, while a sequence is a single routine that waits and fires
 * in turn.
 */
#include "level/events/kv_event_controller.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"

namespace {

// Gone, or going at the end of this frame with its object or a parent.
bool Doomed(const KvEventController& runner) {
  if (runner.destroyPending()) return true;
  // The parents are checked as well, because destroying any of them takes the runner along without
  // its own flag being set.
  for (const engine::Transform* t = &runner.transform(); t; t = t->parent())
    if (t->gameObject().destroyPending()) return true;
  return false;
}

}  // namespace

KvEventController* KvEventController::Instance() {
  KvEventController* runner = instance.get();
  if (runner && !Doomed(*runner)) return runner;
  return CreateEventController();
}

KvEventController* KvEventController::CreateEventController() {
  engine::Scene& scene = engine::Engine::get().scene();
  engine::SceneObject* parent = scene.Find(kParentName);
  if (!parent)
    engine::Debug::LogWarning(std::string("No active \"") + kParentName + "\" object for the scene events: \"" +
                              kObjectName + "\" is made at the scene root");
  engine::SceneObject* object = scene.CreateObject(kObjectName, parent);
  KvEventController* runner = object->AddComponent<KvEventController>();
  instance = runner;
  return runner;
}

void KvEventController::OnDestroy() {
  // A replacement may already be stored, since Instance() passes over a runner that is about to
  // go. Resetting without this test would lose the new one.
  if (instance == this) instance.reset();
}

// Null means that the events run whatever the state of the list's object.
engine::SceneObject* KvEventController::WatchedObject(const KvEventSystem& eventSystem) const {
  return eventSystem.invokeWhileObjectIsActive ? eventSystem.obj.get() : nullptr;
}

void KvEventController::InvokeEvents(const std::vector<KvEvent>& events) { KvEvent::InvokeAll(*this, events); }

void KvEventController::InvokeEvents(const KvEventSystem& eventSystem) {
  if (eventSystem.isSequence) {
    StartRoutine(SequenceEventsCo(eventSystem));
    return;
  }
  engine::SceneObject* watched = WatchedObject(eventSystem);
  for (const KvEvent& e : eventSystem.events) StartRoutine(e.InvokeDelayed(watched));
}

void KvEventController::InvokeEvents(const KvEventSystem& eventSystem, int index) {
  // Negative values are rejected before the cast to size_t, which would turn them into huge
  // indices.
  if (index < 0 || index >= int(eventSystem.events.size())) return;
  StartRoutine(eventSystem.events[size_t(index)].InvokeDelayed(WatchedObject(eventSystem)));
}

// The list is taken by value because the routine reads it across many frames.
engine::Routine KvEventController::SequenceEventsCo(KvEventSystem eventSystem) {
  for (const KvEvent& e : eventSystem.events) {
    bool dropped = false;
    // Watches `obj` whatever `invokeWhileObjectIsActive` says. Delays add up: with 1 and 2
    // seconds, the second event fires about 3 seconds after the start.
    co_await KvEvent::WaitDelay(e.delayTime, eventSystem.obj, dropped);
    if (dropped) co_return;
    e.Fire();
  }
}

ENGINE_REGISTER_TYPE(KvEventController) {}
