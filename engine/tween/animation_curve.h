#pragma once

#include <vector>

#include "engine/core/registry.h"

namespace engine {

// One key of a curve: a value at a time, with the slopes on either side. An infinite tangent
// makes the segment a step (the value holds until the next key).
struct Keyframe {
  ENGINE_RECORD(Keyframe)
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  Keyframe() = default;
  Keyframe(float t, float v, float in = 0, float out = 0) : time(t), value(v), inTangent(in), outTangent(out) {}
};

// A curve of keys in time order, evaluated by cubic Hermite interpolation between keys and held
// constant before the first key and after the last ("holds its end value").
class AnimationCurve {
  ENGINE_RECORD(AnimationCurve)

 public:
  std::vector<Keyframe> keys;

  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> k);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // A smooth step with flat ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  float Evaluate(float time) const;
  int length() const { return int(keys.size()); }
  // Inserts a key in time order with flat tangents; -1 when a key already sits at that time.
  int AddKey(float time, float value);
  int AddKey(const Keyframe& key);
  // Out-of-range indices are ignored.
  void RemoveKey(int index);
  // Sets key i's two tangents to one slope: the mean of the slopes towards its neighbours,
  // leaning towards the outgoing one as weight goes from 0 to 1 and the incoming one towards -1.
  void SmoothTangents(int index, float weight);
  // The time of the last key minus that of the first (0 with fewer than two keys).
  float duration() const;
  // Keeps the keys in time order after direct edits.
  void SortKeys();
  // Content access: set keys are put in time order.
  std::vector<Keyframe> GetKeys() const { return keys; }
  void SetKeys(std::vector<Keyframe> k);
};

}  // namespace engine
