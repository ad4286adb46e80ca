/*
 * Runs the calls stored as data in an event list, and converts such calls to and from values. A
 * raise resolves the target, tries methods by name and argument count on it and its components,
 * then a field, then a method without parameters, and logs an error when nothing matches. The
 * lookup goes through the registered type information, so only registered names can be reached.
 * Exceptions and conversion errors end in the log, so one failing call does not stop those after
 * it.
 */
#include "engine/core/event_list.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace detail {

// Ids start at 1, so a ListenerId left at 0 matches no listener. The counter is shared by all
// events, whatever their argument types.
ListenerId NextListenerId() {
  static ListenerId next = 1;
  return next++;
}

// Lets the Event template reach Guarded without event.h having to include engine.h.
bool GuardedCall(const Object* context, const char* what, const std::function<void()>& f) {
  return Guarded(context, what, f);
}

namespace {

// Two kinds of failure are told apart: an exception is logged by Guarded and leaves r as
// constructed, while an error returned in r is logged here with type, method and object name.
bool CallMethod(Object* target, const MethodInfo& m, std::span<const Value> args) {
  MethodResult r;
  Guarded(target, m.name.c_str(), [&] { r = m.call(target, args); });
  if (r.error) {
    Debug::LogError("Event call " + target->GetType().name() + "." + m.name + " on '" + target->name() +
                    "': " + r.error->ToString());
    return true;
  }
  if (r.routine) {
    auto* c = dynamic_cast<Component*>(target);
    if (c) c->StartRoutine(std::move(*r.routine));
  }
  return true;
}

// The method of that name and argument count whose parameters take the arguments' kinds (an
// object for a link, any other value for the rest), so a name may have a form for an object and
// a form for a value; else the first of that name and count.
const MethodInfo* FindOverload(const TypeInfo& type, const std::string& name, std::span<const Value> args) {
  const MethodInfo* first = nullptr;
  for (const MethodInfo* m : type.FindMethods(name)) {
    if (m->argCount() != int(args.size())) continue;
    if (!first) first = m;
    bool fits = true;
    for (size_t i = 0; i < args.size() && fits; ++i)
      fits = args[i].isNull() || m->params[i].link == (args[i].kind() == Value::Kind::Object);
    if (fits) return m;
  }
  return first;
}

}  // namespace

void InvokePersistentCall(const PersistentCall& call, std::span<const Value> eventArgs) {
  Object* target = call.target.get();
  if (!target || call.method.empty()) return;
  // A constant replaces the event's arguments entirely. The span points into call, so call must
  // stay alive until the method returns.
  const std::span<const Value> args = call.hasArgument ? std::span<const Value>(&call.argument, 1) : eventArgs;

  std::vector<Object*> candidates{target};
  if (auto* so = dynamic_cast<SceneObject*>(target))
    for (Component* c : so->components()) candidates.push_back(c);

  // The first candidate with a match takes the call and the search ends, so two components with
  // the same method do not both run.
  for (Object* o : candidates)
    if (const MethodInfo* m = FindOverload(o->GetType(), call.method, args)) {
      CallMethod(o, *m, args);
      return;
    }
  // Fields come after the methods of all candidates, so a component's method wins over a field of
  // that name on the target itself.
  if (args.size() == 1) {
    for (Object* o : candidates)
      if (const FieldInfo* f = o->GetType().FindField(call.method)) {
        ConvertContext ctx;
        ConvertResult err;
        Guarded(o, f->name.c_str(), [&] { err = f->set(static_cast<void*>(o), args[0], ctx); });
        if (err) Debug::LogError("Event call setting " + o->GetType().name() + "." + f->name + ": " + err->ToString());
        return;
      }
  }
  // An event's own arguments may be dropped: an EventList<int> can call a method without
  // parameters. A constant is never dropped this way; such a call ends in the error below.
  if (!call.hasArgument && !args.empty()) {
    for (Object* o : candidates)
      if (const MethodInfo* m = o->GetType().FindMethod(call.method, 0)) {
        CallMethod(o, *m, {});
        return;
      }
  }
  Debug::LogError("Event call: no method '" + call.method + "' taking " + std::to_string(args.size()) +
                  " arguments on '" + target->name() + "'");
}

}  // namespace detail

Value ValueTraits<PersistentCall>::To(const PersistentCall& c) {
  Value::Record r;
  r.emplace_back("target", Value::FromObject(c.target.get()));
  r.emplace_back("method", c.method);
  if (c.hasArgument) r.emplace_back("arg", c.argument);
  return r;
}

// Fills a local call and moves it to out only at the end, so a failed conversion leaves out as it
// was. Absent keys keep their defaults.
ConvertResult ValueTraits<PersistentCall>::From(const Value& v, PersistentCall& out, const ConvertContext& ctx) {
  if (v.kind() != Value::Kind::Record) return ConvertFail(detail::ExpectMessage("persistent call", v));
  PersistentCall c;
  for (const auto& [key, value] : v.AsRecord()) {
    if (key == "target") {
      if (auto err = ValueTraits<Ref<Object>>::From(value, c.target, ctx)) return std::move(err->Prefix("/target"));
    } else if (key == "method") {
      if (auto err = ValueTraits<std::string>::From(value, c.method, ctx)) return std::move(err->Prefix("/method"));
    } else if (key == "arg") {
      // The key alone marks a constant, so an "arg" of null is still one argument.
      c.hasArgument = true;
      c.argument = value;
    } else if (ctx.strictFields) {
      return ConvertError{"/" + Debug::Excerpt(key, 40), "unknown field of persistent call"};
    }
  }
  out = std::move(c);
  return {};
}

}  // namespace engine
