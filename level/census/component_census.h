#pragma once

// The live components of one class (subclasses included), each listed from its making to its end
// by a member it carries, and searches of a subtree that go down only the branches holding one:
// what a whole-tree search would find, at the cost of what there is to find rather than of the
// size of the tree.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace census {

// The objects that have a listed component on them or under them (in any scene), as found when
// made: a branch of a tree that none of them starts holds none.
class Branches {
 public:
  bool Holds(const engine::SceneObject* o) const { return std::binary_search(objects_.begin(), objects_.end(), o); }
  bool empty() const { return objects_.empty(); }

 private:
  template <class T>
  friend class ComponentCensus;
  std::vector<const engine::SceneObject*> objects_;  // sorted
};

template <class T>
class ComponentCensus {
 public:
  // Carried by T as a member made with its owner: `census::ComponentCensus<T>::Entry census_{this};`.
  class Entry {
   public:
    explicit Entry(const T* owner) : owner_(owner), slot_(Live().size()) { Live().push_back(this); }
    ~Entry() {
      std::vector<Entry*>& live = Live();
      live[slot_] = live.back();
      live[slot_]->slot_ = slot_;
      live.pop_back();
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

   private:
    friend class ComponentCensus;
    const T* owner_;
    size_t slot_;  // place in Live()
  };

  static size_t count() { return Live().size(); }

  // The objects with a T on or under them, now.
  static Branches Find() {
    Branches b;
    for (const Entry* e : Live()) {
      const engine::Component& c = *e->owner_;
      if (!c.attached()) continue;  // still being made: on no object yet
      for (const engine::Transform* t = &c.transform(); t; t = t->parent()) b.objects_.push_back(&t->gameObject());
    }
    std::sort(b.objects_.begin(), b.objects_.end());
    b.objects_.erase(std::unique(b.objects_.begin(), b.objects_.end()), b.objects_.end());
    return b;
  }

  // root.GetComponentsInChildren<T>(true): the T components on `root` and under it, inactive
  // objects included, depth first in child and component order. Only the branches that hold one
  // are walked; the others would add nothing.
  static std::vector<T*> InTree(const engine::SceneObject& root) { return InTree(root, Find()); }
  static std::vector<T*> InTree(const engine::SceneObject& root, const Branches& branches) {
    std::vector<T*> out;
    if (branches.Holds(&root)) Collect(root, branches, out);
    return out;
  }

 private:
  static std::vector<Entry*>& Live() {
    // Never freed: a component may end after the program's statics.
    static std::vector<Entry*>* live = new std::vector<Entry*>();
    return *live;
  }

  static void Collect(const engine::SceneObject& o, const Branches& branches, std::vector<T*>& out) {
    for (int i = 0, n = o.componentCount(); i < n; ++i)
      if (T* p = engine::detail::ComponentCast<T>(o.GetComponentAtIndex(i))) out.push_back(p);
    for (const engine::SceneObject* child : o.transform().children())
      if (branches.Holds(child)) Collect(*child, branches, out);
  }
};

}  // namespace census
