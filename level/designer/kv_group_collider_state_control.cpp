/*
 * Passes one on/off state to the children's colliders, leaving the children themselves active or
 * inactive as they were.
 */
#include "level/designer/kv_group_collider_state_control.h"

#include "engine/core/registration.h"
#include "engine/physics/collider_2d.h"

void KvGroupColliderStateControl::ColliderGroupState(bool state) {
  const engine::Transform& t = transform();
  // Grandchildren are not visited, and a child without a 2D collider is skipped.
  for (int i = 0; i < t.childCount(); ++i)
    if (auto* collider = t.GetChild(i)->gameObject().GetComponent<engine::Collider2D>()) collider->SetEnabled(state);
}

ENGINE_REGISTER_TYPE(KvGroupColliderStateControl) {
  t.Method("ColliderGroupState", &KvGroupColliderStateControl::ColliderGroupState);
}
