/*
 * Hides a slot by taking its attachment away and shows it again from a copy saved in Start. The
 * copies in attachments match editParts by index, and EnableSlot and EnableAll depend on that
 * pairing. Slots given to DisablePermanently go through DisableSlot again in each LateUpdate. The
 * skeleton is reached through Posed, and without one the slot calls change nothing.
 */
#include "presentation/custom_spine_actions.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "presentation/custom_skeleton_animation.h"

engine::Skeleton* CustomSpineActions::Posed() {
  CustomSkeletonAnimation* animation = mySkeletonAnimation.get();
  return animation && animation->valid() ? &animation->skeleton() : nullptr;
}

void CustomSpineActions::Start() {
  // Names added before Start are dropped here, so DisablePermanently has to be called after it.
  permanentlyDisabled.clear();
  mySkeletonAnimation = GetComponent<CustomSkeletonAnimation>();
  engine::Skeleton* skeleton = Posed();
  attachments.clear();
  // Each part gets an entry, an empty one if the slot is unknown or bare, which keeps the indexes
  // in step with editParts.
  for (const std::string& part : editParts) {
    engine::SkeletonSlot* slot = skeleton ? skeleton->FindSlot(part) : nullptr;
    const engine::SkeletonAttachment* shown = slot ? slot->attachment() : nullptr;
    attachments.push_back(shown ? std::optional(*shown) : std::nullopt);
  }
  if (!skeleton) return;
  // Must follow the loop above: a slot in both lists would otherwise be saved as empty and could
  // not be restored.
  for (const std::string& part : disableOnStartParts)
    if (engine::SkeletonSlot* slot = skeleton->FindSlot(part)) slot->SetAttachment(nullptr);
}

void CustomSpineActions::LateUpdate() {
  if (!hasPermanentlyDisabled) return;
  // Walks a copy, so the loop does not depend on the list staying unchanged. Each name writes a
  // log line every frame.
  for (const std::string& part : std::vector(permanentlyDisabled)) DisableSlot(part);
}

void CustomSpineActions::EnableSlot(std::string nameOfSlot) {
  engine::Debug::Log("EnableSlot: " + nameOfSlot);
  engine::Skeleton* skeleton = Posed();
  // The second bound matters before Start, when attachments is still empty, and when editParts has
  // grown since.
  for (size_t i = 0; i < editParts.size() && i < attachments.size(); ++i) {
    if (editParts[i] != nameOfSlot) continue;
    if (engine::SkeletonSlot* slot = skeleton ? skeleton->FindSlot(nameOfSlot) : nullptr)
      slot->SetAttachment(attachments[i] ? &*attachments[i] : nullptr);
    // The first match ends the search, so a name listed twice is handled once.
    return;
  }
}

void CustomSpineActions::EnableAll() {
  engine::Debug::Log("EnableAll spine slots: ");
  engine::Skeleton* skeleton = Posed();
  if (!skeleton) return;
  for (size_t i = 0; i < editParts.size() && i < attachments.size(); ++i)
    if (engine::SkeletonSlot* slot = skeleton->FindSlot(editParts[i]))
      slot->SetAttachment(attachments[i] ? &*attachments[i] : nullptr);
}

void CustomSpineActions::DisableSlot(std::string nameOfSlot) {
  engine::Debug::Log("DisableSlot: " + nameOfSlot);
  engine::Skeleton* skeleton = Posed();
  if (engine::SkeletonSlot* slot = skeleton ? skeleton->FindSlot(nameOfSlot) : nullptr) slot->SetAttachment(nullptr);
}

// Only records the name; the slot disappears at the next LateUpdate. EnableSlot does not take it
// off the list.
void CustomSpineActions::DisablePermanently(std::string nameOfSlot) {
  permanentlyDisabled.push_back(std::move(nameOfSlot));
  hasPermanentlyDisabled = true;
}

void CustomSpineActions::PlayAnimation(std::string anim) {
  if (CustomSkeletonAnimation* animation = mySkeletonAnimation.get())
    animation->PlayCustomSpineAnimation(false, 0, 0, 0, false, true, true, std::move(anim), "",
                                        engine::SpriteMaskInteraction::None, 1);
}

ENGINE_REGISTER_TYPE(CustomSpineActions) {
  t.Field("mySkeletonAnimation", &CustomSpineActions::mySkeletonAnimation);
  t.Field("editParts", &CustomSpineActions::editParts);
  t.Field("disableOnStartParts", &CustomSpineActions::disableOnStartParts);
  t.Field("permanentlyDisabled", &CustomSpineActions::permanentlyDisabled);
  t.Field("hasPermanentlyDisabled", &CustomSpineActions::hasPermanentlyDisabled);
  t.Method("EnableSlot", &CustomSpineActions::EnableSlot);
  t.Method("EnableAll", &CustomSpineActions::EnableAll);
  t.Method("DisableSlot", &CustomSpineActions::DisableSlot);
  t.Method("DisablePermanently", &CustomSpineActions::DisablePermanently);
  t.Method("PlayAnimation", &CustomSpineActions::PlayAnimation);
}
