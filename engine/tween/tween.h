#pragma once

// Tweens: values driven from where they are to an end value over a duration, eased, and
// sequences of them. Made through the functions of tweens.h; every tween starts by itself.
//
//   Sequence s = tweens::MakeSequence();
//   s.Append(tweens::LocalMove(t, {0, 2, 0}, 0.5f).SetEase(Ease::OutQuad))
//    .AppendCallback([] { Debug::Log("arrived"); });
//   s.SetDelay(0.25f).SetLoops(-1, LoopType::Yoyo);
//
// Timing: a tween made in frame N first advances in frame N + 1, by that frame's time, so it
// ends in the first frame whose time reaches its start plus delay plus duration, on its end
// value exactly. Tweens advance once a frame, after routines (the tween phase), in game time or
// unscaled time. A tween belongs to its target (the object of the transform or renderer it
// drives, or the one given to SetTarget): when the target is destroyed, the tween is killed
// silently. A tween on a disabled or inactive object goes on.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/easing.h"

namespace engine {

// Restart plays every cycle from the start; Yoyo plays every second cycle backwards.
enum class LoopType { Restart, Yoyo };
// Fast turns the shortest way; FastBeyond360 interpolates the Euler angles as given (0 to 360
// is a full turn).
enum class RotateMode { Fast, FastBeyond360 };
enum class TweenClock { Game, Unscaled };

namespace detail {

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Settings.
  float duration = 0;
  float delay = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::InOutSine;
  std::optional<AnimationCurve> curve;  // over 0..1, replaces the ease
  TweenClock clock = TweenClock::Game;
  LifeHandle target;
  std::function<void()> onComplete, onStepComplete;

  // State.
  bool killed = false;
  bool paused = false;
  bool started = false;   // start values taken
  bool complete = false;
  bool nested = false;    // driven by a sequence
  uint64_t createdFrame = 0;
  double delayElapsed = 0;
  double elapsed = 0;     // since the end of the delay, all cycles
  int completedLoops = 0;

  bool targetDead() const { return target && !target->target; }
  // Duration of all cycles (one cycle for endless tweens).
  double span() const { return double(duration) * (loops < 0 ? 1 : std::max(1, loops)); }
  // One frame of dt seconds: the delay, then the cycles.
  void Advance(double dt);
  // Moves to `to` seconds after the delay and applies; with `fire`, calls the cycle and
  // completion callbacks passed (never backwards).
  void Goto(double to, bool fire);
  // To the end with the completion callbacks, then killed.
  void Complete();
  // Killed with no callbacks (sequences take their children along).
  virtual void Kill();
  // Back to the state before its first cycle, start values kept (a sequence's new cycle).
  void Rewind();
  void Call(const std::function<void()>& f);
  Object* targetObject() const { return target ? target->target : nullptr; }

 protected:
  // Takes the start values (once, when the first cycle begins).
  virtual void Begin() {}
  // Applies cycle `cycle` at `local` seconds into it.
  virtual void ApplyCycle(int cycle, double local) = 0;
  // The eased fraction for a linear fraction t of a cycle.
  float Eased(float t) const;
};

}  // namespace detail

// A handle to a tween or a sequence; copies refer to the same one. A handle that is empty, or
// whose tween has ended or been killed, does nothing.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  Tween& SetEase(Ease e);
  // A designer curve over 0..1 in place of the ease.
  Tween& SetEase(const AnimationCurve& curve);
  // Seconds before the first cycle. It can be set again while the delay still runs (counted
  // from the tween's start); once the first cycle began, a new delay has no effect.
  Tween& SetDelay(float seconds);
  // Number of cycles (-1 endless, 0 counts as 1).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetUpdate(TweenClock clock);
  // The object the tween dies with.
  Tween& SetTarget(const Object* target);
  Tween& OnComplete(std::function<void()> f);
  // After every cycle, the last one included.
  Tween& OnStepComplete(std::function<void()> f);

  // Without completing: no callbacks, values stay where they are. With completing: jumps to
  // the end (of the current cycle when endless) and calls the completion callbacks first.
  void Kill(bool complete = false);
  void Pause();
  void Play();

  bool IsActive() const { return core_ && !core_->killed; }
  bool IsPlaying() const { return IsActive() && !core_->paused; }
  bool IsComplete() const { return core_ && core_->complete; }
  float delay() const { return core_ ? core_->delay : 0; }
  float Duration(bool includeLoops = true) const;
  // Seconds played since the delay ended (of the current cycle only, without includeLoops).
  float Elapsed(bool includeLoops = true) const;
  // Elapsed over duration, 0..1.
  float ElapsedPercentage(bool includeLoops = true) const;
  int CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween& o) const { return core_ == o.core_; }
  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

 protected:
  std::shared_ptr<detail::TweenCore> core_;
};

// Tweens and callbacks laid out on one timeline, played as one tween. Tweens put in a sequence
// stop playing by themselves; the sequence drives them. Lay it out in the frame it is made.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

  // At the end of what is laid out so far.
  Sequence& Append(const Tween& t);
  // At the start of the last tween appended or joined.
  Sequence& Join(const Tween& t);
  Sequence& Insert(float at, const Tween& t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> f);
  Sequence& InsertCallback(float at, std::function<void()> f);
};

// Advances every playing tween once a frame.
class TweenSystem : public System {
 public:
  void OnAfterRoutines() override;
  void Add(std::shared_ptr<detail::TweenCore> t);
  // Tweens whose target is `target`; returns how many.
  int Kill(const Object* target, bool complete);
  int KillAll(bool complete);
  bool IsTweening(const Object* target) const;
  size_t activeCount() const;

 private:
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

}  // namespace engine
