#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/render/skeleton.h"

class CustomSkeletonAnimation;

// Beside a skeletal animation: hides and restores the attachments of named slots, keeps some
// slots hidden for good, and plays an animation by name.
class CustomSpineActions : public engine::Component {
  ENGINE_TYPE(CustomSpineActions, engine::Component)

 public:
  engine::Ref<CustomSkeletonAnimation> mySkeletonAnimation;
  // Slots whose attachments can be hidden and restored.
  std::vector<std::string> editParts;
  // Slots hidden before the first frame.
  std::vector<std::string> disableOnStartParts;
  // The attachment each `editParts` slot held at start (none for an empty or unknown slot).
  std::vector<std::optional<engine::SkeletonAttachment>> attachments;
  // Slots hidden again on every frame.
  std::vector<std::string> permanentlyDisabled;
  bool hasPermanentlyDisabled = false;

  void Start() override;
  // After the animation's update, so that a key that shows such a slot again is overridden.
  void LateUpdate() override;

  void EnableSlot(std::string nameOfSlot);
  void EnableAll();
  // Any slot of the skeleton, listed in `editParts` or not.
  void DisableSlot(std::string nameOfSlot);
  void DisablePermanently(std::string nameOfSlot);
  // Loops the animation from its start, at normal speed, without fades.
  void PlayAnimation(std::string anim);

 private:
  engine::Skeleton* Posed();
};
