/*
 * Turns an authored call into a method found in the type registry and runs it, at once or as a
 * waiting routine. Both ways go through Resolve, which tries the receiver's class before extension
 * methods and boxes the arguments, and then Call, which runs the method under the engine's guard
 * and hands back its routine, if there is one. Invoke starts that routine and returns;
 * InvokeAndWait starts it and suspends on its handle. The method found is not cached, so each call
 * searches again.
 */
#include "presentation/multi_callback.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "presentation/multi_event_host.h"

namespace Holvet::Events {

namespace {

// A resolved call: the method, whether it is an extension method, and its boxed arguments.
struct Resolved {
  const engine::MethodInfo* method = nullptr;
  bool extension = false;
  std::vector<engine::Value> args;
};

std::optional<Resolved> Resolve(const MultiCallback& callback) {
  Resolved r;
  r.method = callback.GetMethodInfo();
  if (!r.method) {
    r.method = callback.GetExtensionMethodInfo();
    r.extension = true;
  }
  if (!r.method) return std::nullopt;
  // An extension method is static, so its receiver travels as argument zero: one authored argument
  // makes two boxed ones.
  if (r.extension) r.args.push_back(engine::Value::FromObject(callback.component.get()));
  for (const MultiArgument& a : callback.arguments) r.args.push_back(a.Object());
  return r;
}

// Calls the resolved method; the routine it made, if any.
std::optional<engine::Routine> Call(const MultiCallback& callback, const Resolved& r) {
  engine::Object* receiver = callback.component.get();
  engine::MethodResult result;
  // An empty result has three causes: the guard reported failure, the call returned an error, or
  // the method made no routine. Callers treat them alike.
  if (!engine::Guarded(receiver, r.method->name.c_str(), [&] { result = r.method->call(receiver, r.args); }))
    return std::nullopt;
  if (result.error) {
    engine::Debug::LogError("MultiCallback " + callback.method + " on " + (receiver ? receiver->name() : "none") +
                            ": " + result.error->ToString());
    return std::nullopt;
  }
  return std::move(result.routine);
}

// The component when it can own routines.
engine::Component* Behaviour(const MultiCallback& callback) {
  return dynamic_cast<engine::Component*>(callback.component.get());
}

// Runs a call's routine and notes the frame in which it ended.
engine::Routine RunNotingEnd(engine::Routine routine, std::shared_ptr<std::optional<uint64_t>> endedIn) {
  // Both parameters are held by value in the coroutine, so the shared frame number can still be
  // written if the waiting routine is gone.
  co_await routine;
  *endedIn = engine::Time::frameCount();
}

engine::Routine InvokeAndWait(MultiCallback callback) {
  if (callback.component) {
    if (std::optional<Resolved> r = Resolve(callback)) {
      engine::Component* owner = Behaviour(callback);
      // A component method's routine needs a component to run on; an extension routine runs on
      // the host when the component cannot own it.
      if (r->method->returnsRoutine && (owner || r->extension)) {
        if (!owner) owner = MultiEventHost::Instance();
        if (std::optional<engine::Routine> routine = Call(callback, *r)) {
          auto endedIn = std::make_shared<std::optional<uint64_t>>();
          engine::RoutineHandle h = owner->StartRoutine(RunNotingEnd(std::move(*routine), endedIn));
          // If the routine ends in frame 10 and this resumes in frame 10, the wait at the bottom
          // carries on into frame 11; if it resumes in 11 already, that extra wait is skipped.
          co_await h;
          // The wait on a handle notices the end in the frame after it when the routine ran
          // later in the frame's pass than this one: that frame is already the one after.
          if (*endedIn && engine::Time::frameCount() > **endedIn) co_return;
        }
      } else {
        Call(callback, *r);
      }
    }
  }
  // Also reached when the receiver is missing, nothing resolves or the call fails, so even those
  // cost a frame.
  co_await engine::WaitForFrame();
}

}  // namespace

bool MultiCallback::IsMethodMatches(const engine::MethodInfo& m) const {
  // The equal counts keep the index into m.params in range below.
  if (m.name != method || m.params.size() != arguments.size()) return false;
  for (size_t i = 0; i < arguments.size(); ++i)
    if (arguments[i].type != int(MultiArgument::MultiTypeOf(m.params[i]))) return false;
  return true;
}

bool MultiCallback::IsExtensionMethodMatches(const engine::TypeInfo& componentType, const engine::MethodInfo& m) const {
  if (m.name != method || m.params.size() != arguments.size() + 1) return false;
  const engine::ParamType& first = m.params.front();
  if (!first.link) return false;
  const engine::TypeInfo* extended = engine::TypeRegistry::Find(first.cpp);
  if (!extended || !componentType.IsSubclassOf(*extended)) return false;
  // Parameter 0 is the receiver, so argument 0 is compared with parameter 1.
  for (size_t i = 0; i < arguments.size(); ++i)
    if (arguments[i].type != int(MultiArgument::MultiTypeOf(m.params[i + 1]))) return false;
  return true;
}

const engine::MethodInfo* MultiCallback::GetMethodInfo() const {
  const engine::Object* receiver = component.get();
  if (!receiver) return nullptr;
  const std::vector<const engine::MethodInfo*> candidates = receiver->GetType().FindMethods(method);
  std::vector<engine::ParamType> types;
  for (const MultiArgument& a : arguments) types.push_back(a.Type());
  // The whole list is searched for exact types first, so for an Object argument an overload taking
  // engine::Object* wins over an earlier one taking SpriteRenderer*.
  for (const engine::MethodInfo* m : candidates)
    if (m->params == types) return m;
  for (const engine::MethodInfo* m : candidates)
    if (IsMethodMatches(*m)) return m;
  return nullptr;
}

const engine::MethodInfo* MultiCallback::GetExtensionMethodInfo() const {
  const engine::Object* receiver = component.get();
  if (!receiver) return nullptr;
  const engine::TypeInfo& componentType = receiver->GetType();
  // Scans the own methods of the registered types one by one, so the cost grows with the registry;
  // the first match ends it.
  for (const engine::TypeInfo* type : engine::TypeRegistry::All())
    for (const engine::MethodInfo& m : type->ownMethods())
      if (m.isStatic && IsExtensionMethodMatches(componentType, m)) return &m;
  return nullptr;
}

void MultiCallback::Invoke() const {
  if (!component) return;
  std::optional<Resolved> r = Resolve(*this);
  if (!r) return;
  std::optional<engine::Routine> routine = Call(*this, *r);
  if (!routine) return;
  engine::Component* owner = Behaviour(*this);
  if (!owner && r->extension) owner = MultiEventHost::Instance();
  if (owner) owner->StartRoutine(std::move(*routine));
}

engine::Routine MultiCallback::InvokeCoroutine() const { return InvokeAndWait(*this); }

}  // namespace Holvet::Events

ENGINE_REGISTER_TYPE(Holvet::Events::MultiCallback) {
  using Holvet::Events::MultiCallback;
  t.Field("target", &MultiCallback::target);
  t.Field("component", &MultiCallback::component);
  t.Field("method", &MultiCallback::method);
  t.Field("fullMethodName", &MultiCallback::fullMethodName);
  t.Field("arguments", &MultiCallback::arguments);
  t.Field("coroutine", &MultiCallback::coroutine);
  t.Field("waitForIt", &MultiCallback::waitForIt);
}
