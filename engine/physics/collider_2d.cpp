#include "engine/physics/collider_2d.h"

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_REGISTER_TYPE(Collider2D) {
  t.Property("offset", &Collider2D::offset, &Collider2D::SetOffset);
  t.Property("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger);
}

Collider2D::~Collider2D() {
  // What is read here lies on the lines named as read (offsetof on this class is a compiler
  // extension here).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  constexpr auto line = [](size_t at) { return uint8_t(1u << (at / 64)); };
  constexpr size_t heap = offsetof(Collider2D, shape_) + offsetof(physics::Shape2D, points) + physics::PointList::HeapOffset();
  static_assert((1 | line(offsetof(Collider2D, world_)) | line(offsetof(Collider2D, moreReceivers_)) | line(heap)) ==
                kLinesReadWhenFreed);
#pragma GCC diagnostic pop
  // Normally gone already (OnDisable runs before any destruction); never leave a dangling proxy.
  if (world_) world_->Detach(*this, false);
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();  // the contact kinds of its pairs change
}

void Collider2D::ShapeChanged() {
  if (world_) world_->MarkDirty(*this);
}

namespace {

// The first 2D body among the object's components.
Rigidbody2D* BodyOn(const SceneObject& o) {
  // Told by the kind bit, without a cast per component.
  for (int i = 0, n = o.componentCount(); i < n; ++i)
    if (Component* c = o.GetComponentAtIndex(i); c->hookBits() & kKindRigidbody2D) return static_cast<Rigidbody2D*>(c);
  return nullptr;
}

}  // namespace

Rigidbody2D* Collider2D::FindBody(ParentBody* last) const {
  const uint64_t version = (scene_ ? *scene_ : gameObject().scene()).receiverVersion();
  if (bodySeen_ != version) {
    bodySeen_ = version;
    // This object, then its parents.
    body_ = BodyOn(gameObject());
    const Transform* parent = body_ ? nullptr : transform().parent();
    if (parent && last && last->parent == parent) {
      body_ = last->body;
    } else if (parent) {
      for (const Transform* t = parent; t && !body_; t = t->parent()) body_ = BodyOn(t->gameObject());
      if (last) *last = {parent, body_};
    }
  }
  return body_;
}

physics::Shape2D Collider2D::WorldShape() const {
  physics::Shape2D s;
  BuildWorldShape(transform().localToWorld(), s);
  return s;
}

Bounds Collider2D::bounds() const {
  const Affine3& m = transform().localToWorld();
  physics::Shape2D s;
  BuildWorldShape(m, s);
  const float z = transform().position().z;
  if (s.empty()) return Bounds(Vector3(ToWorld(m, {}).x, ToWorld(m, {}).y, z), Vector3::zero());
  const physics::Aabb2 b = s.bounds();
  Bounds out;
  out.SetMinMax(Vector3(b.lo.x, b.lo.y, z), Vector3(b.hi.x, b.hi.y, z));
  return out;
}

bool Collider2D::OverlapPoint(Vector2 point) const { return physics::ContainsPoint(WorldShape(), point); }

void Collider2D::OnEnable() {
  Engine& engine = gameObject().scene().engine();
  engine.GetSystem<PhysicsWorld>().Attach(*this);
  // Pointer events reach colliders through the UI's pointer module, so it runs from now on.
  engine.GetSystem<UiSystem>();
}

void Collider2D::OnDisable() {
  if (world_) world_->Detach(*this);
}

void Collider2D::OnHierarchyDeactivating() {
  if (world_) world_->Detach(*this);
}

}  // namespace engine
