#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/tween/animation_curve.h"

namespace engine {

class SceneObject;

// One animated value: a curve written, while the clip plays, to a property of an object in the
// animated tree.
//  - path: "" for the animated object itself, "Child/Grandchild" for a descendant;
//  - type: "SceneObject" (property "active": on above 0.5), "Transform" (properties
//    "localPosition.x", "localEulerAngles.z", "localScale.y", ...), or a registered component
//    type, whose property is "enabled" or a registered field ("alpha"; "color.a" for one
//    channel of a colour or vector field).
struct AnimationBinding {
  ENGINE_RECORD(AnimationBinding)
  std::string path;
  std::string type;
  std::string property;
  AnimationCurve curve;
};

// A call made when playback passes `time`: the method `functionName` on every component of the
// animated object that has it. A method with one parameter gets the parameter of its kind
// (string, float, int, bool from the int, an enum by name or number, an object reference).
struct AnimationEvent {
  ENGINE_RECORD(AnimationEvent)
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
  Ref<Object> objectParameter;
};

// An authored animation: curves and events over `length` seconds.
class AnimationClip : public Asset {
  ENGINE_TYPE(AnimationClip, Asset)

 public:
  float length = 1;
  bool loop = false;
  std::vector<AnimationBinding> curves;
  std::vector<AnimationEvent> events;

  AnimationClip() = default;
  explicit AnimationClip(std::string name) : Asset(std::move(name)) {}

  void SetCurve(std::string path, std::string type, std::string property, AnimationCurve curve);
  void AddEvent(AnimationEvent e) { events.push_back(std::move(e)); }

  // The time inside the clip: wrapped when looping, held at the end otherwise.
  double LocalTime(double time) const;
  // Writes every curve's value at playback time `time` into root's tree. A binding whose target
  // is missing is skipped (and reported once).
  void Sample(SceneObject& root, double time) const;
  // Calls the events passed between playback times `from` (excluded, unless includeFrom) and
  // `to` (included), in time order, across loops.
  void FireEvents(SceneObject& root, double from, double to, bool includeFrom) const;

 private:
  mutable std::vector<bool> reported_;
};

// Playback position on one clip, shared by the animator and the clip player. An entered clip is
// first evaluated at its entry time, on the next step, without advancing.
struct ClipCursor {
  double time = 0;
  bool entryPending = false;

  void Enter(double t) {
    time = t;
    entryPending = true;
  }
  // One step of dt seconds: samples the clip (when given) and fires the events passed.
  void Step(const AnimationClip* clip, SceneObject& root, double dt);
};

}  // namespace engine
