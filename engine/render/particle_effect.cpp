/*
 * Runs an effect as a clock with two phases: emission, counted in time_, then the afterglow in
 * which the last particles live out their lifetime. Update feeds scaled frame time to Simulate,
 * which moves between the phases and ends in Finish, where the stop action runs. Four flags hold
 * the state; alive_ lasts through both phases and gates the simulation, while paused_ freezes it
 * without losing any time.
 */
#include "engine/render/particle_effect.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"

namespace engine {

ENGINE_REGISTER_ENUM(ParticleStopAction, {"None", ParticleStopAction::None},
                     {"Disable", ParticleStopAction::Disable}, {"Destroy", ParticleStopAction::Destroy})

ENGINE_REGISTER_TYPE(ParticleEffect) {
  t.Field("duration", &ParticleEffect::duration);
  t.Field("lifetime", &ParticleEffect::lifetime);
  t.Field("loop", &ParticleEffect::loop);
  t.Field("playOnAwake", &ParticleEffect::playOnAwake);
  t.Field("simulationSpeed", &ParticleEffect::simulationSpeed);
  t.Field("useUnscaledTime", &ParticleEffect::useUnscaledTime);
  t.Field("stopAction", &ParticleEffect::stopAction);
  t.Method("Play", static_cast<void (ParticleEffect::*)()>(&ParticleEffect::Play));
  t.Method("Stop", static_cast<void (ParticleEffect::*)()>(&ParticleEffect::Stop));
  t.Method("Stop", static_cast<void (ParticleEffect::*)(bool)>(&ParticleEffect::Stop));
  t.Method("Pause", &ParticleEffect::Pause);
  t.Method("Clear", &ParticleEffect::Clear);
}

void ParticleEffect::Play() {
  // Resuming leaves both clocks alone, so a paused effect goes on where it was.
  if (paused_) {
    paused_ = false;
    return;
  }
  // An effect that plays out by itself counts as playing until Finish, so a call during its
  // afterglow does nothing. After Stop the flag is already down, and a call restarts from 0.
  if (playing_) return;
  playing_ = emitting_ = alive_ = true;
  time_ = afterglow_ = 0;
}

void ParticleEffect::Stop(bool clear) {
  if (!playing_ && !alive_) return;
  emitting_ = false;
  playing_ = false;
  paused_ = false;
  afterglow_ = 0;
  // With nothing left to wait for, the effect ends inside this call, stop action included.
  if (clear || lifetime <= 0) Finish();
}

void ParticleEffect::Pause() {
  if (playing_) paused_ = true;
}

void ParticleEffect::Clear() {
  if (emitting_) return;  // a playing effect keeps emitting new particles
  alive_ = false;
}

void ParticleEffect::OnEnable() {
  if (playOnAwake) Play();
}

// The flags are dropped without going through Finish, so disabling an effect does not trigger its
// stop action.
void ParticleEffect::OnDisable() {
  playing_ = emitting_ = alive_ = paused_ = false;
}

void ParticleEffect::Update() {
  const TimeState& t = Time::state();
  Simulate((useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * simulationSpeed);
}

void ParticleEffect::Simulate(double dt) {
  // A step of zero or less is ignored, so a simulation speed of 0 holds the effect and a negative
  // one does not run it backwards.
  if (paused_ || !alive_ || dt <= 0) return;
  if (emitting_) {
    time_ += dt;
    if (time_ < duration) return;
    // The remainder is kept so that cycles do not drift: at duration 0.25, a time of 0.3 wraps to
    // 0.05. A duration of 0 must not reach fmod, which would give NaN, so it ends like a single
    // cycle.
    if (loop && duration > 0) {
      time_ = std::fmod(time_, double(duration));
      return;
    }
    // One cycle done: emission ends, the last particles live on.
    afterglow_ = time_ - duration;
    // The clock is cut back only after its overshoot has gone into the afterglow. A step to 0.3 at
    // duration 0.25 thus counts 0.05 of the lifetime already, and the total length does not depend
    // on the step size.
    time_ = duration;
    emitting_ = false;
  } else {
    afterglow_ += dt;
  }
  if (afterglow_ >= lifetime) Finish();
}

void ParticleEffect::Finish() {
  // The old state is saved and the flags cleared before the action runs, because deactivating the
  // object can call back into OnDisable. An effect that was no longer alive skips the action.
  const bool wasAlive = alive_;
  playing_ = emitting_ = alive_ = paused_ = false;
  if (!wasAlive) return;
  switch (stopAction) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable: gameObject().SetActive(false); break;
    case ParticleStopAction::Destroy: engine::Destroy(&gameObject()); break;
  }
}

}  // namespace engine
