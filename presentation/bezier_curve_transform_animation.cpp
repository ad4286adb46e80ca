/*
 * Moves a scene object along a path of segments between path points. The inherited playback
 * advances the time and calls OnSegmentUpdate, which asks GetPoint for a world pose and writes it
 * to the target. CreateRandomBezier builds a complete one-segment path with random tangents, plays
 * it and has its helper objects destroyed afterwards.
 */
#include "presentation/bezier_curve_transform_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"

namespace Bezier::BezierAnimation {

namespace {

// The range's x is passed as the lower bound and its y as the upper.
float RandomIn(engine::Vector2 range) { return engine::Random::Range(range.x, range.y); }

engine::Vector3 RandomVector(const BezierCurveTransformAnimation::RandomTangent& r) {
  // Draws in the order x, y, z; reordering these lines would change which random number lands on
  // which axis.
  const float x = RandomIn(r.minMaxX);
  const float y = RandomIn(r.minMaxY);
  const float z = RandomIn(r.minMaxZ);
  return {x, y, z};
}

// Sets position, rotation and scale in world terms after parenting, so the parent's own transform
// doesn't shift the point.
BezierCurveTransformPathPoint* MakePoint(const char* name, engine::SceneObject& parent, engine::Vector3 at) {
  engine::SceneObject* o = engine::Engine::get().scene().CreateObject(name, &parent);
  o->transform().SetPosition(at);
  o->transform().SetRotation(engine::Quaternion::identity());
  BezierCurveTransformAnimation::SetLossyScale(o->transform(), engine::Vector3::one());
  return o->AddComponent<BezierCurveTransformPathPoint>();
}

}  // namespace

// Uses the curve-shaped `segmentProcess`, not the raw time fraction. If GetPoint fails, the target
// keeps its pose.
void BezierCurveTransformAnimation::OnSegmentUpdate() {
  engine::SceneObject* t = m_Target.get();
  if (!t) return;
  engine::Transform& tr = t->transform();
  engine::Vector3 position = tr.position();
  engine::Quaternion rotation = tr.rotation();
  engine::Vector3 scale = tr.lossyScale();
  if (!GetPoint(position, rotation, scale, m_SegmentIndex, segmentProcess, m_LoopMode == LoopMode::LoopAnimation))
    return;
  tr.SetPosition(position);
  tr.SetRotation(rotation);
  SetLossyScale(tr, scale);
}

void BezierCurveTransformAnimation::ReverseSegments() {
  std::reverse(m_Segments.begin(), m_Segments.end());
  // Reordering alone would break the path: A to B, B to C would become B to C, A to B. Reversing
  // each segment too gives C to B, B to A.
  for (BezierCurveTransformSegment& s : m_Segments) s.Reverse();
}

void BezierCurveTransformAnimation::ReverseSegment(int segment) {
  if (segment >= 0 && segment < int(m_Segments.size())) m_Segments[size_t(segment)].Reverse();
}

// Computes the world pose at `progress` within a section. On failure it returns false with the
// three outputs untouched, because each check comes before the first write.
bool BezierCurveTransformAnimation::GetPoint(engine::Vector3& position, engine::Quaternion& rotation,
                                             engine::Vector3& scale, int section, float progress, bool loop) const {
  if (section < 0) {
    engine::Debug::LogError(
        "ArgumentOutOfRangeException: Specified argument was out of the range of valid values. Parameter name: "
        "section");
    return false;
  }
  const int n = int(m_Segments.size());
  // Must precede the modulo and `back()` below, both of which need at least one segment.
  if (n == 0) return false;
  if (section < n || loop) {
    // The modulo matters when looping: with 3 segments, section 4 reads segment 1.
    const BezierCurveTransformSegment& segment = m_Segments[size_t(section % n)];
    const BezierCurveTransformPathPoint* from = segment.startPoint();
    const BezierCurveTransformPathPoint* to = segment.endPoint();
    if (!from || !to) return false;
    // The path mode shapes the position alone; rotation and scale are blended between the two end
    // points in both modes.
    position = m_PathMode == PathMode::Bezier ? CalcBezierPoint(segment, progress)
                                              : engine::Vector3::Lerp(from->position(), to->position(), progress);
    rotation = engine::Quaternion::Slerp(from->transform().rotation(), to->transform().rotation(), progress);
    scale = engine::Vector3::Lerp(from->transform().lossyScale(), to->transform().lossyScale(), progress);
    return true;
  }
  // A section past the end of a path that doesn't loop holds the last end point, whatever the
  // progress. The playback's index is in that state while the end event is raised.
  const BezierCurveTransformPathPoint* last = m_Segments.back().endPoint();
  if (!last) return false;
  position = last->position();
  rotation = last->transform().rotation();
  scale = last->transform().lossyScale();
  return true;
}

// Gives the zero vector if an end point is missing, which a caller can't tell from a real
// position; GetPoint checks both points before it calls this.
engine::Vector3 BezierCurveTransformAnimation::CalcBezierPoint(const BezierCurveTransformSegment& segment, float t) {
  const BezierCurveTransformPathPoint* from = segment.startPoint();
  const BezierCurveTransformPathPoint* to = segment.endPoint();
  if (!from || !to) return {};
  // The inner control points are the start point's start tangent and the end point's end tangent;
  // their other tangents play no part in this segment.
  return CalcBezierPoint(from->position(), from->startTangentPosition(), to->endTangentPosition(), to->position(), t);
}

engine::Vector3 BezierCurveTransformAnimation::CalcBezierPoint(engine::Vector3 p0, engine::Vector3 p1,
                                                               engine::Vector3 p2, engine::Vector3 p3, float t) {
  return engine::CubicBezier(p0, p1, p2, p3, t);
}

// Finds the local scale that yields the wanted world scale under the parent, axis by axis: wanting
// 3 under a parent of 2 gives 1.5, and under -2 gives -1.5.
void BezierCurveTransformAnimation::SetLossyScale(engine::Transform& t, engine::Vector3 scale) {
  const engine::Transform* parent = t.parent();
  if (!parent) {
    t.SetLocalScale(scale);
    return;
  }
  const engine::Vector3 p = parent->lossyScale();
  // A mirrored parent (a negative scale) divides like any other; only a vanishing one gives 0.
  auto axis = [](float want, float of) { return std::fabs(of) < 0.00001f ? 0.0f : want / of; };
  t.SetLocalScale({axis(scale.x, p.x), axis(scale.y, p.y), axis(scale.z, p.z)});
}

// The holder object owns the animation and both points, while the target stays where it is in the
// scene hierarchy. The returned pointer must not be used once the holder is destroyed.
BezierCurveTransformAnimation* BezierCurveTransformAnimation::CreateRandomBezier(
    engine::SceneObject* target, engine::Vector3 startPosition, engine::Vector3 endPosition,
    RandomTangent startTangent, RandomTangent endTangent, float duration) {
  engine::Scene& scene = engine::Engine::get().scene();
  engine::SceneObject* holder = scene.CreateObject("Bezier " + (target ? target->name() : std::string()));
  holder->transform().SetPosition(engine::Vector3::zero());
  auto* animation = holder->AddComponent<BezierCurveTransformAnimation>();
  animation->m_LoopMode = LoopMode::Default;
  animation->m_PlayOnAwake = false;
  animation->m_RestartOnEnable = false;
  animation->m_PathMode = PathMode::Bezier;
  animation->m_Target = target;

  BezierCurveTransformPathPoint* start = MakePoint("Start", *holder, startPosition);
  BezierCurveTransformPathPoint* end = MakePoint("End", *holder, endPosition);
  // Just these two tangents are set because the curve of a single segment reads no others.
  start->m_StartTangent = RandomVector(startTangent);
  end->m_EndTangent = RandomVector(endTangent);

  BezierCurveTransformSegment segment;
  segment.SetDuration(duration);
  segment.m_Curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  segment.m_StartPoint = start;
  segment.m_EndPoint = end;
  // Stores a copy, so the segment has to be complete by now.
  animation->m_Segments.push_back(segment);

  // Needs the target and the segment in place: with an empty list StartSegment returns at once and
  // nothing would play.
  animation->Play();
  // A segment ends on the first step that goes beyond its duration, so the holder must outlast it
  // for the end event to be raised. A 1.5 s path keeps its holder for 1.7 s.
  scene.Destroy(holder, duration + 0.2f);
  return animation;
}

}  // namespace Bezier::BezierAnimation

using Bezier::BezierAnimation::BezierCurveTransformAnimation;

ENGINE_REGISTER_ENUM(BezierCurveTransformAnimation::PathMode, {"Linear", BezierCurveTransformAnimation::PathMode::Linear},
                     {"Bezier", BezierCurveTransformAnimation::PathMode::Bezier})

ENGINE_REGISTER_TYPE(Bezier::BezierAnimation::BezierCurveTransformAnimation::RandomTangent) {
  using Tangent = BezierCurveTransformAnimation::RandomTangent;
  t.Field("minMaxX", &Tangent::minMaxX);
  t.Field("minMaxY", &Tangent::minMaxY);
  t.Field("minMaxZ", &Tangent::minMaxZ);
}

ENGINE_REGISTER_TYPE(Bezier::BezierAnimation::BezierCurveTransformAnimation) {
  using Self = BezierCurveTransformAnimation;
  // The member is declared in the generic base, so its address has the base's type; the cast makes
  // it a pointer to a member of this class. The segment list needs the same.
  t.Field("m_Target", static_cast<engine::Ref<engine::SceneObject> Self::*>(&Self::m_Target));
  t.Field("m_Segments",
          static_cast<std::vector<Bezier::BezierAnimation::BezierCurveTransformSegment> Self::*>(&Self::m_Segments));
  t.Field("m_PathMode", &Self::m_PathMode);
  t.Field("minScale", &Self::minScale);
  t.Method("ReverseSegments", &Self::ReverseSegments);
  t.Method("ReverseSegment", &Self::ReverseSegment);
}
