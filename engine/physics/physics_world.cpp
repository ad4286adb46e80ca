#include "engine/physics/physics_world.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

struct PhysicsWorld::Tree {
  b2DynamicTree tree;
};

namespace {

b2AABB ToB2(const physics::Aabb2& a) {
  b2AABB out;
  out.lowerBound.Set(a.lo.x, a.lo.y);
  out.upperBound.Set(a.hi.x, a.hi.y);
  return out;
}

// Adapts a callable to the tree's query callback.
template <class F>
struct TreeQuery {
  const b2DynamicTree& tree;
  F f;
  bool QueryCallback(int32 proxy) {
    f(static_cast<Collider2D*>(tree.GetUserData(proxy)));
    return true;
  }
};

template <class F>
void QueryTree(const b2DynamicTree& tree, const physics::Aabb2& box, F&& f) {
  TreeQuery<F&> q{tree, f};
  tree.Query(&q, ToB2(box));
}

// Whether `a` is preferred over `b` for a point query: nearer the camera, then later in order.
bool Nearer(const Collider2D& a, float az, const Collider2D& b, float bz) {
  if (az != bz) return az < bz;
  return a.order() > b.order();
}

// Runs one report hook; an error is logged and the next receiver goes on (Guarded without the
// function object, as this runs for every contact at every step).
template <class F>
void Deliver(const Component* c, const char* hook, F&& f) {
  try {
    f();
  } catch (...) {
    LogException(c, hook, std::current_exception());
  }
}

// The body a collider belongs to, or its own object when it has none.
const Object* Owner(const Collider2D& c) {
  if (const Rigidbody2D* body = c.attachedRigidbody()) return body;
  return &c.gameObject();
}

}  // namespace

PhysicsWorld::PhysicsWorld() : tree_(std::make_unique<Tree>()) {}

PhysicsWorld::~PhysicsWorld() {
  for (Collider2D* c : live_) c->world_ = nullptr;
}

void PhysicsWorld::Attach(Collider2D& c) {
  if (c.world_) return;
  c.world_ = this;
  c.slot_ = live_.size();
  live_.push_back(&c);
  Refresh(c);
}

void PhysicsWorld::Detach(Collider2D& c, bool report) {
  if (c.world_ != this) return;
  if (c.proxy_ >= 0) tree_->tree.DestroyProxy(c.proxy_);
  c.proxy_ = -1;
  Collider2D* last = live_.back();
  live_[c.slot_] = last;
  last->slot_ = c.slot_;
  live_.pop_back();
  if (c.queuedDirty_) {
    dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), &c), dirty_.end());
    c.queuedDirty_ = false;
  }
  c.world_ = nullptr;

  std::vector<std::pair<PairKey, Contact>> ended;
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    if (it->second.a.raw() == &c || it->second.b.raw() == &c) {
      ended.emplace_back(it->first, it->second);
      it = contacts_.erase(it);
    } else {
      ++it;
    }
  }
  if (!report) return;
  for (const auto& [key, contact] : ended) ReportExit(contact, std::get<2>(key));
}

void PhysicsWorld::MarkDirty(Collider2D& c) {
  if (c.queuedDirty_) return;
  c.queuedDirty_ = true;
  dirty_.push_back(&c);
}

void PhysicsWorld::Refresh(Collider2D& c) {
  c.syncedEpoch_ = Transform::changeEpoch();
  c.moved_ = true;
  physics::Shape2D shape = c.BuildWorldShape();
  c.z_ = c.transform().position().z;
  if (!shape.finite() || !std::isfinite(c.z_)) {
    if (!c.warnedNonFinite_) {
      c.warnedNonFinite_ = true;
      Debug::LogWarning("The " + c.GetType().name() + " on '" + c.name() +
                        "' has a position or size that is not a number; it is left out of queries and contacts");
    }
    shape = {};
  }
  c.shape_ = std::move(shape);
  if (c.shape_.empty()) {
    if (c.proxy_ >= 0) tree_->tree.DestroyProxy(c.proxy_);
    c.proxy_ = -1;
    return;
  }
  const b2AABB box = ToB2(c.shape_.bounds().Grown(physics::kTouchSlop));
  if (c.proxy_ < 0)
    c.proxy_ = tree_->tree.CreateProxy(box, &c);
  else
    tree_->tree.MoveProxy(c.proxy_, box, b2Vec2(0, 0));
}

void PhysicsWorld::Sync() {
  const uint64_t epoch = Transform::changeEpoch();
  for (Collider2D* c : dirty_) {
    c->queuedDirty_ = false;
    Refresh(*c);
  }
  dirty_.clear();
  if (epoch == syncedEpoch_) return;
  // Only the colliders whose transform chain changed since they were read.
  for (Collider2D* c : live_)
    if (c->transform().worldChangeStamp() > c->syncedEpoch_) Refresh(*c);
  syncedEpoch_ = epoch;
}

template <class F>
void PhysicsWorld::QueryPoint(Vector2 point, int layerMask, F&& f) {
  Sync();
  const physics::Aabb2 box{point, point};
  QueryTree(tree_->tree, box.Grown(physics::kTouchSlop), [&](Collider2D* c) {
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

bool PhysicsWorld::AreTouching(const Collider2D& a, const Collider2D& b) const {
  const uint64_t lo = std::min(a.order(), b.order()), hi = std::max(a.order(), b.order());
  return contacts_.count({lo, hi, false}) || contacts_.count({lo, hi, true});
}

void PhysicsWorld::OnFixedStep() {
  if (live_.empty() && contacts_.empty()) return;
  Sync();

  // The pairs overlapping now: those of colliders that stayed as they were, then fresh tests
  // of every collider that changed against the tree.
  std::vector<std::pair<PairKey, Contact>> now;
  auto changed = [&](const Collider2D& c) { return regroup_ || c.moved_; };
  for (const auto& entry : contacts_)
    if (entry.second.a && entry.second.b && !changed(*entry.second.a) && !changed(*entry.second.b))
      now.push_back(entry);
  std::vector<const Object*> owners(live_.size(), nullptr);
  auto owner = [&](const Collider2D& c) {
    const Object*& o = owners[c.slot_];
    if (!o) o = Owner(c);
    return o;
  };
  for (Collider2D* c : live_) {
    if (c->proxy_ < 0 || !changed(*c)) continue;
    QueryTree(tree_->tree, c->shape_.bounds().Grown(physics::kTouchSlop), [&](Collider2D* d) {
      if (d == c || (changed(*d) && d->order() < c->order())) return;  // a changed pair is tested once
      if (owner(*c) == owner(*d) || !physics::Overlap(c->shape_, d->shape_)) return;
      Collider2D* lo = c->order() < d->order() ? c : d;
      Collider2D* hi = lo == c ? d : c;
      now.push_back({{lo->order(), hi->order(), c->isTrigger() || d->isTrigger()}, Contact{lo, hi}});
    });
  }
  for (Collider2D* c : live_) c->moved_ = false;
  regroup_ = false;
  std::sort(now.begin(), now.end(), [](const auto& x, const auto& y) { return x.first < y.first; });

  std::vector<std::pair<PairKey, Contact>> ended;
  std::vector<PairKey> started, continuing;
  std::map<PairKey, Contact> next;
  auto old = contacts_.begin();
  for (const auto& [key, contact] : now) {
    while (old != contacts_.end() && old->first < key) ended.push_back(*old++);
    if (old != contacts_.end() && old->first == key) {
      next.emplace_hint(next.end(), key, old->second);
      continuing.push_back(key);
      ++old;
    } else {
      next.emplace_hint(next.end(), key, contact);
      started.push_back(key);
    }
  }
  for (; old != contacts_.end(); ++old) ended.push_back(*old);
  contacts_ = std::move(next);

  for (const auto& [key, contact] : ended) ReportExit(contact, std::get<2>(key));
  for (const PairKey& key : started) ReportCurrent(key, Phase::Enter);
  for (const PairKey& key : continuing) ReportCurrent(key, Phase::Stay);
}

void PhysicsWorld::ReportExit(const Contact& contact, bool trigger) {
  if (contact.aEntered && contact.a && contact.b) ReportSide(*contact.a, *contact.b, trigger, Phase::Exit);
  if (contact.bEntered && contact.a && contact.b) ReportSide(*contact.b, *contact.a, trigger, Phase::Exit);
}

void PhysicsWorld::ReportCurrent(const PairKey& key, Phase phase) {
  // A callback may end the contact early (switching a collider off reports its exits at once).
  for (int side = 0; side < 2; ++side) {
    auto it = contacts_.find(key);
    if (it == contacts_.end()) return;
    Contact& c = it->second;
    if (!c.a || !c.b) return;
    (side == 0 ? c.aEntered : c.bEntered) = true;
    const Ref<Collider2D> self = side == 0 ? c.a : c.b, other = side == 0 ? c.b : c.a;
    ReportSide(*self, *other, std::get<2>(key), phase);
  }
}

void PhysicsWorld::ReportSide(Collider2D& self, Collider2D& other, bool trigger, Phase phase) {
  if (self.gameObject().scene().engine().isQuitting()) return;
  std::vector<Ref<Component>> receivers;
  auto gather = [&](SceneObject& o) {
    for (Component* c : o.components()) receivers.emplace_back(c);
  };
  gather(self.gameObject());
  Rigidbody2D* body = self.attachedRigidbody();
  if (body && &body->gameObject() != &self.gameObject()) gather(body->gameObject());

  const Ref<Collider2D> otherRef(&other);
  if (trigger) {
    static const char* const names[] = {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"};
    const char* name = names[int(phase)];
    for (const Ref<Component>& r : receivers) {
      Component* c = r.get();
      if (!c || !otherRef) continue;
      Deliver(c, name, [&] {
        switch (phase) {
          case Phase::Enter: c->OnTriggerEnter2D(other); break;
          case Phase::Stay: c->OnTriggerStay2D(other); break;
          case Phase::Exit: c->OnTriggerExit2D(other); break;
        }
      });
    }
    return;
  }

  Collision2D report;
  report.collider = &other;
  report.gameObject = &other.gameObject();
  report.name = other.gameObject().name();
  report.rigidbody = other.attachedRigidbody();
  report.ownCollider = &self;
  const physics::Aabb2 a = self.shape_.empty() ? self.WorldShape().bounds() : self.shape_.bounds();
  const physics::Aabb2 b = other.shape_.empty() ? other.WorldShape().bounds() : other.shape_.bounds();
  report.contactPoints.push_back({(std::max(a.lo.x, b.lo.x) + std::min(a.hi.x, b.hi.x)) * 0.5f,
                                  (std::max(a.lo.y, b.lo.y) + std::min(a.hi.y, b.hi.y)) * 0.5f});
  static const char* const names[] = {"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"};
  const char* name = names[int(phase)];
  for (const Ref<Component>& r : receivers) {
    Component* c = r.get();
    if (!c) continue;
    Deliver(c, name, [&] {
      switch (phase) {
        case Phase::Enter: c->OnCollisionEnter2D(report); break;
        case Phase::Stay: c->OnCollisionStay2D(report); break;
        case Phase::Exit: c->OnCollisionExit2D(report); break;
      }
    });
  }
}

}  // namespace engine
