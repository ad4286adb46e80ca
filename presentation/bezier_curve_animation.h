#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"

namespace Bezier::BezierAnimation {

enum class Status : int32_t { Idle = 0, Running = 1, Paused = 2, Stopped = 3 };

enum class LoopMode : int32_t {
  Default = 0,        // the segments once, in order
  LoopAnimation = 1,  // after the last segment, the first again
  Discrete = 2,       // a pause after each segment but the last
  LoopSegment = 3,    // the current segment for ever
};

using OnAnimationEndAction = std::function<void()>;

// Playback of a path of segments: the state and the operations every path animation has. The
// generic form below implements them for a target type and a segment type.
//
// Contract: Play starts the current segment (the first after creation or Stop, the next after a
// Discrete pause) and poses the target on its start inside the call; the path then advances
// every frame by the game-time delta (update mode 0), at every fixed step (1) or by the unscaled
// delta (2), segment after segment, each over its duration shaped by its curve. The end of a
// pass raises the end event once (Default, LoopAnimation, Discrete; never LoopSegment or Stop),
// while the segment index is one past the last, before the path stops (Default, Discrete) or
// starts again (LoopAnimation). Stop puts the playback back on segment 0 and leaves the target
// where it is. Process(time) seeks: it poses the target at that time and pauses.
class BezierCurveAnimation : public engine::Component {
  ENGINE_TYPE(BezierCurveAnimation, engine::Component)

 public:
  Status status() const { return m_Status; }
  float time() const { return m_Time; }
  LoopMode loopMode() const { return m_LoopMode; }
  void SetLoopMode(LoopMode mode) { m_LoopMode = mode; }
  bool playOnAwake() const { return m_PlayOnAwake; }
  void SetPlayOnAwake(bool on) { m_PlayOnAwake = on; }
  bool restartOnEnable() const { return m_RestartOnEnable; }
  void SetRestartOnEnable(bool on) { m_RestartOnEnable = on; }
  int updateMode() const { return m_UpdateMode; }
  void SetUpdateMode(int mode) { m_UpdateMode = mode; }
  int segmentIndex() const { return m_SegmentIndex; }

  // The target as an engine object.
  virtual engine::Object* targetComponent() const = 0;
  virtual void StartSegment(int index) = 0;
  virtual void Process(float time) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void Stop() = 0;

  float segmentTime = 0;     // seconds into the current segment
  float segmentProcess = 0;  // the current segment's progress after its curve

 protected:
  Status m_Status = Status::Idle;
  float m_Time = 0;  // since the start of the path
  LoopMode m_LoopMode = LoopMode::Default;
  bool m_PlayOnAwake = false;
  bool m_RestartOnEnable = false;
  int m_UpdateMode = 0;
  int m_SegmentIndex = 0;
};

namespace Generic {

// The playback over a list of `SegmentType` (each with a duration and a timing curve) moving a
// `TargetType`; the subclass poses the target in OnSegmentUpdate.
template <class TargetType, class SegmentType>
class BezierCurveAnimation : public ::Bezier::BezierAnimation::BezierCurveAnimation {
 public:
  engine::Ref<TargetType> m_Target;
  std::vector<SegmentType> m_Segments;
  // Callbacks in the order added; RemoveListener takes out the one added under that id.
  engine::Event<> onAnimationEndEvent;

  TargetType* target() const { return m_Target.get(); }
  void SetTarget(TargetType* t) { m_Target = t; }
  std::vector<SegmentType>& segments() { return m_Segments; }
  const std::vector<SegmentType>& segments() const { return m_Segments; }
  // The segment at the current index; none outside the list.
  SegmentType* activeSegment() {
    return m_SegmentIndex >= 0 && m_SegmentIndex < int(m_Segments.size()) ? &m_Segments[size_t(m_SegmentIndex)]
                                                                          : nullptr;
  }
  const SegmentType* activeSegment() const {
    return const_cast<BezierCurveAnimation*>(this)->activeSegment();
  }

  engine::Object* targetComponent() const override { return m_Target.get(); }

  void StartSegment(int index) override {
    if (index < 0 || index >= int(m_Segments.size())) return;
    float before = 0;
    for (int i = 0; i < index; ++i) before += m_Segments[size_t(i)].duration();
    m_Time = before;
    m_SegmentIndex = index;
    segmentTime = 0;
    m_Status = Status::Running;
    OnSegmentStart();
    ProcessSegment(0);
  }

  void Process(float time) override {
    m_Time = time;
    if (m_Segments.empty()) return;
    int index = 0;
    float t = time;
    Process(index, t);
    m_SegmentIndex = index;
    segmentTime = t;
    ProcessSegment(0);
    m_Status = Status::Paused;
  }

  void Play() override { StartSegment(m_SegmentIndex); }
  void Pause() override {
    if (m_Status == Status::Running) m_Status = Status::Paused;
  }
  void Resume() override {
    if (m_Status == Status::Paused) m_Status = Status::Running;
  }
  void Stop() override {
    segmentTime = 0;
    segmentProcess = 0;
    m_Status = Status::Stopped;
    m_Time = 0;
    m_SegmentIndex = 0;
  }

  bool IsRunning() const { return activeSegment() && m_Status == Status::Running; }

  virtual void ProcessSegment(float deltaTime) {
    SegmentType* segment = activeSegment();
    if (!segment) return;
    m_Time += deltaTime;
    segmentTime += deltaTime;
    const float d = segment->duration();
    segmentProcess = d <= 0 ? 1 : segment->curve().Evaluate(segmentTime / d);
    OnSegmentUpdate();
    if (segmentTime > d) StopSegment();
  }

  virtual void StopSegment() {
    OnSegmentStop();
    const int index = m_SegmentIndex;
    const bool hasNext = index + 1 < int(m_Segments.size());
    switch (m_LoopMode) {
      case LoopMode::Default:
      case LoopMode::Discrete:
        m_SegmentIndex = index + 1;
        if (!hasNext) {
          onAnimationEndEvent.Invoke();
          Stop();
        } else if (m_LoopMode == LoopMode::Default) {
          StartSegment(index + 1);
        } else {
          Pause();
          segmentTime = 0;
          segmentProcess = 0;
        }
        break;
      case LoopMode::LoopAnimation:
        m_SegmentIndex = index + 1;
        if (hasNext) {
          StartSegment(index + 1);
        } else {
          onAnimationEndEvent.Invoke();
          if (!EndsTimelessLoop(0, int(m_Segments.size()))) StartSegment(0);
        }
        break;
      case LoopMode::LoopSegment:
        if (!EndsTimelessLoop(index, index + 1)) StartSegment(index);
        break;
    }
  }

  // A loop whose segments [from, to) all last 0 s would start again in every step (or, with
  // negative durations set in code, without end): it has played once and stops, with a warning.
  bool EndsTimelessLoop(int from, int to) {
    for (int i = from; i < to; ++i)
      if (m_Segments[size_t(i)].duration() > 0) return false;
    engine::Debug::LogWarning("BezierCurveAnimation on " + gameObject().name() +
                              ": every segment of its loop lasts 0 s; it has played once and stops");
    Stop();
    return true;
  }

  virtual void OnSegmentStart() {}
  virtual void OnSegmentUpdate() = 0;
  virtual void OnSegmentStop() {}

  void Awake() override {
    if (m_PlayOnAwake) Play();
  }
  void OnEnable() override {
    if (m_RestartOnEnable) Play();
  }
  void Update() override {
    if (m_UpdateMode == 1 || !IsRunning()) return;
    ProcessSegment(m_UpdateMode == 2 ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime());
  }
  void FixedUpdate() override {
    if (m_UpdateMode == 1 && IsRunning()) ProcessSegment(engine::Time::fixedDeltaTime());
  }

  // The seek's walk from `index` with `t` seconds: on to the segment that holds the time. Past the
  // last segment LoopAnimation wraps to the first; the other modes stop at the last one's end. A
  // looping path without length has no segment for a time: it stays at segment 0, time 0.
  void Process(int& index, float& t) {
    const int n = int(m_Segments.size());
    if (n == 0) return;
    const bool loop = m_LoopMode == LoopMode::LoopAnimation;
    if (loop) {
      float total = 0;
      for (const SegmentType& s : m_Segments) total += s.duration();
      if (!(total > 0)) {
        index = 0;
        t = 0;
        return;
      }
      // Whole passes at once; the walk below ends within one more.
      if (t > total) t -= total * (std::ceil(t / total) - 1);
    }
    while (t > m_Segments[size_t(index)].duration()) {
      t -= m_Segments[size_t(index)].duration();
      if (++index < n) continue;
      if (loop) {
        index = 0;
      } else {
        index = n - 1;
        t = m_Segments[size_t(index)].duration();
        break;
      }
    }
  }
};

}  // namespace Generic
}  // namespace Bezier::BezierAnimation
