#pragma once

#include "engine/render/renderer.h"

namespace engine {

// What an effect does with its object once it has played out.
enum class ParticleStopAction { None, Disable, Destroy };

// A particle effect as a timeline: it emits for `duration` (again and again when looping) and
// its particles live `lifetime` seconds more. Headless nothing is drawn; the clock advances it.
class ParticleEffect : public Renderer {
  ENGINE_TYPE(ParticleEffect, Renderer)

 public:
  float duration = 1;
  float lifetime = 1;
  bool loop = false;
  bool playOnAwake = true;
  float simulationSpeed = 1;
  bool useUnscaledTime = false;
  ParticleStopAction stopAction = ParticleStopAction::None;

  // Starts from the beginning, or resumes when paused; nothing while already playing.
  void Play();
  // Ends emission; the particles out live on for their lifetime unless `clear`.
  void Stop(bool clear);
  void Stop() { Stop(false); }
  void Pause();
  void Clear();
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return emitting_ && !paused_; }
  bool isStopped() const { return !playing_ && !alive_; }
  // Particles exist (emitting, or ones emitted before are still alive).
  bool IsAlive() const { return alive_; }
  // Seconds into the current emission cycle.
  float time() const { return float(time_); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Advances by dt seconds of effect time (already scaled).
  void Simulate(double dt);

 private:
  void Finish();

  double time_ = 0;
  double afterglow_ = 0;  // time since emission ended
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  bool alive_ = false;
};

}  // namespace engine
