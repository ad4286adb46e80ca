#include "level/designer/custom_animation_object.h"

#include "engine/core/registration.h"

void CustomAnimationObject::PlayCustomAnimation(std::string /*reaction*/) {}

ENGINE_REGISTER_TYPE(CustomAnimationObject::AnimationType) {
  t.Field("timeLength", &AnimationType::timeLength);
  t.Field("reactionId", &AnimationType::reactionId);
}

ENGINE_REGISTER_TYPE(CustomAnimationObject) {
  t.Field("animations", &CustomAnimationObject::animations);
  t.Method("PlayCustomAnimation", &CustomAnimationObject::PlayCustomAnimation);
}
