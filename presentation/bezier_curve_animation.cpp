/*
 * Registers the path playback's enums, state and operations under string names; the playback
 * itself lives in the generic form in the header.
 */
#include "presentation/bezier_curve_animation.h"

#include "engine/core/registration.h"

using Bezier::BezierAnimation::LoopMode;
using Bezier::BezierAnimation::Status;

ENGINE_REGISTER_ENUM(Status, {"Idle", Status::Idle}, {"Running", Status::Running}, {"Paused", Status::Paused},
                     {"Stopped", Status::Stopped})
ENGINE_REGISTER_ENUM(LoopMode, {"Default", LoopMode::Default}, {"LoopAnimation", LoopMode::LoopAnimation},
                     {"Discrete", LoopMode::Discrete}, {"LoopSegment", LoopMode::LoopSegment})

ENGINE_REGISTER_TYPE(Bezier::BezierAnimation::BezierCurveAnimation) {
  using Bezier::BezierAnimation::BezierCurveAnimation;
  // These entries point at the members themselves, so a write through them runs no transition:
  // setting the status to Running, for instance, doesn't call StartSegment.
  t.Field("m_Status", &BezierCurveAnimation::m_Status);
  t.Field("m_Time", &BezierCurveAnimation::m_Time);
  t.Field("m_LoopMode", &BezierCurveAnimation::m_LoopMode);
  t.Field("m_PlayOnAwake", &BezierCurveAnimation::m_PlayOnAwake);
  t.Field("m_RestartOnEnable", &BezierCurveAnimation::m_RestartOnEnable);
  t.Field("m_UpdateMode", &BezierCurveAnimation::m_UpdateMode);
  t.Field("m_SegmentIndex", &BezierCurveAnimation::m_SegmentIndex);
  t.Field("segmentTime", &BezierCurveAnimation::segmentTime);
  t.Field("segmentProcess", &BezierCurveAnimation::segmentProcess);
  // The operations are virtual, so a call through these pointers reaches the override of the
  // concrete animation.
  t.Method("StartSegment", &BezierCurveAnimation::StartSegment);
  t.Method("Process", &BezierCurveAnimation::Process);
  t.Method("Play", &BezierCurveAnimation::Play);
  t.Method("Pause", &BezierCurveAnimation::Pause);
  t.Method("Resume", &BezierCurveAnimation::Resume);
  t.Method("Stop", &BezierCurveAnimation::Stop);
}
