/*
 * Switches a component between live and not live, and passes its routines and delayed calls on to
 * the scheduler. SetEnabled pairs OnEnable with OnDisable through live_ and tells the engine when
 * to add the component to its passes or take it out. The scheduler is reached through the object,
 * its scene and the engine, so the stop, cancel and query calls do nothing, or answer false, while
 * no object is attached.
 */
#include "engine/core/component.h"

#include <cstddef>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

namespace engine {

ENGINE_REGISTER_TYPE(Component) {}

namespace {
// A subclass with four bytes of fields keeps to one 64-byte block.
struct SmallSubclass final : Component {
  int field = 0;
};
static_assert(sizeof(SmallSubclass) == 64);
}  // namespace

Component::~Component() {
  // The lifecycle state on the first line (see the fields; offsetof on this class is a compiler
  // extension here).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  static_assert(sizeof(Component) == 64 && offsetof(Component, listSlots_) + sizeof(listSlots_) == 60);
#pragma GCC diagnostic pop
}

const std::string& Component::name() const {
  // The result is a reference, so the empty name needs storage that outlives the call.
  static const std::string none;
  return object_ ? object_->name() : none;
}

bool Component::CompareTag(std::string_view tag) const { return object_ && object_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // On an inactive object only the flag changes; no hook runs here.
  if (!object_ || destroyed_ || !object_->activeInHierarchy()) return;
  Engine& engine = object_->scene().engine();
  if (on) {
    if (live_) return;
    // Set before the hook: if OnEnable disables the component again, the nested call sees it live
    // and runs OnDisable, and the check after the hook then keeps it out of the engine's lists.
    live_ = true;
    GuardedCall(this, "OnEnable", [this] { OnEnable(); });
    if (live_) engine.ComponentWentLive(*this);
  } else if (live_) {
    // Cleared, and the lists left, before the hook, so that an OnDisable which enables the
    // component again goes through a full OnEnable and its joining is not undone afterwards.
    live_ = false;
    engine.ComponentLeftLive(*this);
    GuardedCall(this, "OnDisable", [this] { OnDisable(); });
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!routine.valid()) return {};
  if (!object_ || !object_->activeInHierarchy()) {
    Debug::LogError("Routine couldn't be started because the object '" + name() + "' is inactive");
    return {};
  }
  return object_->scene().engine().scheduler().Start(this, std::move(routine));
}

namespace {
RoutineHandle StartByName(Component& c, std::string_view method, std::span<const Value> args) {
  // The argument count is part of the lookup: a name given with one argument does not find the
  // method by its zero-argument form.
  const MethodInfo* m = c.GetType().FindMethod(method, int(args.size()));
  if (!m || !m->returnsRoutine) {
    Debug::LogError("Routine '" + std::string(method) + "' couldn't be started: " + c.GetType().name() +
                    " has no such routine method");
    return {};
  }
  if (!c.gameObject().activeInHierarchy()) {
    Debug::LogError("Routine couldn't be started because the object '" + c.name() + "' is inactive");
    return {};
  }
  MethodResult r;
  // The call makes the routine, which the scheduler takes over below; bad arguments come back in
  // r.error.
  if (!Guarded(&c, m->name.c_str(), [&] { r = m->call(&c, args); })) return {};
  if (r.error) {
    Debug::LogError("Routine '" + std::string(method) + "' arguments: " + r.error->ToString());
    return {};
  }
  if (!r.routine) return {};
  // The name goes along so that StopRoutine(name) can find this routine; one started from a
  // Routine object carries none.
  return c.gameObject().scene().engine().scheduler().Start(&c, std::move(*r.routine), std::string(method));
}
}  // namespace

RoutineHandle Component::StartRoutine(std::string_view method) { return StartByName(*this, method, {}); }

RoutineHandle Component::StartRoutine(std::string_view method, const Value& arg) {
  // Views the caller's value without copying it; the method is called before this returns.
  return StartByName(*this, method, std::span<const Value>(&arg, 1));
}

void Component::StopRoutine(const RoutineHandle& h) {
  if (object_) object_->scene().engine().scheduler().Stop(h);
}

void Component::StopRoutine(std::string_view method) {
  if (object_) object_->scene().engine().scheduler().StopNamed(this, method);
}

void Component::StopAllRoutines() {
  if (object_) object_->scene().engine().scheduler().StopAll(this);
}

void Component::Invoke(std::string_view method, float delay) {
  // Checked now, so a wrong name is reported at the request and not when the delay runs out.
  if (!GetType().FindMethod(method, 0)) {
    Debug::LogError("Trying to Invoke method: " + GetType().name() + "." + std::string(method) + " couldn't be called.");
    return;
  }
  // The period of -1 marks a call that does not repeat.
  object_->scene().engine().scheduler().Invoke(this, std::string(method), delay, -1);
}

void Component::InvokeRepeating(std::string_view method, float firstDelay, float period) {
  if (!GetType().FindMethod(method, 0)) {
    Debug::LogError("Trying to Invoke method: " + GetType().name() + "." + std::string(method) + " couldn't be called.");
    return;
  }
  // A negative period would read as a single call, so -2 becomes 0 and the call still repeats.
  object_->scene().engine().scheduler().Invoke(this, std::string(method), firstDelay, period < 0 ? 0 : period);
}

void Component::CancelInvoke() {
  if (object_) object_->scene().engine().scheduler().CancelInvoke(this);
}

void Component::CancelInvoke(std::string_view method) {
  if (object_) object_->scene().engine().scheduler().CancelInvoke(this, method);
}

bool Component::IsInvoking() const { return object_ && object_->scene().engine().scheduler().IsInvoking(this); }

bool Component::IsInvoking(std::string_view method) const {
  return object_ && object_->scene().engine().scheduler().IsInvoking(this, method);
}

}  // namespace engine
