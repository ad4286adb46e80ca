#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/physics/geometry_2d.h"

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
class Scene;

// Base of the 2D colliders. A collider takes part in queries and contacts while it is enabled
// and its object is active in the hierarchy; its layer is its object's. Its shape follows the
// transform of its object (position, rotation about z and scale, through the parent chain) and
// is re-read whenever a transform changed. No body is needed for contacts.
//
// Switching a collider off (disabling it, deactivating or destroying its object, or destroying
// it) delivers the exits of its contacts at once, while it is already inactive and before the
// OnDisable hooks of its object run.
class Collider2D : public Component {
  ENGINE_TYPE(Collider2D, Component)

 public:
  // Marks the class and its subclasses for ComputeHooks (kKindCollider2D).
  static constexpr bool kCollider2D = true;
  // Its OnDisable says when it is idle (idle while out of the world); a subclass's own OnDisable
  // is always called.
  using DisableIdleOwner = Collider2D;

  // The lines its destructor reads (see LinesReadWhenFreed): the first two (see the members). A
  // subclass that adds no member to destroy names itself as their reader.
  static constexpr uint8_t kLinesReadWhenFreed = 0b11;

  Collider2D() { SetDisableIdle(true); }
  ~Collider2D() override;

  // Shape offset in the object's local space.
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  // A trigger reports trigger contacts instead of collisions; queries hit triggers too.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  // The body on this object or, failing that, the nearest one up the parent chain.
  Rigidbody2D* attachedRigidbody() const { return attachedRigidbody(nullptr); }
  // World box around the shape; its centre z is the object's world z, its depth 0.
  Bounds bounds() const;
  // Whether the shape holds a world point (enabled flag and layer not considered).
  bool OverlapPoint(Vector2 point) const;
  // The shape in world space, from the current transform.
  physics::Shape2D WorldShape() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnHierarchyDeactivating() override;

 protected:
  // Writes the world shape of the subclass's geometry into `out` (reusing its room), given the
  // transform's map to world space; `offset` is applied by ToWorld.
  virtual void BuildWorldShape(const Affine3& toWorld, physics::Shape2D& out) const = 0;
  // Subclasses call this when their geometry fields change.
  void ShapeChanged();
  // A local point of the shape (offset applied) in world space.
  Vector2 ToWorld(const Affine3& toWorld, Vector2 local) const {
    return toWorld.Apply(Vector3(local.x + offset_.x, local.y + offset_.y, 0)).xy();
  }

 private:
  friend class PhysicsWorld;

  // The body a parent's chain gave last (siblings share it while the scene keeps its shape).
  struct ParentBody {
    const Transform* parent = nullptr;
    Rigidbody2D* body = nullptr;
  };
  // `last`, when given, serves the chain above when the parent is the same, and is set when not:
  // for a run of asks in which the scene does not change. The body found last is the answer, told
  // inline, while its scene has not changed who hears what.
  Rigidbody2D* attachedRigidbody(ParentBody* last) const {
    if (scene_ && bodySeen_ == scene_->receiverVersion()) return body_;
    return FindBody(last);
  }
  Rigidbody2D* FindBody(ParentBody* last) const;

  // Joins a world or leaves it (null); OnDisable, which only leaves the world, is idle without one.
  void SetWorld(PhysicsWorld* world) {
    world_ = world;
    SetDisableIdle(world == nullptr);
  }

  // Kept for as long as the scene keeps its shape: the body, and the components that hear this
  // collider's contacts (see PhysicsWorld::TakeReceivers), the first few in place. First, as the
  // contact reports read them at every step, and among them what leaving the world (Detach) and
  // the destructor read: the destructor reads nothing past the second line, the shape's heap
  // pointer, with which the shape begins, being its last 8 bytes.
  static constexpr uint32_t kInlineReceivers = 2;
  mutable bool listensTrigger_ = false, listensCollision_ = false;
  bool queuedDirty_ = false;
  bool movedListed_ = false;  // refreshed since the last contact step
  mutable uint32_t receiverCount_ = 0;
  uint32_t contactCount_ = 0;  // pairs listed with it
  mutable Component* receivers_[kInlineReceivers] = {};
  mutable uint64_t receiversSeen_ = ~uint64_t(0);
  Scene* scene_ = nullptr;  // of its object, set when it first joins a world
  PhysicsWorld* world_ = nullptr;  // set while attached
  // All of them, when more than kInlineReceivers (made the first time; 8 bytes in place).
  mutable std::unique_ptr<std::vector<Component*>> moreReceivers_;
  physics::Shape2D shape_;  // cached world shape while attached
  int32_t proxy_ = -1;                  // in the tree of moving colliders (or PhysicsWorld::kJoining)
  uint32_t leaf_ = ~uint32_t(0);        // or in the tree of those that stand still
  uint32_t movingSlot_ = 0;             // place among the moving colliders
  uint32_t dirtySlot_ = 0, movedSlot_ = 0;  // places in the world's lists while listed there
  bool retakeListed_ = false;  // listed for its pairs' listener flags to be taken again
  bool isTrigger_ = false;
  bool warnedNonFinite_ = false;
  uint32_t joinSlot_ = 0;  // place among the colliders joining the trees
  size_t slot_ = 0;
  mutable Rigidbody2D* body_ = nullptr;
  mutable uint64_t bodySeen_ = ~uint64_t(0);
  uint64_t refreshedFrame_ = 0, refreshedSync_ = 0;
  float z_ = 0;
  Vector2 offset_{};
  // Unused: keeps the blocks of the subclasses whole lines, beginning one (see
  // Component::BlockSize), as the lines named above assume.
  [[maybe_unused]] std::byte spare_[24] = {};
};

}  // namespace engine
