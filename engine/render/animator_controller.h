#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/render/animation_clip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  ENGINE_RECORD(AnimatorParameter)
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

// If / IfNot test a bool or trigger; Greater / Less a float or int against the threshold;
// Equals / NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  ENGINE_RECORD(AnimatorCondition)
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

// A switch to `destination` when every condition holds and, with hasExitTime, once the state
// has played to exitTime (normalized; below 1 on a looping state: in every cycle). Triggers
// among the conditions are consumed by the switch. The destination starts at `offset`
// (normalized). A transition needs a condition or an exit time; one with neither never fires.
struct AnimatorTransition {
  ENGINE_RECORD(AnimatorTransition)
  std::string destination;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float offset = 0;
  // Transitions from any state only: may switch into the state already playing.
  bool canTransitionToSelf = false;
};

// A named state: it plays its clip (or, without one, only keeps time over `length`).
struct AnimatorState {
  ENGINE_RECORD(AnimatorState)
  AnimatorState() = default;
  AnimatorState(std::string stateName, AnimationClip* stateClip = nullptr)  // NOLINT
      : name(std::move(stateName)), clip(stateClip) {}

  std::string name;
  Ref<AnimationClip> clip;
  float length = 1;   // without a clip
  bool loop = false;  // without a clip
  float speed = 1;
  std::vector<AnimatorTransition> transitions;

  float EffectiveLength() const { return clip ? clip->length : length; }
  bool EffectiveLoop() const { return clip ? clip->loop : loop; }
};

struct AnimatorLayer {
  ENGINE_RECORD(AnimatorLayer)
  std::string name = "Base Layer";
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;

  int FindState(std::string_view stateName) const;
  int DefaultStateIndex() const;
};

// An authored state machine: parameters and layers of states. Shared by every animator that
// uses it; each animator keeps its own parameter values and playback.
class AnimatorController : public Asset {
  ENGINE_TYPE(AnimatorController, Asset)

 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  AnimatorController() = default;
  explicit AnimatorController(std::string name) : Asset(std::move(name)) {}

  int FindParameter(std::string_view name) const;
  AnimatorParameter& AddParameter(std::string name, AnimatorParameterType type);
  // The first layer, made when there is none.
  AnimatorLayer& baseLayer();
  // Every clip its states play, each once.
  std::vector<AnimationClip*> animationClips() const;
};

}  // namespace engine
