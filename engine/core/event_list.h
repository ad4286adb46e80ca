#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/registry.h"

namespace engine {

// One authored call of an event list: a target object or component, a method (or field) name,
// and an optional constant argument. Without a constant the call takes the event's own arguments.
struct PersistentCall {
  Ref<Object> target;
  std::string method;
  bool hasArgument = false;
  Value argument;
};

template <>
struct ValueTraits<PersistentCall> {
  static const char* Name() { return "persistent call"; }
  // {"target": <ref>, "method": "Name", "arg": <value>}; "arg" present means a constant.
  static Value To(const PersistentCall& c);
  static ConvertResult From(const Value& v, PersistentCall& out, const ConvertContext& ctx);
};

namespace detail {
// Calls `call` with the event's arguments: a method of that name and argument count on the
// target (on a scene object: the object's own, then each component's in order; of several such
// methods the one whose parameters take the arguments' kinds, an object or a value), else a field
// of that name for one argument. Routine methods start on their component. Errors are logged.
void InvokePersistentCall(const PersistentCall& call, std::span<const Value> eventArgs);
}  // namespace detail

// A designer-wired event list: authored persistent calls, then code listeners, in order. A raise
// calls the code listeners present when it began, so one that an authored call removes (a
// component disabled by it) still runs for that raise.
template <class... Args>
class EventList {
 public:
  std::vector<PersistentCall> persistentCalls;

  ListenerId AddListener(typename Event<Args...>::Fn fn, const Object* owner = nullptr) {
    return listeners_.AddListener(std::move(fn), owner);
  }
  void RemoveListener(ListenerId id) { listeners_.RemoveListener(id); }
  void RemoveListeners(const Object* owner) { listeners_.RemoveListeners(owner); }
  // Removes the code listeners only; the authored calls stay.
  void RemoveAllListeners() { listeners_.RemoveAllListeners(); }
  size_t listenerCount() const { return listeners_.listenerCount(); }
  bool HasListener(ListenerId id) const { return listeners_.HasListener(id); }
  int GetPersistentEventCount() const { return int(persistentCalls.size()); }

  void Invoke(Args... args) const {
    if (persistentCalls.empty()) {
      listeners_.Invoke(args...);
      return;
    }
    const Event<Args...> listeners = listeners_;  // the code listeners as the raise begins
    const std::vector<Value> values{ValueTraits<std::remove_cvref_t<Args>>::To(args)...};
    const std::vector<PersistentCall> calls = persistentCalls;
    for (const PersistentCall& c : calls) detail::InvokePersistentCall(c, values);
    listeners.Invoke(args...);
  }

 private:
  Event<Args...> listeners_;
};

template <class... Args>
struct ValueTraits<EventList<Args...>> {
  static const char* Name() { return "event list"; }
  static Value To(const EventList<Args...>& e) { return ValueTraits<std::vector<PersistentCall>>::To(e.persistentCalls); }
  // An array of persistent calls, or {"calls": [...]}. Code listeners are kept.
  static ConvertResult From(const Value& v, EventList<Args...>& out, const ConvertContext& ctx) {
    if (const Value* calls = v.Find("calls")) return ValueTraits<std::vector<PersistentCall>>::From(*calls, out.persistentCalls, ctx);
    return ValueTraits<std::vector<PersistentCall>>::From(v, out.persistentCalls, ctx);
  }
};

}  // namespace engine
