#pragma once

#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/skeleton.h"

namespace engine {

// Plays skeletal animations on its object: a posed skeleton of its data and the animation
// state driving it, advanced every frame (Update) by the game time times `timeScale` and
// applied at once.
class SkeletonAnimation : public Renderer {
  ENGINE_TYPE(SkeletonAnimation, Renderer)

 public:
  Ref<SkeletonData> skeletonData;
  std::string animationName;    // the starting animation, set on track 0 at initialisation
  bool loop = false;            // of the starting animation
  float timeScale = 1;
  std::string initialSkinName;  // taken at the next initialisation
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  // Builds the skeleton (setup pose, initial skin) and the animation state, and sets the
  // starting animation when StartsAnimationOnInitialize agrees. Without `overwrite`, an
  // initialised component with the same data keeps what it has.
  void Initialize(bool overwrite);
  // Whether initialisation sets the starting animation; subclasses may decide otherwise.
  virtual bool StartsAnimationOnInitialize() const { return true; }
  // Initialised on valid data (initialising on first use).
  bool valid();
  // Both throw MissingReferenceError without valid data.
  Skeleton& skeleton();
  SkeletonAnimationState& state();

  // The named animation of the data, or null.
  const SkeletonAnimationData* FindAnimation(const std::string& name) const;
  // Advances the state by dt (times timeScale) and applies it to the skeleton.
  void Advance(float dt);

  void Awake() override;
  void Update() override;

 private:
  Ref<SkeletonData> bound_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<SkeletonAnimationState> state_;
};

}  // namespace engine
