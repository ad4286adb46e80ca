/*
 * Evaluates curves made of cubic segments between keys and edits their keys. Evaluate and AddKey
 * search by bisection, so they rely on keys being in time order: the list constructor and SetKeys
 * sort, and AddKey inserts in place. Code that changes the public keys directly must call SortKeys
 * before using either.
 */
#include "engine/tween/animation_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(Keyframe) {
  t.Field("time", &Keyframe::time);
  t.Field("value", &Keyframe::value);
  t.Field("inTangent", &Keyframe::inTangent);
  t.Field("outTangent", &Keyframe::outTangent);
}

ENGINE_REGISTER_TYPE(AnimationCurve) { t.Property("keys", &AnimationCurve::GetKeys, &AnimationCurve::SetKeys); }

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> k) : keys(k) { SortKeys(); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Two keys at the same time get slope 0 instead of a division by zero.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve{{t0, v0, 0, slope}, {t1, v1, slope, 0}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve{{t0, value, 0, 0}, {t1, value, 0, 0}};
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  // The negated comparison also catches a NaN time, which gives the first value.
  if (keys.size() == 1 || !(time > keys.front().time)) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The segment [a, b] holding time.
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  // The early returns leave time at or after the first key and before the last, so the search
  // result has a key before it and is never the end.
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  // Infinity in the cubic would give infinite or NaN results, so the segment becomes a step.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  const double s = (time - a.time) / dt;
  const double s2 = s * s, s3 = s2 * s;
  // The Hermite weights run over s from 0 to 1, while tangents are per unit of time, hence their
  // factor dt. For EaseInOut(0, 0, 2, 10) at time 0.5, s is 0.25 and h01 is 0.15625, giving
  // 1.5625.
  const double h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return static_cast<float>(h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent);
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }

int AnimationCurve::AddKey(const Keyframe& key) {
  auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys.end() && it->time == key.time) return -1;
  const auto index = it - keys.begin();
  keys.insert(it, key);
  return int(index);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= int(keys.size())) return;
  keys.erase(keys.begin() + index);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
  if (index < 0 || index >= int(keys.size())) return;
  const size_t i = size_t(index);
  auto slope = [&](size_t a, size_t b) {
    const float dt = keys[b].time - keys[a].time;
    return dt != 0 ? (keys[b].value - keys[a].value) / dt : 0.0f;
  };
  const bool hasIn = i > 0, hasOut = i + 1 < keys.size();
  float tangent = 0;
  if (hasIn && hasOut) {
    const float w = std::clamp(weight, -1.0f, 1.0f);
    // With slopes 4 in and -2 out, weight 0.5 gives (0.5 * 4 + 1.5 * -2) / 2 = -0.5. An end key
    // takes its only slope, and a lone key gets 0.
    tangent = ((1 - w) * slope(i - 1, i) + (1 + w) * slope(i, i + 1)) / 2;
  } else if (hasIn) {
    tangent = slope(i - 1, i);
  } else if (hasOut) {
    tangent = slope(i, i + 1);
  }
  keys[i].inTangent = keys[i].outTangent = tangent;
}

float AnimationCurve::duration() const { return keys.size() < 2 ? 0.0f : keys.back().time - keys.front().time; }

void AnimationCurve::SetKeys(std::vector<Keyframe> k) {
  keys = std::move(k);
  SortKeys();
}

void AnimationCurve::SortKeys() {
  // Stability keeps keys of equal time in their given order, which matters because between other
  // keys the last of them sets the value from that time on.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

}  // namespace engine
