#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace engine {

using ListenerId = uint64_t;

namespace detail {
ListenerId NextListenerId();
bool GuardedCall(const Object* context, const char* what, const std::function<void()>& f);
}  // namespace detail

// A typed event with ordered listeners. A raise calls the listeners present when it began
// (listeners may subscribe, unsubscribe or raise other events inside it); a listener whose owner
// has been destroyed is skipped; an error in one listener is logged and the next one runs.
template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  ListenerId AddListener(Fn fn, const Object* owner = nullptr) {
    auto e = std::make_shared<Entry>();
    e->id = detail::NextListenerId();
    e->fn = std::move(fn);
    if (owner) {
      e->owner = owner->life();
      e->hasOwner = true;
    }
    entries_.push_back(e);
    return e->id;
  }

  void RemoveListener(ListenerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if ((*it)->id == id) {
        entries_.erase(it);
        return;
      }
  }

  // Every listener added with this owner.
  void RemoveListeners(const Object* owner) {
    std::erase_if(entries_, [owner](const std::shared_ptr<Entry>& e) {
      return e->hasOwner && e->owner && e->owner->target == owner;
    });
  }

  void RemoveAllListeners() { entries_.clear(); }
  size_t listenerCount() const { return entries_.size(); }
  bool HasListener(ListenerId id) const {
    for (const auto& e : entries_)
      if (e->id == id) return true;
    return false;
  }

  void Invoke(Args... args) const {
    if (entries_.empty()) return;
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& e : snapshot) {
      const Object* owner = nullptr;
      if (e->hasOwner) {
        owner = e->owner ? e->owner->target : nullptr;
        if (!owner) continue;
      }
      detail::GuardedCall(owner, "event listener", [&] { e->fn(args...); });
    }
  }

 private:
  struct Entry {
    ListenerId id = 0;
    Fn fn;
    detail::LifeHandle owner;
    bool hasOwner = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
