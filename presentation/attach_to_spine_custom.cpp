/*
 * Copies the slot's attachment once in Start and applies its rotation to the target in every
 * Update. A later change of the slot's attachment therefore doesn't alter the angle.
 */
#include "presentation/attach_to_spine_custom.h"

#include "engine/core/registration.h"
#include "engine/render/skeleton_animation.h"

void AttachToSpineCustom::Start() {
  // Replaces whatever reference was loaded into the field.
  skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
  engine::SkeletonAnimation* animation = skeletonAnimation.get();
  engine::SkeletonSlot* slot = animation && animation->valid() ? animation->skeleton().FindSlot(slotName) : nullptr;
  const engine::SkeletonAttachment* shown = slot ? slot->attachment() : nullptr;
  // Stays empty if the animation, slot or attachment is missing, and Update then does nothing.
  original = shown ? std::optional(*shown) : std::nullopt;
}

void AttachToSpineCustom::Update() {
  if (bone.empty() || !target || !original) return;
  // Reads the current angles first so that x and y keep their values.
  engine::Vector3 e = target->transform().localEulerAngles();
  e.z = original->rotation;
  target->transform().SetLocalEulerAngles(e);
}

ENGINE_REGISTER_TYPE(AttachToSpineCustom) {
  t.Field("bone", &AttachToSpineCustom::bone);
  t.Field("skeletonAnimation", &AttachToSpineCustom::skeletonAnimation);
  t.Field("slotName", &AttachToSpineCustom::slotName);
  t.Field("target", &AttachToSpineCustom::target);
}
