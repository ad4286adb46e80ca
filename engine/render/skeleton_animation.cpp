/*
 * Ties a skeleton and its animation state to the component's data and advances them each frame.
 * Initialize builds both together, and valid() calls it when the data was set, swapped or dropped,
 * so the accessors and Advance go through valid() first. A rebuild destroys the old pair, so
 * references from skeleton() and state() do not survive it.
 */
#include "engine/render/skeleton_animation.h"

#include "engine/core/registration.h"
#include "engine/core/time.h"

namespace engine {

ENGINE_REGISTER_TYPE(SkeletonAnimation) {
  t.Field("skeletonData", &SkeletonAnimation::skeletonData);
  t.Field("animationName", &SkeletonAnimation::animationName);
  t.Field("loop", &SkeletonAnimation::loop);
  t.Field("timeScale", &SkeletonAnimation::timeScale);
  t.Field("initialSkinName", &SkeletonAnimation::initialSkinName);
  t.Field("maskInteraction", &SkeletonAnimation::maskInteraction);
  t.Method("Initialize", &SkeletonAnimation::Initialize);
}

void SkeletonAnimation::Initialize(bool overwrite) {
  // Keeps a pair that valid() may already have built before Awake, along with its tracks and pose.
  if (!overwrite && skeleton_ && bound_ && bound_ == skeletonData) return;
  bound_ = skeletonData;
  skeleton_.reset();
  state_.reset();
  const SkeletonData* data = skeletonData.get();
  if (!data) return;
  skeleton_ = std::make_unique<Skeleton>(*data);
  state_ = std::make_unique<SkeletonAnimationState>(*data);
  if (!initialSkinName.empty()) {
    skeleton_->SetSkin(initialSkinName);
    // SetSkin only swaps attachments already shown. Posing again also picks up setup attachments
    // that exist only in the initial skin and were missing when the skeleton was made.
    skeleton_->SetToSetupPose();
  }
  // Looking the name up first keeps an unknown starting animation from logging a warning.
  if (!animationName.empty() && StartsAnimationOnInitialize() && data->FindAnimation(animationName))
    state_->SetAnimation(0, animationName, loop);
  // Applied at time 0, so keys at the very start show before the first Update.
  state_->Apply(*skeleton_);
}

bool SkeletonAnimation::valid() {
  if (!skeletonData) {
    if (skeleton_) Initialize(true);  // the data went away
    return false;
  }
  if (!skeleton_ || bound_ != skeletonData) Initialize(true);
  return skeleton_ != nullptr;
}

Skeleton& SkeletonAnimation::skeleton() {
  if (!valid()) throw MissingReferenceError("SkeletonAnimation on '" + name() + "' has no skeleton data");
  return *skeleton_;
}

SkeletonAnimationState& SkeletonAnimation::state() {
  if (!valid()) throw MissingReferenceError("SkeletonAnimation on '" + name() + "' has no skeleton data");
  return *state_;
}

const SkeletonAnimationData* SkeletonAnimation::FindAnimation(const std::string& n) const {
  return skeletonData ? skeletonData->FindAnimation(n) : nullptr;
}

void SkeletonAnimation::Advance(float dt) {
  if (!valid()) return;
  // The component's scale multiplies with those of the state and the entry.
  state_->Update(dt * timeScale);
  state_->Apply(*skeleton_);
}

void SkeletonAnimation::Awake() { Initialize(false); }

void SkeletonAnimation::Update() { Advance(Time::deltaTime()); }

}  // namespace engine
