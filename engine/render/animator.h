#pragma once

#include <string>
#include <vector>

#include "engine/render/animation_system.h"
#include "engine/render/animator_controller.h"

namespace engine {

// What a layer is playing.
struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  // cycles played: 0.5 halfway through the first, 1 at its end
  float length = 0;          // seconds of one cycle
  float speed = 1;
  bool loop = false;

  bool IsName(const std::string& n) const { return !name.empty() && name == n; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays an authored state machine on its object: parameter values of its own, one state per
// layer, switched by the controller's transitions. Each frame (after routines) the state's time
// advances by the frame time times `speed`, its clip is sampled into the object's tree and the
// events passed are called; then at most one transition per layer is taken. A state entered
// (by a transition) is evaluated at its start at once; one entered by Play, or the default
// state on enabling, at the next animation step.
class Animator : public AnimationDriver {
  ENGINE_TYPE(Animator, AnimationDriver)

 public:
  Ref<AnimatorController> controller;
  float speed = 1;
  // Without it, disabling returns the animator to its default states and parameter values.
  bool keepStateOnDisable = false;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  bool hasController() const { return bool(controller); }

  // Parameters. An unknown name, or a parameter of another type, is reported once and
  // ignored; a read of it gives 0 / false.
  bool HasParameter(const std::string& name);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  // Also reads a trigger (set and not yet consumed).
  bool GetBool(const std::string& name);
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name);

  // Switches to a state at a normalized time. An empty name replays the current state; layer
  // -1 is the first layer that has the state (layer 0 for the current state).
  void Play(const std::string& stateName, int layer, float normalizedTime = 0);
  void Play(const std::string& stateName) { Play(stateName, -1, 0); }
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
  int layerCount();
  std::vector<AnimationClip*> animationClips() const;
  // Back to the default states and parameter values.
  void Rebind();

  // One step of dt seconds (before `speed`); the frame calls it through Animate.
  void Advance(double dt);
  void Animate(const TimeState& time) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerPlay {
    int state = -1;
    ClipCursor cursor;
  };

  void EnsureBound();
  // Values and playback for parameters and layers not yet known (at their defaults).
  void Sync();
  void Reset();
  // The parameter's index when it exists with one of the given types, else -1 (reported).
  int Param(const std::string& name, std::initializer_list<AnimatorParameterType> types);
  void Warn(const std::string& key, const std::string& text);
  bool Holds(const AnimatorCondition& c) const;
  const AnimatorTransition* FindTransition(size_t layer, double prevNorm, double curNorm, bool entry) const;
  void Enter(size_t layer, int state, float normalizedTime);
  void StepLayer(size_t layer, double dt);
  static double Normalized(const AnimatorState& s, double time);

  Ref<AnimatorController> bound_;
  std::vector<ParamValue> values_;
  std::vector<LayerPlay> layers_;
  std::vector<std::string> warned_;
};

}  // namespace engine
