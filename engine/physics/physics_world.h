#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/static_tree.h"

namespace engine {

class Collider2D;
struct Collision2D;
class Scene;
class Transform;

// The 2D collision world of one engine: the live colliders in a broad-phase tree, point queries,
// and contact bookkeeping at each fixed step. Contacts come from overlap tests alone: the pairs
// overlapping at this step are compared with those of the last; a new pair reports enter, a
// continuing one stay, a vanished one exit. A pair reports trigger contacts when either collider
// is a trigger and collisions when both are solid (a pair whose kind changes exits and enters
// again). Colliders of the same body (or, without bodies, of the same object) never pair.
//
// Only colliders whose shape, place or trigger flag changed since the last step are paired
// afresh; the contacts between the others stand as they were. A collider's transform is watched
// (Transform::Watch), so a move anywhere on its parent chain lists it for a refresh at the next
// query or step, and nothing else is looked at. Colliders that have stood still for a while (two
// frames, or many queries) are packed into a static tree, rebuilt when enough of them gathered;
// the others, and any that moves again, sit in Box2D's dynamic tree.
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
  size_t colliderCount() const { return liveCount_; }
  // Pairs in contact after the last step.
  size_t contactCount() const { return contacts_.size() - goneCount_; }
  // Whether the two colliders were in contact after the last step.
  bool AreTouching(const Collider2D& a, const Collider2D& b) const;
  // A body came or went: which colliders belong together may have changed.
  void BodiesChanged() { regroup_ = true; }

 private:
  friend class Collider2D;
  struct Tree;
  // One pair in contact; `a` has the lower component order. Pointers stay valid while the pair is
  // listed: a collider leaving the world takes its pairs out first. A pair taken out between
  // steps stays in place marked gone (so the places of the others hold) until the next step
  // closes the gaps. Its key (ContactKey) is kept apart, as the reports read only this.
  struct ReportPair;
  struct Contact {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    // By the kind (`trigger`, which a pair keeps): a trigger's receivers or a collision's reports.
    union {
      // A trigger side's one receiver, when it has exactly one (taken with the listener flags);
      // `a`'s side first.
      Component* hears[2] = {nullptr, nullptr};
      // A standing collision's reports, kept from step to step (see KeptReport).
      ReportPair* reports;
    };
    bool trigger = false;
    // Which sides heard the enter: only they hear the exit.
    bool aEntered = false, bEntered = false;
    // Which sides have a component that hears this kind of contact (see listenersSeen_).
    bool aListens = false, bListens = false;
    bool gone = false;
    bool started = false;  // found in this step (its enter is being reported)
  };
  // A standing trigger pair heard on one side only, by its one receiver: that receiver and the
  // other side's collider (a null receiver for any other pair). The stay loop reports such a pair
  // from this alone, 16 bytes instead of the pair's 40. A pair marked gone keeps its entry, so the
  // entries serve only while no pair is marked gone.
  struct SoleStay {
    Component* receiver = nullptr;
    Collider2D* other = nullptr;
  };
  static SoleStay SoleStayOf(const Contact& c) {
    if (c.gone || c.started || !c.trigger || !c.aEntered || !c.bEntered || c.aListens == c.bListens) return {};
    const int side = c.bListens;
    if (!c.hears[side]) return {};
    return {c.hears[side], side == 0 ? c.b : c.a};
  }
  // The component orders of a listed pair's colliders (`lo` is `a`'s); with `trigger`, its key.
  struct ContactKey {
    uint64_t lo = 0, hi = 0;
  };
  // A pair with its key, as a step finds it and as it ends.
  struct KeyedContact {
    ContactKey key;
    Contact contact;
  };
  // The collision reports of a listed pair's two sides: what they tell changes little from one
  // step to the next, so they are filled again only where it changed (each reference set is a
  // count kept in step across threads).
  Collision2D* KeptReport(Contact& c, int side);
  void ReleaseReports(Contact& c);
  static bool KeyLess(const ContactKey& x, bool xTrigger, const ContactKey& y, bool yTrigger) {
    if (x.lo != y.lo) return x.lo < y.lo;
    if (x.hi != y.hi) return x.hi < y.hi;
    return xTrigger < yTrigger;
  }
  // Orders of pairs and of index entries, as objects: the sorts inline them.
  struct KeyedOrder {
    bool operator()(const KeyedContact& x, const KeyedContact& y) const {
      return KeyLess(x.key, x.contact.trigger, y.key, y.contact.trigger);
    }
  };
  static constexpr KeyedOrder KeyedLess{};
  // A pair a step found, before it is compared with the standing ones: its key, the kind in the
  // lowest bit of `hiKind` (so that two words order it as KeyLess does), and its colliders (a null
  // `a` once it was found standing). The rest of a pair is made only for those that start.
  struct FoundPair {
    uint64_t lo = 0, hiKind = 0;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool trigger() const { return hiKind & 1; }
    ContactKey key() const { return {lo, hiKind >> 1}; }
  };
  static uint64_t HiKind(uint64_t hi, bool trigger) { return hi << 1 | uint64_t(trigger); }
  struct FoundOrder {
    bool operator()(const FoundPair& x, const FoundPair& y) const {
      return x.lo != y.lo ? x.lo < y.lo : x.hiKind < y.hiKind;
    }
  };
  // The first place from `from` on whose pair's key is not less than the key.
  size_t LowerBound(size_t from, const ContactKey& key, bool trigger) const;
  enum class Phase { Enter, Stay, Exit };
  static constexpr uint32_t kNoLeaf = ~uint32_t(0);
  // A collider's proxy while it waits in joining_.
  static constexpr int32_t kJoining = -2;
  // Standing still means no refresh for kSettleFrames frames, or for kSettleSyncs syncs (queries
  // and steps) where frames do not advance; the static tree is rebuilt for kSettleBatch colliders
  // at least, and looked at again kSettleCooldown syncs after a look.
  static constexpr uint64_t kSettleFrames = 2, kSettleSyncs = 256, kSettleCooldown = 16;
  static constexpr size_t kSettleBatch = 32;

  void Attach(Collider2D& c);
  // Leaves the world; with `report`, the exits of its contacts are reported at once.
  void Detach(Collider2D& c, bool report = true);
  // Takes the collider's pairs out (marked gone), appending to `ended`, in key order, those whose
  // exit may be heard (none when `heard` is false).
  void TakeContactsOf(Collider2D& c, std::vector<Contact>& ended, bool heard);
  // Counts the pair at that place as marked gone.
  void NoteGone(size_t place) {
    ++goneCount_;
    gonePlaces_.push_back(uint32_t(place));
  }
  // Closes the gaps of the pairs taken out.
  void CloseContactGaps();
  // Moves the pairs to new places: the standing ones without those marked gone, and each pair of
  // fresh[0, found) that starts (a non-null `a`; `starting` of them, in key order) where its key
  // goes. The heard places and the index of later sides follow.
  void MovePairs(const FoundPair* fresh, size_t found, size_t starting);
  // Whether byHi_ may serve (made now when these places were scanned once already).
  bool UseIndex();
  // The listed pairs whose later side, or earlier side, has that order (byHi_ valid for the first).
  template <class F>
  void ForEachLaterSide(uint64_t order, F&& f);
  template <class F>
  void ForEachEarlierSide(uint64_t order, F&& f);
  void MarkDirty(Collider2D& c);
  // Brings cached shapes up to date with the transforms.
  void Sync();
  void MarkMoved(Transform& t);
  void Refresh(Collider2D& c);
  // Finds the pairs of the colliders that changed and compares them with the standing ones.
  void Repair();
  // Sorts fresh_ by FoundOrder.
  void SortFound();
  // Every collider whose tree box overlaps `box`.
  template <class F>
  void QueryTrees(const physics::Aabb2& box, F&& f);
  template <class F>
  void QueryPoint(Vector2 point, int layerMask, F&& f);
  // Moves the colliders that stood still long enough into a new static tree.
  void MaybeSettle();
  void RemoveFromTrees(Collider2D& c);
  // Puts the collider into the dynamic tree, by its cached shape.
  void AddProxy(Collider2D& c);
  // And lists it among the moving ones.
  void AddMoving(Collider2D& c);
  // Puts the colliders that joined since the last sync into a tree.
  void AddJoining();
  // Builds the static tree again of the colliders in it and those `more(items)` appends.
  template <class F>
  void BuildStill(F&& more);
  // Takes the proxies of the colliders that left the dynamic tree out of it.
  void DropLeftProxies();
  // Blanks the leaves of the colliders that left the static tree.
  void DropLeftLeaves();
  // The listed contact with that key, or null (a callback may have ended it).
  Contact* FindContact(const ContactKey& key, bool trigger);
  // Reports an ended contact to the sides that heard its enter.
  void ReportExit(const Contact& contact);
  // Reports to the sides of the contact at `index`, while it stays listed. `current` is whether
  // the listener flags hold now (ListenersCurrent); the answer is whether they hold after the
  // reports. Only a callback can change that, so it is asked again only after one.
  // `from` is the first side reported (1: the earlier side's report went out already).
  bool ReportCurrent(size_t index, Phase phase, bool current, int from = 0);
  // `kept` is the pair's own collision report for the side (used outside nested reports).
  void ReportSide(Collider2D& self, Collider2D& other, bool trigger, Phase phase, Collision2D* kept = nullptr);
  // Whether a component of the collider's object or of its body's object hears the kind.
  static bool Listens(const Collider2D& c, bool trigger);
  // The listener flags and sole receivers of both sides.
  static void TakeListenersOf(Contact& c);
  // The collider's receivers (its object's components, then its body's object's, that take a
  // contact hook), taken again when its scene changed who hears what.
  static void TakeReceivers(const Collider2D& c);
  // The listener flags of the contacts hold while no scene of the world changed who hears what
  // (Scene::receiverVersion) since they were taken.
  [[gnu::always_inline]] bool ListenersCurrent() const {
    if (scenes_.size() == 1 && listenersSeen_.size() == 1)  // the usual case, asked at every report
      return listenersSeen_[0].first == scenes_[0].first && listenersSeen_[0].second == scenes_[0].first->receiverVersion();
    return AllListenersCurrent();
  }
  bool AllListenersCurrent() const;
  // Takes the listener flags again where a scene changed who hears what: the pairs of the
  // colliders on or under the objects the scenes noted (Scene::TakeReceiverChanges), or every
  // pair when a scene lost count or the scenes are others than when the flags were last taken.
  void TakeListeners();
  void TakeListenersOfChanged();
  // The colliders of this world on the transform's object and under it.
  template <class F>
  void ForEachWatchedCollider(const Transform& t, F&& f);
  bool SideListens(const Contact& contact, bool sideA) const {
    // A report may have changed a scene since the flags were taken: then each side is asked.
    if (!ListenersCurrent()) return Listens(sideA ? *contact.a : *contact.b, contact.trigger);
    return sideA ? contact.aListens : contact.bListens;
  }
  void CountScene(Scene& scene, int n);

  std::unique_ptr<Tree> tree_;
  physics::StaticTree<Collider2D> still_;
  // Those in the dynamic tree. A collider leaving this list or live_ blanks its place (null);
  // the blanks are closed at a sync once they outnumber the others (CloseBlanks), and every
  // walk of the lists passes over them. The counts are of the colliders listed.
  LargeVector<Collider2D*> moving_;
  size_t movingCount_ = 0;
  // The collider of each proxy of the dynamic tree, null for one whose collider left: such
  // proxies stay in the tree until the end of the next sync (leftProxies_), and queries pass
  // over them.
  std::vector<Collider2D*> proxyOwners_;
  std::vector<int32_t> leftProxies_;
  // The static tree's leaves whose colliders left it, blanked at the start of the next sync;
  // until then nothing reads the tree (every query and step syncs first).
  std::vector<uint32_t> leftLeaves_;
  // Colliders new to the trees since the last sync (blanked when they leave first): every query
  // and step syncs before it looks, so they are in a tree by then.
  LargeVector<Collider2D*> joining_;
  size_t joiningCount_ = 0;
  uint64_t syncs_ = 0, nextSettle_ = 0;
  physics::StaticTree<Collider2D>::Items settleScratch_;
  LargeVector<Collider2D*> live_;
  size_t liveCount_ = 0;
  // Closes a list's blanks; each collider that stays gets its new place in `slot`.
  template <class Slot>
  static void CloseBlanks(LargeVector<Collider2D*>& list, size_t count, Slot Collider2D::*slot);
  std::vector<Collider2D*> dirty_;   // shape fields changed
  LargeVector<Collider2D*> moved_;   // refreshed since the last step
  // A list with room kept before its first element and after its last: pairs put in or taken out
  // near either end move only those on that side (see MovePairs).
  template <class T>
  class Places {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

   public:
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Free places before the first, and after the last.
    size_t room() const { return size_t(data_ - store_.get()); }
    size_t backRoom() const { return capacity_ - room() - size_; }
    // `n` long with `room` free places before it and as many at least after it; what it holds is
    // left as it lies, or, when the store grows, unset (the places are written before they are
    // read). A store that grows takes some to spare, so that counts going up and down again do
    // not allocate.
    void Reset(size_t room, size_t n) {
      if (capacity_ < 2 * room + n) Grow(2 * room + n + n / 2);
      data_ = store_.get() + room;
      size_ = n;
    }
    // A store at least as large as the other's (a spare list kept for trading places); what it
    // holds is unset.
    void Match(const Places& o) {
      if (capacity_ < o.capacity_) Grow(o.capacity_);
    }
    // Begins `by` places on (before, when negative), `size` long; the places in between keep what
    // they hold.
    void Reframe(std::ptrdiff_t by, size_t size) {
      data_ += by;
      size_ = size;
    }
    void swap(Places& o) {
      store_.swap(o.store_);
      std::swap(capacity_, o.capacity_);
      std::swap(data_, o.data_);
      std::swap(size_, o.size_);
    }

   private:
    struct Free {
      size_t bytes;  // of the store, set with it
      void operator()(T* p) const { detail::FreeListBlock<alignof(T)>(p, bytes); }
    };
    // Memory only: no place is written until it is used, so a large store touches no more pages
    // than its pairs fill.
    void Grow(size_t n) {
      n = std::max(n, capacity_ + capacity_ / 2);
      if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
      T* fresh = static_cast<T*>(detail::AllocateListBlock<alignof(T)>(n * sizeof(T)));
      store_.reset(fresh);
      store_.get_deleter().bytes = n * sizeof(T);
      capacity_ = n;
      data_ = fresh;
      size_ = 0;
    }
    std::unique_ptr<T, Free> store_;
    size_t capacity_ = 0;
    T* data_ = nullptr;
    size_t size_ = 0;
  };
  Places<Contact> contacts_;         // in key order
  Places<ContactKey> keys_;          // keys_[i] is contacts_[i]'s
  // soleStays_[i] is contacts_[i]'s; made with the places, taken again with the listener flags
  // and when a pair's enter was reported.
  Places<SoleStay> soleStays_;
  // The places of the pairs a side of which hears them (by the listener flags), in order; made
  // again whenever places change or the flags are taken.
  LargeVector<uint32_t> listened_;
  size_t goneCount_ = 0;             // of them marked gone,
  std::vector<uint32_t> gonePlaces_;  // at these places
  uint64_t contactsVersion_ = 0;     // advances whenever places in contacts_ change
  // The places in contacts_ by the later side's order (the earlier side's pairs lie together
  // anyway), made on demand while contacts_ keeps its places: a teardown finds each collider's
  // pairs without scanning them all. Made after a few looks at the same places (UseIndex).
  struct ByHi {
    uint64_t hi;
    uint32_t index;
  };
  struct ByHiOrder {
    bool operator()(const ByHi& x, const ByHi& y) const { return x.hi != y.hi ? x.hi < y.hi : x.index < y.index; }
  };
  static constexpr ByHiOrder ByHiLess{};
  // Once made, byHi_ follows the places as they change: the old places in [from, to) move by `by`,
  // `remap_` holds each other old place's new one (kNoPlace for a pair that left), `added` the
  // places of the pairs that came in.
  static constexpr uint32_t kNoPlace = ~uint32_t(0);
  void CarryIndex(const LargeVector<uint32_t>* added, size_t from, size_t to, std::ptrdiff_t by);
  LargeVector<ByHi> byHi_, byHiNext_;
  LargeVector<uint32_t> remap_;
  // Where the last look for a collider's pairs (ForEachLaterSide, ForEachEarlierSide) ended; the
  // next look searches outward from there. Colliders of a subtree leave in order, so the next
  // one's pairs lie a few places on. Any place gives the same answer, so they need not follow
  // the lists.
  size_t laterNear_ = 0, earlierNear_ = 0;
  uint64_t byHiVersion_ = ~uint64_t(0);
  uint64_t scanVersion_ = ~uint64_t(0);  // contacts scanned without the index,
  int scans_ = 0;                        // so many times
  Engine* engine_ = nullptr;            // of the colliders (one engine's system)
  bool regroup_ = false;
  // The scenes of the live colliders, with how many each has (their moves are taken at a sync).
  std::vector<std::pair<Scene*, int>> scenes_;
  std::vector<std::pair<const Scene*, uint64_t>> listenersSeen_;  // scene receiver versions
  // Scratch of a step, kept for their capacity.
  LargeVector<FoundPair> fresh_, foundScratch_;
  LargeVector<uint32_t> foundCounts_;
  std::vector<KeyedContact> ended_;
  Places<Contact> next_;
  Places<ContactKey> nextKeys_;
  Places<SoleStay> nextSoleStays_;
  LargeVector<uint32_t> insertAt_;  // MovePairs' places of the pairs that start
  std::vector<Contact> detachRoom_;  // Detach's list of the pairs taken out
  LargeVector<uint32_t> started_;
  // TakeListenersOfChanged's colliders (each marked retakeListed_) and pairs whose heard state
  // flipped, and a list of heard places being made.
  std::vector<Collider2D*> retake_;
  std::vector<uint32_t> flipped_;
  LargeVector<uint32_t> listenedNext_;
  // Collision reports by nesting depth (a callback may cause reports inside reports).
  std::vector<std::unique_ptr<Collision2D>> reports_;
  int reportDepth_ = 0;
  std::vector<std::unique_ptr<ReportPair>> reportPairs_;
  std::vector<ReportPair*> freeReportPairs_;
};

}  // namespace engine
