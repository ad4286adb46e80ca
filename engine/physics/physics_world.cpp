#include "engine/physics/physics_world.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

struct PhysicsWorld::Tree {
  b2DynamicTree tree;
};

struct PhysicsWorld::ReportPair {
  Collision2D side[2];
};

namespace {

b2AABB ToB2(const physics::Aabb2& a) {
  b2AABB out;
  out.lowerBound.Set(a.lo.x, a.lo.y);
  out.upperBound.Set(a.hi.x, a.hi.y);
  return out;
}

// Adapts a callable to the tree's query callback; proxies that left (null owners) are passed over.
template <class F>
struct TreeQuery {
  const std::vector<Collider2D*>& owners;
  F f;
  bool QueryCallback(int32 proxy) {
    if (Collider2D* c = owners[size_t(proxy)]) f(c);
    return true;
  }
};

template <class F>
void QueryTree(const b2DynamicTree& tree, const std::vector<Collider2D*>& owners, const physics::Aabb2& box, F&& f) {
  TreeQuery<F&> q{owners, f};
  tree.Query(&q, ToB2(box));
}

// Whether `a` is preferred over `b` for a point query: nearer the camera, then later in order.
bool Nearer(const Collider2D& a, float az, const Collider2D& b, float bz) {
  if (az != bz) return az < bz;
  return a.order() > b.order();
}

// Runs a trigger hook of the phase (0 enter, 1 stay, 2 exit) on `c`.
template <int phase>
[[gnu::always_inline]] inline void DeliverTrigger(Component* c, Collider2D& other) {
  static constexpr const char* kNames[] = {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"};
  GuardedCall(c, kNames[phase], [&] {
    if constexpr (phase == 0) c->OnTriggerEnter2D(other);
    else if constexpr (phase == 1) c->OnTriggerStay2D(other);
    else c->OnTriggerExit2D(other);
  });
}

void DeliverTrigger(Component* c, Collider2D& other, int phase) {
  switch (phase) {
    case 0: DeliverTrigger<0>(c, other); break;
    case 1: DeliverTrigger<1>(c, other); break;
    default: DeliverTrigger<2>(c, other); break;
  }
}


// The first element of [first, last) not less than `key`, as std::lower_bound gives it, searched
// outward from `hint` (any place in [first, last]): a few steps when the answer lies near it.
template <class It, class T, class Less>
It LowerBoundNear(It first, It last, It hint, const T& key, Less less) {
  if (hint != last && less(*hint, key)) {
    // After the hint: hint[bound / 2] is less than the key throughout.
    std::ptrdiff_t bound = 1;
    while (bound < last - hint && less(hint[bound], key)) bound *= 2;
    return std::lower_bound(hint + bound / 2 + 1, bound < last - hint ? hint + bound : last, key, less);
  }
  // At or before the hint: hint[-(bound / 2)] is not less (or is the end) throughout.
  std::ptrdiff_t bound = 1;
  while (bound <= hint - first && !less(hint[-bound], key)) bound *= 2;
  return std::lower_bound(bound <= hint - first ? hint - bound + 1 : first, hint - bound / 2, key, less);
}

// Fetches the places a few on either way from `at` of a list `size` long. Inlined by force: out
// of line, a function that only fetches is taken for one without effect and its calls are dropped.
template <class T>
[[gnu::always_inline]] inline void FetchAround(const T* list, size_t size, size_t at) {
  constexpr size_t kAhead = 8;
  if (at >= kAhead && at - kAhead < size) __builtin_prefetch(list + (at - kAhead));
  if (at + kAhead < size) __builtin_prefetch(list + (at + kAhead));
}

// A filter of collider orders: MayHold is true for every order added, and for few others (the
// pairs of a few colliders are told from the keys alone).
class OrderFilter {
 public:
  void Add(uint64_t order) { words_[Bit(order) >> 6] |= uint64_t(1) << (Bit(order) & 63); }
  bool MayHold(uint64_t order) const { return (words_[Bit(order) >> 6] >> (Bit(order) & 63)) & 1; }

 private:
  static constexpr size_t kWords = 16;
  static uint32_t Bit(uint64_t order) { return uint32_t((order * 0x9E3779B97F4A7C15ull) >> 54); }
  uint64_t words_[kWords] = {};
};

// Holds the memory of everything destroyed in the scenes of the world's colliders while reports
// go out (see Scene::MemoryHold), so the raw pointers of the contact lists can be asked alive().
class ReportHold {
 public:
  explicit ReportHold(const std::vector<std::pair<Scene*, int>>& scenes) {
    for (const auto& entry : scenes) {
      if (n_ < kInline) inline_[n_++].emplace(*entry.first);
      else more_.push_back(std::make_unique<Scene::MemoryHold>(*entry.first));
    }
  }

 private:
  static constexpr int kInline = 4;
  std::optional<Scene::MemoryHold> inline_[kInline];
  int n_ = 0;
  std::vector<std::unique_ptr<Scene::MemoryHold>> more_;
};

}  // namespace

PhysicsWorld::PhysicsWorld() : tree_(std::make_unique<Tree>()) {}

PhysicsWorld::~PhysicsWorld() {
  for (Collider2D* c : live_)
    if (c) c->SetWorld(nullptr);
}

void PhysicsWorld::CountScene(Scene& scene, int n) {
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
    if (it->first == &scene) {
      it->second += n;
      if (it->second <= 0) scenes_.erase(it);
      return;
    }
  if (n > 0) scenes_.emplace_back(&scene, n);
}

void PhysicsWorld::Attach(Collider2D& c) {
  if (c.world_) return;
  c.SetWorld(this);
  c.scene_ = &c.gameObject().scene();
  engine_ = &c.scene_->engine();
  c.slot_ = live_.size();
  live_.push_back(&c);
  ++liveCount_;
  c.transform().Watch(true);
  CountScene(c.gameObject().scene(), 1);
  Refresh(c);
  // Its body and receivers are asked for when its pairs are found and its contacts begin, long
  // after its object and components were last at hand: taken now (both keep until the scene's
  // receivers change).
  TakeReceivers(c);
}

void PhysicsWorld::RemoveFromTrees(Collider2D& c) {
  if (c.proxy_ == kJoining) {
    joining_[c.joinSlot_] = nullptr;
    --joiningCount_;
    c.proxy_ = -1;
  }
  if (c.proxy_ >= 0) {
    // Taken out of the tree at the next sync (see DropLeftProxies).
    proxyOwners_[size_t(c.proxy_)] = nullptr;
    leftProxies_.push_back(c.proxy_);
    c.proxy_ = -1;
    moving_[c.movingSlot_] = nullptr;
    --movingCount_;
  }
  if (c.leaf_ != kNoLeaf) {
    // Blanked at the next sync (see DropLeftLeaves): the leaves lie in the tree's order, not in
    // the order colliders leave.
    leftLeaves_.push_back(c.leaf_);
    c.leaf_ = kNoLeaf;
  }
}

void PhysicsWorld::DropLeftLeaves() {
  if (leftLeaves_.empty()) return;
  if (leftLeaves_.size() == still_.live()) {
    still_.Clear();  // every collider in it left (a room unloaded)
  } else {
    for (const uint32_t leaf : leftLeaves_) still_.Remove(leaf);
  }
  leftLeaves_.clear();
}

void PhysicsWorld::Detach(Collider2D& c, bool report) {
  if (c.world_ != this) return;
  Scene& scene = *c.scene_;  // its object's, kept since it joined (the object lies apart)
  // A teardown's exits pass leaves the watch counts of its colliders as they are.
  const bool owed = scene.OweUnwatch(c);
  // The colliders of a subtree leave in the order they joined: those a few places on in live_
  // are fetched meanwhile (their lines this reads, then, once those came, the transform that
  // Watch counts down, unless the count is left as this one's).
  constexpr size_t kAhead = 4;
  if (c.slot_ + 2 * kAhead < live_.size())
    if (const Collider2D* ahead = live_[c.slot_ + 2 * kAhead]) {
      __builtin_prefetch(ahead, 1);
      __builtin_prefetch(&ahead->scene_, 1);
      __builtin_prefetch(&ahead->slot_, 1);
    }
  if (!owed && c.slot_ + kAhead < live_.size())
    if (const Collider2D* ahead = live_[c.slot_ + kAhead]) __builtin_prefetch(&ahead->transform(), 1);
  RemoveFromTrees(c);
  // Blanked in place (the lists skip blanks): leaving costs the same in any order, and touches
  // no other collider.
  live_[c.slot_] = nullptr;
  --liveCount_;
  if (c.queuedDirty_) {
    dirty_[c.dirtySlot_] = nullptr;
    c.queuedDirty_ = false;
  }
  if (c.movedListed_) {
    moved_[c.movedSlot_] = nullptr;
    c.movedListed_ = false;
  }
  c.SetWorld(nullptr);
  if (!owed) c.transform().Watch(false);
  if (c.contactCount_ == 0) {
    CountScene(scene, -1);
    return;
  }

  // In the kept room, unless an exit callback detaches another collider meanwhile.
  std::vector<Contact> ended = std::move(detachRoom_);
  ended.clear();
  TakeContactsOf(c, ended, report);
  if (!ended.empty()) {
    ReportHold hold(scenes_);
    for (const Contact& contact : ended) ReportExit(contact);
  }
  CountScene(scene, -1);
  if (detachRoom_.capacity() < ended.capacity()) detachRoom_ = std::move(ended);
}

void PhysicsWorld::TakeContactsOf(Collider2D& c, std::vector<Contact>& ended, bool heard) {
  // While the listener flags hold, a pair neither of whose sides heard the enter with a listener
  // reports nothing (see ReportExit). Until the first that may report, no code would run: those
  // before it are not listed. (After it a callback may change who listens, so all are.) No code
  // runs here: the flags hold or not throughout.
  auto take = [&](Contact& contact) {
    if (contact.gone) return;
    contact.gone = true;
    NoteGone(size_t(&contact - contacts_.data()));
    ReleaseReports(contact);
    if (heard && (!ended.empty() || (contact.aEntered && contact.aListens) || (contact.bEntered && contact.bListens) ||
                  !ListenersCurrent()))
      ended.push_back(contact);
    --contact.a->contactCount_;
    --contact.b->contactCount_;
  };
  // Its pairs with earlier colliders, by the index of later sides (or one scan, the first time
  // these places are looked at: one leaving collider does not pay for an index).
  const uint64_t order = c.order();
  const bool indexed = UseIndex();
  if (!indexed) {
    for (size_t i = 0; i < contacts_.size(); ++i) {
      if (keys_[i].lo >= order) break;
      if (keys_[i].hi == order) take(contacts_[i]);
    }
  } else {
    ForEachLaterSide(order, [&](Contact& contact) { take(contact); });
  }
  ForEachEarlierSide(order, [&](Contact& contact) { take(contact); });
  // Colliders mostly leave one after another, in either order: what the next one looks at lies a
  // few places on either way from where these looks ended, and is fetched meanwhile (a walk down
  // the lists is not followed by the hardware).
  FetchAround(keys_.data(), keys_.size(), earlierNear_);
  FetchAround(contacts_.data(), contacts_.size(), earlierNear_);
  if (indexed && laterNear_ < byHi_.size()) {
    FetchAround(byHi_.data(), byHi_.size(), laterNear_);
    FetchAround(contacts_.data(), contacts_.size(), byHi_[laterNear_].index);
  }
}

bool PhysicsWorld::UseIndex() {
  // Made once the same places were scanned a few times (its sort costs some scans): places that
  // change at almost every step go by scans.
  constexpr int kScansBeforeIndex = 2;
  if (byHiVersion_ == contactsVersion_) return true;
  if (scanVersion_ != contactsVersion_) {
    scanVersion_ = contactsVersion_;
    scans_ = 0;
  }
  if (++scans_ <= kScansBeforeIndex) return false;
  byHiVersion_ = contactsVersion_;
  byHi_.clear();
  ReserveLarge(byHi_, contacts_.size());
  byHi_.reserve(contacts_.size());
  for (size_t i = 0; i < keys_.size(); ++i) byHi_.push_back({keys_[i].hi, uint32_t(i)});
  // Pairs of neighbours in order often bring their later sides in order too; otherwise the few
  // entries out of order (those greater than any after them) are taken aside, sorted, and merged
  // back. byHiNext_ holds the least entry from each place on, and the entries taken aside over
  // the places already passed.
  if (std::is_sorted(byHi_.begin(), byHi_.end(), ByHiLess)) return true;
  const size_t n = byHi_.size();
  ReserveLarge(byHiNext_, n);
  byHiNext_.resize(n);
  for (size_t i = n; i-- > 0;)
    byHiNext_[i] = i + 1 < n && ByHiLess(byHiNext_[i + 1], byHi_[i]) ? byHiNext_[i + 1] : byHi_[i];
  size_t kept = 0, aside = 0;
  for (size_t i = 0; i < n; ++i) {
    const ByHi e = byHi_[i];
    if (i + 1 == n || !ByHiLess(byHiNext_[i + 1], e))
      byHi_[kept++] = e;
    else
      byHiNext_[aside++] = e;
  }
  if (aside) {
    std::sort(byHiNext_.begin(), byHiNext_.begin() + long(aside), ByHiLess);
    std::copy(byHiNext_.begin(), byHiNext_.begin() + long(aside), byHi_.begin() + long(kept));
    std::inplace_merge(byHi_.begin(), byHi_.begin() + long(kept), byHi_.end(), ByHiLess);
  }
  return true;
}

template <class F>
void PhysicsWorld::ForEachLaterSide(uint64_t order, F&& f) {
  auto it = LowerBoundNear(byHi_.begin(), byHi_.end(), byHi_.begin() + long(std::min(laterNear_, byHi_.size())), order,
                           [](const ByHi& x, uint64_t o) { return x.hi < o; });
  for (; it != byHi_.end() && it->hi == order; ++it) f(contacts_[it->index]);
  laterNear_ = size_t(it - byHi_.begin());
}

template <class F>
void PhysicsWorld::ForEachEarlierSide(uint64_t order, F&& f) {
  // Its pairs with later ones lie together, in key order.
  auto it = LowerBoundNear(keys_.begin(), keys_.end(), keys_.begin() + long(std::min(earlierNear_, keys_.size())), order,
                           [](const ContactKey& x, uint64_t o) { return x.lo < o; });
  for (; it != keys_.end() && it->lo == order; ++it) f(contacts_[size_t(it - keys_.begin())]);
  earlierNear_ = size_t(it - keys_.begin());
}

void PhysicsWorld::CloseContactGaps() {
  if (goneCount_) MovePairs(nullptr, 0, 0);
}

void PhysicsWorld::MovePairs(const FoundPair* fresh, size_t found, size_t starting) {
  const size_t old = contacts_.size();
  const auto by = std::ptrdiff_t(starting) - std::ptrdiff_t(goneCount_);
  const size_t need = size_t(std::ptrdiff_t(old) + by);
  // Where each starting pair goes among the old places.
  insertAt_.clear();
  for (size_t j = 0, at = 0; j < found; ++j)
    if (fresh[j].a) {
      at = LowerBound(at, fresh[j].key(), fresh[j].trigger());
      insertAt_.push_back(uint32_t(at));
    }
  // With few changes, the longest run of old places between them [mid, midEnd) stays where it
  // lies: the pairs before it are made again toward the room at the front, those after it toward
  // the room at the back. Otherwise all go over into the spare lists.
  size_t mid = old, midEnd = old;
  size_t frontStarting = starting;
  std::ptrdiff_t frontBy = by;
  if (old > 0 && goneCount_ * 8 <= old) {
    std::sort(gonePlaces_.begin(), gonePlaces_.end());
    size_t bestFrom = 0, bestTo = 0, runFrom = 0;
    for (size_t k = 0, g = 0; k < insertAt_.size() || g < gonePlaces_.size();) {
      // The next change: a pair going in before an old place, or an old place going.
      const bool gone = k == insertAt_.size() || (g < gonePlaces_.size() && gonePlaces_[g] < insertAt_[k]);
      const size_t at = gone ? gonePlaces_[g++] : insertAt_[k++];
      if (at > runFrom && at - runFrom > bestTo - bestFrom) bestFrom = runFrom, bestTo = at;
      runFrom = std::max(runFrom, gone ? at + 1 : at);
    }
    if (old > runFrom && old - runFrom > bestTo - bestFrom) bestFrom = runFrom, bestTo = old;
    const size_t frontIn = size_t(std::lower_bound(insertAt_.begin(), insertAt_.end(), uint32_t(bestFrom + 1)) - insertAt_.begin());
    const size_t frontGone = size_t(std::lower_bound(gonePlaces_.begin(), gonePlaces_.end(), uint32_t(bestFrom)) - gonePlaces_.begin());
    const std::ptrdiff_t fBy = std::ptrdiff_t(frontIn) - std::ptrdiff_t(frontGone);
    const std::ptrdiff_t bBy = by - fBy;
    if ((bestTo - bestFrom) * 2 > old && (fBy <= 0 || size_t(fBy) <= contacts_.room()) &&
        (bBy <= 0 || size_t(bBy) <= contacts_.backRoom())) {
      mid = bestFrom;
      midEnd = bestTo;
      frontStarting = frontIn;
      frontBy = fBy;
    }
  }
  const bool inPlace = mid < midEnd;
  // The old pairs to make again, read from src[place] (place < mid) and src[place - skip]
  // (place >= midEnd).
  const Contact* src = contacts_.data();
  const ContactKey* srcKeys = keys_.data();
  const SoleStay* srcSoleStays = soleStays_.data();
  const size_t skip = midEnd - mid;
  Contact* out;
  ContactKey* outKeys;
  SoleStay* outSoleStays;
  if (inPlace) {
    // Those aside, then the list reframed: the run stays where it lies.
    const size_t n = old - skip;
    next_.Reset(0, n);
    nextKeys_.Reset(0, n);
    nextSoleStays_.Reset(0, n);
    std::copy(src, src + mid, next_.data());
    std::copy(src + midEnd, src + old, next_.data() + mid);
    std::copy(srcKeys, srcKeys + mid, nextKeys_.data());
    std::copy(srcKeys + midEnd, srcKeys + old, nextKeys_.data() + mid);
    std::copy(srcSoleStays, srcSoleStays + mid, nextSoleStays_.data());
    std::copy(srcSoleStays + midEnd, srcSoleStays + old, nextSoleStays_.data() + mid);
    src = next_.data();
    srcKeys = nextKeys_.data();
    srcSoleStays = nextSoleStays_.data();
    contacts_.Reframe(-frontBy, need);
    keys_.Reframe(-frontBy, need);
    soleStays_.Reframe(-frontBy, need);
    out = contacts_.data();
    outKeys = keys_.data();
    outSoleStays = soleStays_.data();
  } else {
    // Room at the ends for pairs to come there.
    const size_t room = 64 + need / 64;
    next_.Reset(room, need);
    nextKeys_.Reset(room, need);
    nextSoleStays_.Reset(room, need);
    out = next_.data();
    outKeys = nextKeys_.data();
    outSoleStays = nextSoleStays_.data();
  }
  // While the index of later sides serves, it is carried over to the new places.
  const bool carry = byHiVersion_ == contactsVersion_;
  if (carry && remap_.size() < old) remap_.resize(old);
  listenedNext_.clear();
  size_t w = 0, i = 0, j = 0, k = 0;
  // The standing pairs of old places [i, end) go over (without those marked gone), their sole
  // stays as kept. (In locals: the pairs' flag bytes could alias anything the loop reads through
  // members.)
  auto standTo = [&](size_t end) {
    uint32_t* remap = carry ? remap_.data() : nullptr;
    const size_t back = i >= midEnd ? skip : 0;
    size_t at = i, put = w;
    for (; at < end; ++at) {
      const Contact& c = src[at - back];
      if (c.gone) {
        if (remap) remap[at] = kNoPlace;
        continue;
      }
      if (remap) remap[at] = uint32_t(put);
      if (c.aListens || c.bListens) listenedNext_.push_back(uint32_t(put));
      outKeys[put] = srcKeys[at - back];
      outSoleStays[put] = srcSoleStays[at - back];
      out[put++] = c;
    }
    i = at;
    w = put;
  };
  // The starting pairs up to the k-th go in among the standing ones up to `end`.
  auto makeTo = [&](size_t kEnd, size_t end) {
    for (; k < kEnd; ++j) {
      const FoundPair& f = fresh[j];
      if (!f.a) continue;  // standing
      standTo(insertAt_[k++]);
      Contact c;
      c.a = f.a;
      c.b = f.b;
      c.trigger = f.trigger();
      if (!c.trigger) c.reports = nullptr;
      TakeListenersOf(c);
      ++c.a->contactCount_;
      ++c.b->contactCount_;
      c.started = true;  // its sole stay is made once its enter was reported
      started_.push_back(uint32_t(w));
      if (c.aListens || c.bListens) listenedNext_.push_back(uint32_t(w));
      outKeys[w] = f.key();
      outSoleStays[w] = {};
      out[w++] = c;
    }
    standTo(end);
  };
  makeTo(frontStarting, mid);
  // The run: its heard places move with it.
  size_t l = size_t(std::lower_bound(listened_.begin(), listened_.end(), uint32_t(mid)) - listened_.begin());
  for (; l < listened_.size() && listened_[l] < midEnd; ++l)
    listenedNext_.push_back(uint32_t(std::ptrdiff_t(listened_[l]) + frontBy));
  i = midEnd;
  w = size_t(std::ptrdiff_t(midEnd) + frontBy);
  makeTo(starting, old);
  listened_.swap(listenedNext_);
  if (!inPlace) {
    contacts_.swap(next_);
    keys_.swap(nextKeys_);
    soleStays_.swap(nextSoleStays_);
    // The spare lists keep the room of those in use.
    next_.Match(contacts_);
    nextKeys_.Match(keys_);
    nextSoleStays_.Match(soleStays_);
  }
  goneCount_ = 0;
  gonePlaces_.clear();
  ++contactsVersion_;
  if (carry) CarryIndex(starting ? &started_ : nullptr, mid, midEnd, frontBy);
}

void PhysicsWorld::CarryIndex(const LargeVector<uint32_t>* added, size_t from, size_t to, std::ptrdiff_t by) {
  // The new places keep the order of the old, so the kept entries stay sorted. The entries of
  // the run come in stretches, each moved by `by` at once; the others take their remapped places.
  // Until the first entry that leaves, the entries keep their places and only indices are written.
  ByHi* entries = byHi_.data();
  const size_t n = byHi_.size();
  const uint32_t* remap = remap_.data();
  const auto runFrom = uint32_t(from), runLength = uint32_t(to - from), shift = uint32_t(by);
  size_t w = 0, i = 0;
  while (i < n) {
    if (w == i) {
      for (; i < n && entries[i].index - runFrom < runLength; ++i) entries[i].index += shift;
      w = i;
    } else {
      for (; i < n && entries[i].index - runFrom < runLength; ++i) entries[w++] = {entries[i].hi, entries[i].index + shift};
    }
    for (; i < n && entries[i].index - runFrom >= runLength; ++i)
      if (const uint32_t at = remap[entries[i].index]; at != kNoPlace) entries[w++] = {entries[i].hi, at};
  }
  byHi_.resize(w);
  if (added && !added->empty()) {
    // The added entries, sorted aside, are merged in from the back: only the entries after the
    // first of them move.
    if (byHiNext_.capacity() < byHi_.capacity()) byHiNext_.reserve(byHi_.capacity());
    byHiNext_.clear();
    for (const uint32_t index : *added) byHiNext_.push_back({keys_[index].hi, index});
    std::sort(byHiNext_.begin(), byHiNext_.end(), ByHiLess);
    const size_t need = w + byHiNext_.size();
    if (need > byHi_.capacity()) byHi_.reserve(need + need / 2 + 64);
    byHi_.resize(need);
    for (size_t x = w, y = byHiNext_.size(), put = need; y > 0;)
      byHi_[--put] = x > 0 && ByHiLess(byHiNext_[y - 1], byHi_[x - 1]) ? byHi_[--x] : byHiNext_[--y];
  }
  byHiVersion_ = contactsVersion_;
}

void PhysicsWorld::MarkDirty(Collider2D& c) {
  if (c.queuedDirty_) return;
  c.queuedDirty_ = true;
  c.dirtySlot_ = uint32_t(dirty_.size());
  dirty_.push_back(&c);
}

void PhysicsWorld::Refresh(Collider2D& c) {
  if (!c.movedListed_) {
    c.movedListed_ = true;
    c.movedSlot_ = uint32_t(moved_.size());
    moved_.push_back(&c);
  }
  c.refreshedFrame_ = engine_ ? engine_->time().frameCount : 0;
  c.refreshedSync_ = syncs_;
  // One map to world space for all the shape's points; the shape is rebuilt in its own room.
  const Affine3& toWorld = c.transform().localToWorld();
  c.BuildWorldShape(toWorld, c.shape_);
  c.z_ = toWorld.t.z;
  if (!c.shape_.finite() || !std::isfinite(c.z_)) {
    if (!c.warnedNonFinite_) {
      c.warnedNonFinite_ = true;
      Debug::LogWarning("The " + c.GetType().name() + " on '" + c.name() +
                        "' has a position or size that is not a number; it is left out of queries and contacts");
    }
    c.shape_.Clear();
  }
  // New to the trees: it joins at the next sync (see AddJoining).
  const bool joins = c.proxy_ == -1 && c.leaf_ == kNoLeaf;
  if (c.leaf_ != kNoLeaf) {
    // It moves again: back among the moving ones.
    still_.Remove(c.leaf_);
    c.leaf_ = kNoLeaf;
  }
  if (c.shape_.empty()) {
    RemoveFromTrees(c);
    return;
  }
  if (joins) {
    c.proxy_ = kJoining;
    c.joinSlot_ = uint32_t(joining_.size());
    joining_.push_back(&c);
    ++joiningCount_;
  } else if (c.proxy_ == -1) {
    AddMoving(c);
  } else if (c.proxy_ >= 0) {
    tree_->tree.MoveProxy(c.proxy_, ToB2(c.shape_.bounds().Grown(physics::kTouchSlop)), b2Vec2(0, 0));
  }
}

void PhysicsWorld::AddMoving(Collider2D& c) {
  AddProxy(c);
  c.movingSlot_ = uint32_t(moving_.size());
  moving_.push_back(&c);
  ++movingCount_;
}

void PhysicsWorld::AddJoining() {
  if (joiningCount_ == 0) {
    joining_.clear();
    return;
  }
  // A batch as large as a rebuild of the static tree takes in (a room woke) goes there at once,
  // in one build; fewer join the dynamic tree one by one. A collider in the static tree that
  // moves later goes over to the dynamic one as any settled collider does.
  if (joiningCount_ >= std::max(kSettleBatch, still_.live() / 4)) {
    BuildStill([&](physics::StaticTree<Collider2D>::Items& items) {
      items.reserve(items.size() + joiningCount_);
      for (Collider2D* c : joining_)
        if (c) {
          c->proxy_ = -1;
          items.push_back({c->shape_.bounds().Grown(physics::kTouchSlop), c});
        }
    });
  } else {
    for (Collider2D* c : joining_)
      if (c) {
        c->proxy_ = -1;
        AddMoving(*c);
      }
  }
  joining_.clear();
  joiningCount_ = 0;
}

template <class F>
void PhysicsWorld::BuildStill(F&& more) {
  physics::StaticTree<Collider2D>::Items& items = settleScratch_;
  items.clear();
  items.reserve(still_.live());
  if (still_.live())
    for (Collider2D* c : live_)
      if (c && c->leaf_ != kNoLeaf) items.push_back({c->shape_.bounds().Grown(physics::kTouchSlop), c});
  more(items);
  still_.Build(items, [](Collider2D* c, uint32_t leaf) { c->leaf_ = leaf; });
  items.clear();
}

void PhysicsWorld::MaybeSettle() {
  // A rebuild waits until the colliders to move in are a good part of what the tree holds, and
  // happens again when many of its leaves have been blanked (their colliders moved or left).
  const size_t live = still_.live();
  const size_t batch = std::max(kSettleBatch, live / 4);
  const bool blanked = still_.size() - live > std::max(kSettleBatch, live);
  if ((movingCount_ < batch && !blanked) || syncs_ < nextSettle_) return;
  nextSettle_ = syncs_ + kSettleCooldown;
  const uint64_t frame = engine_ ? engine_->time().frameCount : 0;
  auto settled = [&](const Collider2D& c) {
    return c.refreshedFrame_ + kSettleFrames <= frame || c.refreshedSync_ + kSettleSyncs <= syncs_;
  };
  size_t ready = 0;
  for (const Collider2D* c : moving_) ready += c && settled(*c);
  if (ready < batch && !blanked) return;

  BuildStill([&](physics::StaticTree<Collider2D>::Items& items) {
    for (Collider2D* c : moving_) {
      if (!c || !settled(*c)) continue;
      RemoveFromTrees(*c);  // blanks its place
      items.push_back({c->shape_.bounds().Grown(physics::kTouchSlop), c});
    }
    CloseBlanks(moving_, movingCount_, &Collider2D::movingSlot_);
  });
}

template <class F>
void PhysicsWorld::ForEachWatchedCollider(const Transform& t, F&& f) {
  // A collider in a world watches its transform: subtrees without watches hold none.
  if (!t.watchCountBelow()) return;
  if (t.watchCount()) {
    const SceneObject& o = t.gameObject();
    for (int i = 0, n = o.componentCount(); i < n; ++i) {
      Component* component = o.GetComponentAtIndex(i);
      if (!(component->hookBits() & kKindCollider2D)) continue;
      auto* c = static_cast<Collider2D*>(component);
      if (c->world_ == this) f(*c);
    }
  }
  for (SceneObject* child : t.children()) ForEachWatchedCollider(child->transform(), f);
}

// Lists the colliders of this world on a moved transform and under it.
void PhysicsWorld::MarkMoved(Transform& t) {
  ForEachWatchedCollider(t, [this](Collider2D& c) { MarkDirty(c); });
}

void PhysicsWorld::AddProxy(Collider2D& c) {
  c.proxy_ = tree_->tree.CreateProxy(ToB2(c.shape_.bounds().Grown(physics::kTouchSlop)), &c);
  if (proxyOwners_.size() <= size_t(c.proxy_)) proxyOwners_.resize(size_t(c.proxy_) + 1);
  proxyOwners_[size_t(c.proxy_)] = &c;
}

void PhysicsWorld::DropLeftProxies() {
  if (leftProxies_.empty()) return;
  if (leftProxies_.size() < movingCount_) {
    for (const int32_t proxy : leftProxies_) tree_->tree.DestroyProxy(proxy);
  } else {
    // Most of the tree left (a room unloaded): a new tree of those that stay costs less than
    // taking the others out one by one.
    tree_ = std::make_unique<Tree>();
    proxyOwners_.clear();
    for (Collider2D* c : moving_)
      if (c) AddProxy(*c);
  }
  leftProxies_.clear();
}

template <class Slot>
void PhysicsWorld::CloseBlanks(LargeVector<Collider2D*>& list, size_t count, Slot Collider2D::*slot) {
  if (list.size() == count) return;
  size_t w = 0;
  for (Collider2D* c : list)
    if (c) {
      c->*slot = Slot(w);
      list[w++] = c;
    }
  list.resize(w);
}

void PhysicsWorld::Sync() {
  ++syncs_;
  DropLeftLeaves();
  // The blanks of colliders that left are closed once they outnumber those that stay: each
  // closing touches fewer colliders than left since the last, and none after a whole room left.
  if (live_.size() - liveCount_ > liveCount_) CloseBlanks(live_, liveCount_, &Collider2D::slot_);
  if (moving_.size() - movingCount_ > movingCount_) CloseBlanks(moving_, movingCount_, &Collider2D::movingSlot_);
  for (const auto& entry : scenes_) entry.first->TakeWatchedMoves([this](Transform& t) { MarkMoved(t); });
  for (size_t i = 0; i < dirty_.size(); ++i) {
    Collider2D* c = dirty_[i];
    if (!c) continue;  // left meanwhile
    c->queuedDirty_ = false;
    Refresh(*c);
  }
  dirty_.clear();
  AddJoining();
  MaybeSettle();
  DropLeftProxies();
}

template <class F>
void PhysicsWorld::QueryTrees(const physics::Aabb2& box, F&& f) {
  still_.Query(box, f);
  if (movingCount_) QueryTree(tree_->tree, proxyOwners_, box, f);
}

template <class F>
void PhysicsWorld::QueryPoint(Vector2 point, int layerMask, F&& f) {
  Sync();
  const physics::Aabb2 box{point, point};
  QueryTrees(box.Grown(physics::kTouchSlop), [&](Collider2D* c) {
    const int layer = c->gameObject().layer();
    if (layer < 0 || layer > 31 || !(uint32_t(layerMask) & (1u << layer))) return;
    if (!c->isActiveAndEnabled()) return;
    if (physics::ContainsPoint(c->shape_, point)) f(c);
  });
}

RaycastHit2D PhysicsWorld::OverlapPoint(Vector2 point, int layerMask) {
  Collider2D* best = nullptr;
  QueryPoint(point, layerMask, [&](Collider2D* c) {
    if (!best || Nearer(*c, c->z_, *best, best->z_)) best = c;
  });
  RaycastHit2D hit;
  if (best) {
    hit.collider = best;
    hit.gameObject = &best->gameObject();
    hit.point = point;
  }
  return hit;
}

std::vector<RaycastHit2D> PhysicsWorld::OverlapPointAll(Vector2 point, int layerMask) {
  std::vector<Collider2D*> found;
  QueryPoint(point, layerMask, [&](Collider2D* c) { found.push_back(c); });
  std::sort(found.begin(), found.end(), [](Collider2D* a, Collider2D* b) { return Nearer(*a, a->z_, *b, b->z_); });
  std::vector<RaycastHit2D> hits(found.size());
  for (size_t i = 0; i < found.size(); ++i) {
    hits[i].collider = found[i];
    hits[i].gameObject = &found[i]->gameObject();
    hits[i].point = point;
  }
  return hits;
}

size_t PhysicsWorld::LowerBound(size_t from, const ContactKey& key, bool trigger) const {
  size_t lo = from, hi = contacts_.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (KeyLess(keys_[mid], contacts_[mid].trigger, key, trigger))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

PhysicsWorld::Contact* PhysicsWorld::FindContact(const ContactKey& key, bool trigger) {
  const size_t at = LowerBound(0, key, trigger);
  return at < contacts_.size() && keys_[at].lo == key.lo && keys_[at].hi == key.hi &&
                 contacts_[at].trigger == trigger && !contacts_[at].gone
             ? &contacts_[at]
             : nullptr;
}

bool PhysicsWorld::AreTouching(const Collider2D& a, const Collider2D& b) const {
  const ContactKey key{std::min(a.order(), b.order()), std::max(a.order(), b.order())};
  auto* self = const_cast<PhysicsWorld*>(this);
  return self->FindContact(key, false) || self->FindContact(key, true);
}

void PhysicsWorld::Repair() {
  // The pairs of the colliders that changed, found afresh in the tree; a pair of two changed
  // colliders is tested once, from the earlier one.
  auto changed = [&](const Collider2D& c) { return regroup_ || c.movedListed_; };
  fresh_.clear();
  // The body a collider belongs to, or its own object when it has none (the scenes do not change
  // meanwhile, so siblings share what their parent's chain gave).
  Collider2D::ParentBody lastBody;
  auto owner = [&](const Collider2D& c) -> const Object* {
    if (const Rigidbody2D* body = c.attachedRigidbody(&lastBody)) return body;
    return &c.gameObject();
  };
  // `c` changed, and `d` too only when it comes later; their tree boxes overlap.
  auto test = [&](Collider2D* c, Collider2D* d) {
    if (owner(*c) == owner(*d) || !physics::Overlap(c->shape_, d->shape_)) return;
    Collider2D* lo = c->order() < d->order() ? c : d;
    Collider2D* hi = lo == c ? d : c;
    fresh_.push_back({lo->order(), HiKind(hi->order(), c->isTrigger() || d->isTrigger()), lo, hi});
  };
  auto query = [&](Collider2D* c, bool stillToo) {
    auto found = [&](Collider2D* d) {
      if (d == c || (changed(*d) && d->order() < c->order())) return;
      test(c, d);
    };
    const physics::Aabb2 box = c->shape_.bounds().Grown(physics::kTouchSlop);
    if (stillToo) still_.Query(box, found);
    if (movingCount_) QueryTree(tree_->tree, proxyOwners_, box, found);
  };
  const LargeVector<Collider2D*>& changedList = regroup_ ? live_ : moved_;
  // Many changed colliders in the static tree (a room woke): their pairs there come from one
  // walk of the tree against itself, and only the dynamic tree is asked for each.
  size_t changedStill = 0;
  if (still_.live() >= kSettleBatch)
    for (const Collider2D* c : changedList) changedStill += c && c->leaf_ != kNoLeaf;
  const bool walk = changedStill >= kSettleBatch && changedStill * 4 >= still_.live();
  // Each of them is in a pair or so: room for that many at once, rather than grown by copies.
  if (walk) fresh_.reserve(changedStill);
  if (walk)
    still_.ForEachOverlappingPair([&](Collider2D* x, Collider2D* y) {
      const bool xChanged = changed(*x), yChanged = changed(*y);
      if (xChanged && (!yChanged || x->order() < y->order())) test(x, y);
      else if (yChanged) test(y, x);
    });
  for (Collider2D* c : changedList) {
    if (!c || (c->proxy_ < 0 && c->leaf_ == kNoLeaf)) continue;
    query(c, !walk || c->leaf_ == kNoLeaf);
  }
  SortFound();

  // Against the standing pairs: one that involves a changed collider stays only if found again;
  // the others stand as they were. Most pairs involve no changed collider, which a filter of the
  // changed ones' orders tells from the keys alone. The standing pairs keep their places (a pair
  // that ended is marked gone); only when pairs start is the list merged anew.
  // Only the changed colliders with listed pairs have any to look at.
  OrderFilter changedOrders;
  size_t changedCount = 0;
  uint64_t latest = 0;
  if (!regroup_)
    for (const Collider2D* c : moved_)
      if (c && c->contactCount_) {
        changedOrders.Add(c->order());
        ++changedCount;
        latest = std::max(latest, c->order());
      }
  auto mayHaveChanged = [&](uint64_t order) { return changedOrders.MayHold(order); };
  // fresh_ entries found standing are marked (a null `a`).
  auto look = [&](Contact& c) {
    if (c.gone) return;
    const ContactKey& key = keys_[size_t(&c - contacts_.data())];
    const FoundPair k{key.lo, HiKind(key.hi, c.trigger)};
    auto it = std::lower_bound(fresh_.begin(), fresh_.end(), k, FoundOrder{});
    if (it != fresh_.end() && it->lo == k.lo && it->hiKind == k.hiKind) {
      it->a = nullptr;  // stands: the listed pair, with its flags, goes on
      return;
    }
    ReleaseReports(c);
    ended_.push_back({key, c});
    c.gone = true;
    NoteGone(size_t(&c - contacts_.data()));
    --c.a->contactCount_;
    --c.b->contactCount_;
  };
  // A few changed colliders among many standing pairs: their pairs are found by their places
  // (while the places hold); otherwise one pass over the keys.
  if (!regroup_ && changedCount == 0) {
    // None of them has a pair.
  } else if (!regroup_ && changedCount * 64 < contacts_.size() && UseIndex()) {
    for (Collider2D* c : moved_) {
      if (!c || !c->contactCount_) continue;
      ForEachLaterSide(c->order(), look);
      ForEachEarlierSide(c->order(), look);
    }
    std::sort(ended_.begin(), ended_.end(), KeyedLess);  // exits go in the pairs' order
  } else {
    // The keys first: the pairs themselves lie apart, and few are looked at. Past the pairs whose
    // earlier side is the latest changed collider or before it, none holds a changed one.
    const size_t end = regroup_ ? contacts_.size()
                                : size_t(std::partition_point(keys_.begin(), keys_.end(),
                                                              [&](const ContactKey& k) { return k.lo <= latest; }) -
                                         keys_.begin());
    for (size_t i = 0; i < end; ++i) {
      if (!regroup_ && !mayHaveChanged(keys_[i].lo) && !mayHaveChanged(keys_[i].hi)) continue;
      Contact& c = contacts_[i];
      if (!c.gone && (changed(*c.a) || changed(*c.b))) look(c);
    }
  }
  size_t starting = 0;
  for (const FoundPair& c : fresh_) starting += c.a != nullptr;
  if (starting == 0) return;

  // Some start: one move of the places, which also closes the gaps.
  MovePairs(fresh_.data(), fresh_.size(), starting);
}

void PhysicsWorld::SortFound() {
  const size_t n = fresh_.size();
  uint64_t least = n ? fresh_[0].lo : 0, most = least;
  for (const FoundPair& f : fresh_) {
    least = std::min(least, f.lo);
    most = std::max(most, f.lo);
  }
  // Many pairs whose earlier sides' orders lie close (a room woke): counted out by those orders,
  // then each run of one earlier side sorted by the later one. In one scene the orders tell the
  // colliders apart, so two pairs of one key are the same pair and any sort gives std::sort's
  // order.
  if (n < 256 || scenes_.size() != 1 || most - least >= 4 * n) {
    std::sort(fresh_.begin(), fresh_.end(), FoundOrder{});
    return;
  }
  const size_t range = size_t(most - least) + 1;
  ReserveLarge(foundCounts_, range + 1);
  foundCounts_.assign(range + 1, 0);
  for (const FoundPair& f : fresh_) ++foundCounts_[size_t(f.lo - least) + 1];
  for (size_t k = 1; k <= range; ++k) foundCounts_[k] += foundCounts_[k - 1];
  ReserveLarge(foundScratch_, n);
  foundScratch_.resize(n);
  for (const FoundPair& f : fresh_) foundScratch_[foundCounts_[size_t(f.lo - least)]++] = f;
  for (size_t from = 0, to; from < n; from = to) {
    to = from + 1;
    while (to < n && foundScratch_[to].lo == foundScratch_[from].lo) ++to;
    FoundPair* run = foundScratch_.data() + from;
    const size_t length = to - from;
    if (length > 16) {
      std::sort(run, run + length, FoundOrder{});
    } else {
      for (size_t i = 1; i < length; ++i)
        for (size_t j = i; j > 0 && run[j].hiKind < run[j - 1].hiKind; --j) std::swap(run[j], run[j - 1]);
    }
  }
  fresh_.swap(foundScratch_);
}

void PhysicsWorld::OnFixedStep() {
  if (!liveCount_ && contacts_.empty()) return;
  Sync();
  // Pairs taken out since the last step leave their places when they are many (a merge below
  // drops them anyway); until then the lists pass over them.
  if (goneCount_ * 8 > contacts_.size()) CloseContactGaps();
  ended_.clear();
  started_.clear();
  if (regroup_ || !moved_.empty()) Repair();
  for (Collider2D* c : moved_)
    if (c) c->movedListed_ = false;
  moved_.clear();
  regroup_ = false;
  if (!ListenersCurrent()) TakeListeners();
  if (ended_.empty() && contacts_.size() == goneCount_) return;

  // While no scene changed its shape, the listener flags are as taken and pairs nobody hears are
  // only marked entered (a callback may change a scene: the flags are asked again after each).
  // Callbacks leave every pair in its place (a pair they end is marked gone), so the reports go
  // by place throughout.
  bool current = ListenersCurrent();
  ReportHold hold(scenes_);
  // ended_ is not touched by the reports (a detach keeps its own list).
  for (const KeyedContact& ended : ended_) {
    const Contact& contact = ended.contact;
    if (current && !(contact.aEntered && contact.aListens) && !(contact.bEntered && contact.bListens)) continue;
    ReportExit(contact);
    current = ListenersCurrent();
  }
  auto report = [&](size_t index, Phase phase) {
    Contact& c = contacts_[index];
    if (current && !c.aListens && !c.bListens) {
      // Nobody hears it: its enters are only marked (written once, not at every step).
      if (!c.aEntered || !c.bEntered) c.aEntered = c.bEntered = true;
      return;
    }
    current = ReportCurrent(index, phase, current);
  };
  for (const uint32_t index : started_) report(index, Phase::Enter);
  // The stays: while the flags hold, only the pairs someone hears (listed in order); once a
  // callback changed a scene, every later pair goes through each side's look.
  // What a report reads lies apart: the pairs a few places ahead are fetched meanwhile, in three
  // waves (the pair; then its receivers, or for a collision its colliders and kept reports; then
  // the objects whose names a collision report tells). A pair with a sole stay (SoleStay) is
  // reported from that entry, and only its receiver is fetched.
  // When every pair is heard, the k-th heard pair is the k-th pair: its place is not read.
  constexpr size_t kAhead = 8;
  size_t lookedFrom = 0;
  bool lookAtAll = !current;
  auto stays = [&](auto placeOf) {
    for (size_t k = 0, n = listened_.size(); k < n && !lookAtAll; ++k) {
      const uint32_t index = placeOf(k);
      // The entries of pairs marked gone are stale: with any, every pair is looked at.
      if (const SoleStay& sole = soleStays_[index]; goneCount_ == 0 && sole.receiver) {
        if (k + kAhead < n) {
          const uint32_t at = placeOf(k + kAhead);
          if (Component* receiver = soleStays_[at].receiver) __builtin_prefetch(receiver);
          else __builtin_prefetch(&contacts_[at]);
        }
        // What ReportCurrent does, without the look at the other side while the flags hold.
        if (!engine_->isQuitting() && sole.receiver->alive()) {
          DeliverTrigger<int(Phase::Stay)>(sole.receiver, *sole.other);
          current = ListenersCurrent();
          // Heard on the earlier side: the later one is asked now.
          if (!current && sole.other == contacts_[index].b) current = ReportCurrent(index, Phase::Stay, current, 1);
        }
      } else {
        if (k + 2 * kAhead < n) __builtin_prefetch(&contacts_[placeOf(k + 2 * kAhead)]);
        if (k + kAhead < n) {
          const Contact& ahead = contacts_[placeOf(k + kAhead)];
          if (ahead.trigger) {
            if (ahead.hears[0]) __builtin_prefetch(ahead.hears[0]);
            if (ahead.hears[1]) __builtin_prefetch(ahead.hears[1]);
          } else {
            __builtin_prefetch(ahead.a);
            __builtin_prefetch(&ahead.a->shape_);
            __builtin_prefetch(ahead.b);
            __builtin_prefetch(&ahead.b->shape_);
            if (ahead.reports) __builtin_prefetch(ahead.reports);
          }
        }
        if (k + kAhead / 2 < n) {
          const Contact& near = contacts_[placeOf(k + kAhead / 2)];
          if (!near.trigger) {
            if (near.aListens) __builtin_prefetch(&near.b->gameObject());
            if (near.bListens) __builtin_prefetch(&near.a->gameObject());
          }
        }
        if (const Contact& c = contacts_[index]; !c.gone && !c.started) report(index, Phase::Stay);
      }
      if (!current) {
        lookAtAll = true;
        lookedFrom = size_t(index) + 1;
      }
    }
  };
  if (listened_.size() == contacts_.size())
    stays([](size_t k) { return uint32_t(k); });
  else
    stays([this](size_t k) { return listened_[k]; });
  if (lookAtAll)
    for (size_t index = lookedFrom; index < contacts_.size(); ++index) {
      const Contact& c = contacts_[index];
      if (!c.gone && !c.started) report(index, Phase::Stay);
    }
  for (const uint32_t index : started_) {
    contacts_[index].started = false;
    soleStays_[index] = SoleStayOf(contacts_[index]);
  }
}

void PhysicsWorld::TakeReceivers(const Collider2D& c) {
  const uint64_t version = c.scene_->receiverVersion();
  if (c.receiversSeen_ == version) return;
  c.receiversSeen_ = version;
  c.receiverCount_ = 0;
  if (c.moreReceivers_) c.moreReceivers_->clear();
  c.listensTrigger_ = c.listensCollision_ = false;
  auto gather = [&](const SceneObject& o) {
    for (int i = 0, n = o.componentCount(); i < n; ++i) {
      Component* component = o.GetComponentAtIndex(i);
      const uint32_t hooks = component->hookBits();
      if (!(hooks & (kHookTrigger | kHookCollision))) continue;
      if (c.receiverCount_ < Collider2D::kInlineReceivers) {
        c.receivers_[c.receiverCount_] = component;
      } else {
        if (!c.moreReceivers_) c.moreReceivers_ = std::make_unique<std::vector<Component*>>();
        if (c.moreReceivers_->empty()) c.moreReceivers_->assign(c.receivers_, c.receivers_ + Collider2D::kInlineReceivers);
        c.moreReceivers_->push_back(component);
      }
      ++c.receiverCount_;
      c.listensTrigger_ |= (hooks & kHookTrigger) != 0;
      c.listensCollision_ |= (hooks & kHookCollision) != 0;
    }
  };
  gather(c.gameObject());
  const Rigidbody2D* body = c.attachedRigidbody();
  if (body && &body->gameObject() != &c.gameObject()) gather(body->gameObject());
}

void PhysicsWorld::TakeListenersOf(Contact& c) {
  // A trigger side whose one receiver is known is reported without a look at its collider (a
  // collision keeps its reports in that room).
  auto side = [&](const Collider2D& collider, bool& listens, Component** hears) {
    listens = Listens(collider, c.trigger);
    if (!hears) return;
    *hears = nullptr;
    if (!listens || collider.receiverCount_ > Collider2D::kInlineReceivers) return;
    for (uint32_t k = 0; k < collider.receiverCount_; ++k)
      if (collider.receivers_[k]->hookBits() & kHookTrigger) {
        if (*hears) {
          *hears = nullptr;  // more than one: through its collider
          return;
        }
        *hears = collider.receivers_[k];
      }
  };
  side(*c.a, c.aListens, c.trigger ? &c.hears[0] : nullptr);
  side(*c.b, c.bListens, c.trigger ? &c.hears[1] : nullptr);
}

bool PhysicsWorld::Listens(const Collider2D& c, bool trigger) {
  TakeReceivers(c);
  return trigger ? c.listensTrigger_ : c.listensCollision_;
}

bool PhysicsWorld::AllListenersCurrent() const {
  if (listenersSeen_.size() != scenes_.size()) return false;
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (listenersSeen_[i].first != scenes_[i].first ||
        listenersSeen_[i].second != scenes_[i].first->receiverVersion())
      return false;
  return true;
}

void PhysicsWorld::TakeListeners() {
  // Since the flags were last taken, each scene noted the objects under which who hears what may
  // have changed; the pairs made meanwhile took theirs as they came. Every scene's list is
  // emptied, whichever way the flags are taken.
  bool noted = listenersSeen_.size() == scenes_.size();
  for (size_t i = 0; noted && i < scenes_.size(); ++i) noted = listenersSeen_[i].first == scenes_[i].first;
  for (const auto& entry : scenes_) {
    const bool kept = entry.first->TakeReceiverChanges([&](const SceneObject& o) {
      if (!noted) return;
      ForEachWatchedCollider(o.transform(), [&](Collider2D& c) {
        if (c.retakeListed_ || c.contactCount_ == 0) return;
        c.retakeListed_ = true;
        retake_.push_back(&c);
      });
    });
    noted = noted && kept;
  }
  if (noted) {
    TakeListenersOfChanged();
  } else {
    listened_.clear();
    for (size_t i = 0; i < contacts_.size(); ++i) {
      Contact& c = contacts_[i];
      if (c.gone) continue;  // its colliders may be gone too
      TakeListenersOf(c);
      soleStays_[i] = SoleStayOf(c);
      if (c.aListens || c.bListens) listened_.push_back(uint32_t(i));
    }
  }
  for (Collider2D* c : retake_) c->retakeListed_ = false;
  retake_.clear();
  listenersSeen_.clear();
  for (const auto& entry : scenes_) listenersSeen_.emplace_back(entry.first, entry.first->receiverVersion());
}

void PhysicsWorld::TakeListenersOfChanged() {
  if (retake_.empty()) return;
  // The pairs of the listed colliders: by their places when they are few (while the index
  // serves), otherwise in one pass over the keys with a filter of their orders.
  flipped_.clear();
  auto retake = [&](Contact& contact) {
    if (contact.gone) return;  // its colliders may be gone too
    const bool heard = contact.aListens || contact.bListens;
    TakeListenersOf(contact);
    const auto place = uint32_t(&contact - contacts_.data());
    soleStays_[place] = SoleStayOf(contact);
    if ((contact.aListens || contact.bListens) != heard) flipped_.push_back(place);
  };
  if (retake_.size() * 64 < contacts_.size() && UseIndex()) {
    for (const Collider2D* c : retake_) {
      ForEachLaterSide(c->order(), retake);
      ForEachEarlierSide(c->order(), retake);
    }
    // A pair of two listed colliders is taken twice, and flips at most at the first.
    std::sort(flipped_.begin(), flipped_.end());
  } else {
    OrderFilter listed;
    for (const Collider2D* c : retake_) listed.Add(c->order());
    for (size_t i = 0; i < contacts_.size(); ++i) {
      Contact& contact = contacts_[i];
      if (!contact.gone && ((listed.MayHold(keys_[i].lo) && contact.a->retakeListed_) ||
                            (listed.MayHold(keys_[i].hi) && contact.b->retakeListed_)))
        retake(contact);
    }
  }
  if (flipped_.empty()) return;
  // listened_ holds the places of the heard pairs in order: the flipped ones go in or out.
  listenedNext_.clear();
  size_t i = 0;
  for (const uint32_t place : flipped_) {
    for (; i < listened_.size() && listened_[i] < place; ++i) listenedNext_.push_back(listened_[i]);
    if (i < listened_.size() && listened_[i] == place) ++i;
    const Contact& c = contacts_[place];
    if (c.aListens || c.bListens) listenedNext_.push_back(place);
  }
  listenedNext_.insert(listenedNext_.end(), listened_.begin() + long(i), listened_.end());
  listened_.swap(listenedNext_);
}


void PhysicsWorld::ReportExit(const Contact& contact) {
  if (contact.aEntered && contact.a->alive() && contact.b->alive() && SideListens(contact, true))
    ReportSide(*contact.a, *contact.b, contact.trigger, Phase::Exit);
  if (contact.bEntered && contact.a->alive() && contact.b->alive() && SideListens(contact, false))
    ReportSide(*contact.b, *contact.a, contact.trigger, Phase::Exit);
}

bool PhysicsWorld::ReportCurrent(size_t index, Phase phase, bool current, int from) {
  // A callback may end the contact early (switching a collider off reports its exits at once).
  for (int side = from; side < 2; ++side) {
    Contact& c = contacts_[index];
    if (c.gone) break;
    bool& entered = side == 0 ? c.aEntered : c.bEntered;
    if (!entered) entered = true;
    Collider2D& self = side == 0 ? *c.a : *c.b;
    Collider2D& other = side == 0 ? *c.b : *c.a;
    if (!current) {
      if (Listens(self, c.trigger)) {
        ReportSide(self, other, c.trigger, phase);
        current = ListenersCurrent();
      }
      continue;
    }
    if (!(side == 0 ? c.aListens : c.bListens)) continue;
    if (!c.trigger) {
      ReportSide(self, other, false, phase, reportDepth_ == 0 ? KeptReport(c, side) : nullptr);
    } else if (Component* hears = c.hears[side]; !hears) {
      ReportSide(self, other, true, phase);
    } else {
      // The one receiver, as taken with the flags (the scene has kept its shape since).
      if (engine_->isQuitting() || !hears->alive()) continue;
      DeliverTrigger(hears, other, int(phase));
    }
    current = ListenersCurrent();
  }
  return current;
}

Collision2D* PhysicsWorld::KeptReport(Contact& c, int side) {
  if (!c.reports) {
    if (freeReportPairs_.empty()) {
      reportPairs_.push_back(std::make_unique<ReportPair>());
      freeReportPairs_.push_back(reportPairs_.back().get());
    }
    c.reports = freeReportPairs_.back();
    freeReportPairs_.pop_back();
  }
  return &c.reports->side[side];
}

void PhysicsWorld::ReleaseReports(Contact& c) {
  if (c.trigger || !c.reports) return;
  freeReportPairs_.push_back(c.reports);
  c.reports = nullptr;
}

void PhysicsWorld::ReportSide(Collider2D& self, Collider2D& other, bool trigger, Phase phase, Collision2D* kept) {
  if (engine_->isQuitting()) return;
  // The receivers as they are now (what a callback adds hears from the next report on), copied
  // out of the collider's list, which a callback's change may refill; the caller holds the memory
  // of what a callback destroys, so each is asked alive() before its turn.
  if (self.receiversSeen_ != self.scene_->receiverVersion()) TakeReceivers(self);
  if (!(trigger ? self.listensTrigger_ : self.listensCollision_)) return;
  constexpr int kInline = 16;
  Component* inlineReceivers[kInline];
  std::vector<Component*> moreReceivers;
  int count = 0;
  const uint32_t hook = trigger ? kHookTrigger : kHookCollision;
  const bool inPlace = self.receiverCount_ <= Collider2D::kInlineReceivers;
  const size_t all = self.receiverCount_;
  for (size_t k = 0; k < all; ++k)
    if (Component* c = inPlace ? self.receivers_[k] : (*self.moreReceivers_)[k]; c->hookBits() & hook) {
      if (count < kInline) {
        inlineReceivers[count++] = c;
      } else {
        if (moreReceivers.empty()) moreReceivers.assign(inlineReceivers, inlineReceivers + kInline);
        moreReceivers.push_back(c);
        ++count;
      }
    }
  if (count == 0) return;
  Component* const* receivers = count <= kInline ? inlineReceivers : moreReceivers.data();

  if (trigger) {
    for (int k = 0; k < count; ++k) {
      Component* c = receivers[k];
      // The other side is there for the first (its pair is listed); a receiver before this one
      // may have destroyed it.
      if (!c->alive() || (k > 0 && !other.alive())) continue;
      DeliverTrigger(c, other, int(phase));
    }
    return;
  }

  // The pair's own report, or one report object per nesting depth, filled again for each side;
  // a field is set only where it changed.
  if (!kept && size_t(reportDepth_) >= reports_.size()) reports_.push_back(std::make_unique<Collision2D>());
  Collision2D& report = kept ? *kept : *reports_[size_t(reportDepth_)];
  // A handle already on the target (the same pointer and the same shared block, which a live
  // target keeps set) is left alone; told without reading the shared block, which lies apart.
  auto set = [](auto& ref, auto* target) {
    const detail::LifeBlock* life = target ? static_cast<const Object*>(target)->life().get() : nullptr;
    if (ref.raw() != target || ref.lifeBlock().get() != life) ref = target;
  };
  set(report.collider, &other);
  set(report.gameObject, &other.gameObject());
  if (report.name != other.gameObject().name()) report.name = other.gameObject().name();
  set(report.rigidbody, other.attachedRigidbody());
  set(report.ownCollider, &self);
  const physics::Aabb2 a = self.shape_.empty() ? self.WorldShape().bounds() : self.shape_.bounds();
  const physics::Aabb2 b = other.shape_.empty() ? other.WorldShape().bounds() : other.shape_.bounds();
  report.contactPoints.clear();
  report.contactPoints.push_back({(std::max(a.lo.x, b.lo.x) + std::min(a.hi.x, b.hi.x)) * 0.5f,
                                  (std::max(a.lo.y, b.lo.y) + std::min(a.hi.y, b.hi.y)) * 0.5f});
  static const char* const names[] = {"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"};
  const char* name = names[int(phase)];
  ++reportDepth_;
  for (int k = 0; k < count; ++k) {
    Component* c = receivers[k];
    if (!c->alive()) continue;
    GuardedCall(c, name, [&] {
      switch (phase) {
        case Phase::Enter: c->OnCollisionEnter2D(report); break;
        case Phase::Stay: c->OnCollisionStay2D(report); break;
        case Phase::Exit: c->OnCollisionExit2D(report); break;
      }
    });
  }
  --reportDepth_;
}

}  // namespace engine
