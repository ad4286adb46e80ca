#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"

// A designer component that animates its own object, entry by entry, started by reaction id.
class CustomAnimationObject : public engine::Component {
  ENGINE_TYPE(CustomAnimationObject, engine::Component)

 public:
  // One entry.
  struct AnimationType {
    ENGINE_RECORD(AnimationType)

    float timeLength = 1;  // seconds
    std::string reactionId;
  };

  std::vector<AnimationType> animations;

  // Starts every entry whose `reactionId` equals the id.
  virtual void PlayCustomAnimation(std::string reaction);
};
