/*
 * Runs tweens and sequences. Once a frame TweenSystem hands its independent tweens the time of
 * their clock; Advance uses up the delay, Goto turns the remaining time into a cycle and a local
 * time, and ApplyCycle writes the value. A sequence is itself a TweenCore, whose ApplyCycle moves
 * its children with Goto instead of leaving them to the system. Handles share the core and change
 * its settings or flags. Killing just sets a flag, and the system drops flagged tweens after its
 * pass, so code that runs callbacks has to check the flag again afterwards.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/registry.h"
#include "engine/tween/tweens.h"

namespace engine {

ENGINE_REGISTER_ENUM(LoopType, {"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo})
ENGINE_REGISTER_ENUM(RotateMode, {"Fast", RotateMode::Fast}, {"FastBeyond360", RotateMode::FastBeyond360})
ENGINE_REGISTER_ENUM(TweenClock, {"Game", TweenClock::Game}, {"Unscaled", TweenClock::Unscaled})

namespace detail {

// A cap on cycles passed in one step, should a tiny cycle meet a huge step.
constexpr int kMaxCyclesPerStep = 10000;

// The callback may kill this very tween, which is why callers test killed again before going on.
void TweenCore::Call(const std::function<void()>& f) {
  if (f) Guarded(targetObject(), "tween callback", f);
}

// A curve wins over the ease. It is clamped here because easing::Evaluate clamps its own input.
float TweenCore::Eased(float t) const {
  if (curve) return curve->Evaluate(std::clamp(t, 0.0f, 1.0f));
  return easing::Evaluate(ease, t);
}

void TweenCore::Advance(double dt) {
  if (killed || paused) return;
  if (delayElapsed < delay) {
    delayElapsed += dt;
    if (delayElapsed < delay) return;
    // Time beyond the delay goes into the first cycle, so no time is lost: with a delay of 0.25,
    // 0.24 elapsed and a step of 0.02, 0.01 is played. This must be computed before delayElapsed
    // is cut back.
    dt = delayElapsed - delay;
    delayElapsed = delay;
  }
  Goto(elapsed + dt, true);
}

// The target is checked before Begin and ApplyCycle, since both may touch it. Begin runs on the
// first call only; Rewind leaves started set, so the start values survive a replay.
void TweenCore::Goto(double to, bool fire) {
  if (killed) return;
  if (targetDead()) {
    Kill();
    return;
  }
  if (!started) {
    started = true;
    Begin();
  }
  const int n = loops < 0 ? -1 : std::max(1, loops);
  // Handled apart because the code below divides by duration.
  if (duration <= 0) {
    // Every step plays whole cycles: one when endless, else all that are left.
    const int cycles = n < 0 ? 1 : n - completedLoops;
    for (int i = 0; i < cycles && !killed; ++i) {
      ApplyCycle(completedLoops, 0);
      ++completedLoops;
      if (fire) Call(onStepComplete);
    }
    if (n > 0 && !killed) {
      complete = true;
      if (fire) Call(onComplete);
    }
    return;
  }
  const double total = n < 0 ? std::numeric_limits<double>::infinity() : double(duration) * n;
  to = std::clamp(to, 0.0, total);
  // At the very end the quotient would name a cycle that does not exist: 3 cycles of 0.5 s at 1.5
  // s give 3, while the last cycle is 2, played to its full 0.5 s. The cap keeps the conversion to
  // int in range.
  const int cycle = to >= total ? n - 1 : int(std::min(std::floor(to / duration), 1e9));
  if (to > elapsed && fire) {
    // Cycles passed within one step are each played to their end first, so their end values and
    // callbacks are not skipped. Going from 0.2 to 0.8 with a duration of 0.25 finishes cycles 0,
    // 1 and 2, then shows cycle 3 at 0.05.
    for (int guard = 0; completedLoops < cycle && guard < kMaxCyclesPerStep && !killed; ++guard) {
      ApplyCycle(completedLoops, duration);
      ++completedLoops;
      Call(onStepComplete);
    }
    if (killed) return;
  }
  completedLoops = cycle;
  elapsed = to;
  ApplyCycle(cycle, to - double(cycle) * duration);
  // The last cycle is not counted by the loop above, so its step callback is called here, before
  // onComplete.
  if (to >= total && !complete && !killed) {
    completedLoops = n;
    complete = true;
    if (fire) {
      Call(onStepComplete);
      if (!killed) Call(onComplete);
    }
  }
}

void TweenCore::Complete() {
  if (killed) return;
  if (!started || !complete) {
    // Marks the delay as over, since Goto counts from its end.
    delayElapsed = delay;
    const double end = loops < 0 ? (completedLoops + 1) * double(duration) : span();
    if (loops < 0) {
      // Endless: the end of the cycle playing, then done.
      Goto(end - 1e-9, true);
      if (killed) return;
      ApplyCycle(completedLoops, duration);
      complete = true;
      Call(onStepComplete);
      if (!killed) Call(onComplete);
    } else {
      Goto(end, true);
    }
  }
  Kill();
}

void TweenCore::Kill() { killed = true; }

void TweenCore::Rewind() {
  elapsed = 0;
  completedLoops = 0;
  complete = false;
  delayElapsed = 0;
}

// ---- sequences ----

class SequenceCore : public TweenCore {
 public:
  // Add fills tween and span; AddCallback fills callback and leaves span at 0.
  struct Item {
    double at = 0;
    double span = 0;  // a tween's delay and cycles
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
    bool settled = false;  // done with in the direction of the current cycle
  };

  void Add(double at, std::shared_ptr<TweenCore> t) {
    if (!t || t.get() == this) return;
    // The system skips and drops nested tweens, so from here on the item keeps the child alive and
    // the sequence moves it.
    t->nested = true;
    if (!target && t->target) target = t->target;
    Item item;
    item.at = std::max(0.0, at);
    // Measured once, when added: a delay of 0.25 and two cycles of 0.5 give 1.25. It is read
    // before the pointer is moved away.
    item.span = double(t->delay) + t->span();
    item.tween = std::move(t);
    lastStart = item.at;
    Place(std::move(item));
  }
  void AddCallback(double at, std::function<void()> f) {
    Item item;
    item.at = std::max(0.0, at);
    item.callback = std::move(f);
    Place(std::move(item));
  }
  void Extend(double seconds) {
    lastStart = duration;
    duration = float(double(duration) + std::max(0.0, seconds));
  }
  void Kill() override {
    TweenCore::Kill();
    for (Item& i : items)
      if (i.tween) i.tween->Kill();
  }

  std::vector<Item> items;
  double lastStart = 0;

 protected:
  // Turns local time into a playhead p on the timeline. On the way back p runs down: with a
  // duration of 2, local 0.5 gives p = 1.5. Items are visited in playing order, forwards or in
  // reverse, and settled ones are left alone until the cycle changes.
  void ApplyCycle(int cycle, double local) override {
    const bool backward = loopType == LoopType::Yoyo && cycle % 2 == 1;
    if (cycle != cycle_) {
      cycle_ = cycle;
      for (Item& i : items) {
        i.settled = false;
        // Rewinding clears complete, so children can call back again. A backward cycle must not
        // rewind, as it starts from the children's end.
        if (i.tween && !backward && cycle > 0) i.tween->Rewind();
      }
    }
    const double p = backward ? double(duration) - local : local;
    if (!backward) {
      for (size_t k = 0; k < items.size() && !killed; ++k) {
        Item& i = items[k];
        if (i.settled || i.at > p) continue;
        if (i.callback) {
          i.settled = true;
          // At the turn of a yoyo it was called on the way back.
          if (!(loopType == LoopType::Yoyo && cycle > 0 && i.at == 0)) Call(i.callback);
          continue;
        }
        TweenCore& t = *i.tween;
        if (t.killed || t.targetDead()) {
          i.settled = true;
          continue;
        }
        // Capped at the item's span, so a child lands on its end even when the playhead jumps past
        // it. Negative means that its own delay is still running.
        const double inside = std::min(p - i.at, i.span) - t.delay;
        if (inside >= 0) t.Goto(inside, true);
        if (p - i.at >= i.span) i.settled = true;
      }
    } else {
      for (size_t k = items.size(); k-- > 0 && !killed;) {
        Item& i = items[k];
        if (i.settled || i.at + i.span < p) continue;
        if (i.callback) {
          if (i.at >= p) {
            i.settled = true;
            // At the turn it was called on the way there.
            if (i.at < double(duration)) Call(i.callback);
          }
          continue;
        }
        TweenCore& t = *i.tween;
        if (t.killed || t.targetDead()) {
          i.settled = true;
          continue;
        }
        const double inside = std::max(p - i.at, 0.0) - t.delay;
        // A child that never started has no start value to return to. Inside its delay it is held
        // at 0, and no callbacks are called on the way back.
        if (t.started) t.Goto(std::max(inside, 0.0), false);
        if (p <= i.at) i.settled = true;
      }
    }
  }

 private:
  void Place(Item item) {
    duration = float(std::max(double(duration), item.at + item.span));
    items.push_back(std::move(item));
    // A stable sort keeps items with the same start in the order they were added.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
  }

  int cycle_ = -1;
};

}  // namespace detail

// ---- handles ----

Tween& Tween::SetEase(Ease e) {
  if (core_) {
    core_->ease = e;
    // Eased prefers a curve, so an old one would hide the new ease.
    core_->curve.reset();
  }
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  if (core_) core_->curve = curve;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Allowed until the first cycle begins: after 0.125 s of a 1 s delay, setting 0.25 leaves 0.125
  // s.
  if (core_ && !core_->started && core_->delayElapsed <= core_->delay) core_->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (core_) {
    core_->loops = loops < 0 ? -1 : std::max(1, loops);
    core_->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(TweenClock clock) {
  if (core_) core_->clock = clock;
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  if (core_) core_->target = target ? target->life() : nullptr;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> f) {
  if (core_) core_->onComplete = std::move(f);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> f) {
  if (core_) core_->onStepComplete = std::move(f);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!IsActive()) return;
  if (complete)
    core_->Complete();
  else
    core_->Kill();
}

void Tween::Pause() {
  if (core_) core_->paused = true;
}

void Tween::Play() {
  if (core_) core_->paused = false;
}

float Tween::Duration(bool includeLoops) const {
  if (!core_) return 0;
  if (!includeLoops) return core_->duration;
  return core_->loops < 0 ? std::numeric_limits<float>::infinity() : float(core_->span());
}

float Tween::Elapsed(bool includeLoops) const {
  if (!core_) return 0;
  if (includeLoops) return float(core_->elapsed);
  // A completed tween has counted its last cycle too, so the subtraction below would give 0.
  if (core_->complete) return core_->duration;
  return float(core_->elapsed - double(core_->completedLoops) * core_->duration);
}

float Tween::ElapsedPercentage(bool includeLoops) const {
  if (!core_) return 0;
  if (core_->complete) return 1;
  if (includeLoops && core_->loops >= 0) {
    const double s = core_->span();
    return s > 0 ? float(core_->elapsed / s) : 0.0f;
  }
  return core_->duration > 0 ? Elapsed(false) / core_->duration : 0.0f;
}

namespace {
// Gives null for an empty handle or a plain tween, which turns the layout calls below into no-ops.
detail::SequenceCore* AsSequence(const std::shared_ptr<detail::TweenCore>& c) {
  return dynamic_cast<detail::SequenceCore*>(c.get());
}
}  // namespace

Sequence& Sequence::Append(const Tween& t) {
  if (auto* s = AsSequence(core_)) s->Add(s->duration, t.core());
  return *this;
}

Sequence& Sequence::Join(const Tween& t) {
  if (auto* s = AsSequence(core_)) s->Add(s->lastStart, t.core());
  return *this;
}

Sequence& Sequence::Insert(float at, const Tween& t) {
  if (auto* s = AsSequence(core_)) s->Add(at, t.core());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = AsSequence(core_)) s->Extend(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> f) {
  if (auto* s = AsSequence(core_)) s->AddCallback(s->duration, std::move(f));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> f) {
  if (auto* s = AsSequence(core_)) s->AddCallback(at, std::move(f));
  return *this;
}

Sequence tweens::MakeSequence() {
  return Sequence(tweens::Start(std::make_shared<detail::SequenceCore>(), nullptr).core());
}

// ---- the system ----

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> t) { tweens_.push_back(std::move(t)); }

void TweenSystem::OnAfterRoutines() {
  const TimeState& time = Engine::get().time();
  // The tweens there now, by index: nothing leaves the list during the pass (killed ones are
  // flagged and dropped after it), and what is added meanwhile waits for the next frame.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // A callback may add tweens and move the vector's storage, but the pointed-to core stays put.
    detail::TweenCore* t = tweens_[i].get();
    if (t->killed || t->nested || t->createdFrame == time.frameCount) continue;
    if (t->targetDead()) {
      t->Kill();
      continue;
    }
    t->Advance(t->clock == TweenClock::Game ? time.deltaTime : time.unscaledDeltaTime);
    if (t->complete) t->Kill();
  }
  std::erase_if(tweens_, [](const auto& t) { return t->killed || t->nested; });
}

int TweenSystem::Kill(const Object* target, bool complete) {
  // Tweens without a target also report null, so a null argument would otherwise match them.
  if (!target) return 0;
  int n = 0;
  // Completing runs callbacks that may add to the list; the copy keeps this loop valid.
  const auto snapshot = tweens_;
  for (const auto& t : snapshot)
    if (!t->killed && !t->nested && t->targetObject() == target) {
      Tween(t).Kill(complete);
      ++n;
    }
  return n;
}

int TweenSystem::KillAll(bool complete) {
  int n = 0;
  const auto snapshot = tweens_;
  for (const auto& t : snapshot)
    if (!t->killed && !t->nested) {
      Tween(t).Kill(complete);
      ++n;
    }
  return n;
}

bool TweenSystem::IsTweening(const Object* target) const {
  return target && std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) {
           return !t->killed && !t->nested && t->targetObject() == target;
         });
}

size_t TweenSystem::activeCount() const {
  // Killed tweens stay in the list until the next pass, so the size alone would be too high.
  return size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed && !t->nested; }));
}

}  // namespace engine
