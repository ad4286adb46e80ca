#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics_2d.h"

namespace engine {

class Collider2D;

// The 2D collision world of one engine: the live colliders in a broad-phase tree, point queries,
// and contact bookkeeping at each fixed step. Contacts come from overlap tests alone: the pairs
// overlapping at this step are compared with those of the last; a new pair reports enter, a
// continuing one stay, a vanished one exit. A pair reports trigger contacts when either collider
// is a trigger and collisions when both are solid (a pair whose kind changes exits and enters
// again). Colliders of the same body (or, without bodies, of the same object) never pair.
//
// Only colliders whose shape, place or trigger flag changed since the last step are paired
// afresh; the contacts between the others stand as they were.
//
// Reports go to every component of the collider's object and, when its body sits on another
// object, to that object's components as well. In one step exits are reported first, then
// enters, then stays, each in the order of the pairs' component orders; within a pair the
// earlier collider's side hears first.
class PhysicsWorld : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  void OnFixedStep() override;

  RaycastHit2D OverlapPoint(Vector2 point, int layerMask);
  std::vector<RaycastHit2D> OverlapPointAll(Vector2 point, int layerMask);

  // Colliders taking part now.
  size_t colliderCount() const { return live_.size(); }
  // Pairs in contact after the last step.
  size_t contactCount() const { return contacts_.size(); }
  // Whether the two colliders were in contact after the last step.
  bool AreTouching(const Collider2D& a, const Collider2D& b) const;
  // A body came or went: which colliders belong together may have changed.
  void BodiesChanged() { regroup_ = true; }

 private:
  friend class Collider2D;
  struct Tree;
  // Component orders of the pair (lower first) and whether it is a trigger contact.
  using PairKey = std::tuple<uint64_t, uint64_t, bool>;
  struct Contact {
    Ref<Collider2D> a, b;  // a has the lower order
    // Which sides heard the enter: only they hear the exit.
    bool aEntered = false, bEntered = false;
  };
  enum class Phase { Enter, Stay, Exit };

  void Attach(Collider2D& c);
  // Leaves the world; with `report`, the exits of its contacts are reported at once.
  void Detach(Collider2D& c, bool report = true);
  void MarkDirty(Collider2D& c);
  // Brings cached shapes up to date with the transforms.
  void Sync();
  void Refresh(Collider2D& c);
  template <class F>
  void QueryPoint(Vector2 point, int layerMask, F&& f);
  // Reports an ended contact to the sides that heard its enter.
  void ReportExit(const Contact& contact, bool trigger);
  // Reports to both sides of a contact in `contacts_`, while it stays there.
  void ReportCurrent(const PairKey& key, Phase phase);
  void ReportSide(Collider2D& self, Collider2D& other, bool trigger, Phase phase);

  std::unique_ptr<Tree> tree_;
  std::vector<Collider2D*> live_;
  std::vector<Collider2D*> dirty_;
  uint64_t syncedEpoch_ = ~uint64_t(0);
  std::map<PairKey, Contact> contacts_;
  bool regroup_ = false;
};

}  // namespace engine
