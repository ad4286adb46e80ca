/*
 * Registers the state machine's records by string name, so that they can be authored as data, and
 * implements the lookups on them. Links inside the data are names: a transition names its
 * destination state, a condition its parameter. FindState and FindParameter turn such a name into
 * an index, or -1 for no match; the index holds only while the vector keeps its order.
 */
#include "engine/render/animator_controller.h"

#include <algorithm>

#include "engine/core/registration.h"

namespace engine {

// Authored records spell enum values with these strings, for example "Bool" or "If"; changing one
// breaks the content that uses it.
ENGINE_REGISTER_ENUM(AnimatorParameterType, {"Float", AnimatorParameterType::Float},
                     {"Int", AnimatorParameterType::Int}, {"Bool", AnimatorParameterType::Bool},
                     {"Trigger", AnimatorParameterType::Trigger})
ENGINE_REGISTER_ENUM(AnimatorConditionMode, {"If", AnimatorConditionMode::If},
                     {"IfNot", AnimatorConditionMode::IfNot}, {"Greater", AnimatorConditionMode::Greater},
                     {"Less", AnimatorConditionMode::Less}, {"Equals", AnimatorConditionMode::Equals},
                     {"NotEqual", AnimatorConditionMode::NotEqual})

ENGINE_REGISTER_TYPE(AnimatorParameter) {
  t.Field("name", &AnimatorParameter::name);
  t.Field("type", &AnimatorParameter::type);
  t.Field("defaultFloat", &AnimatorParameter::defaultFloat);
  t.Field("defaultInt", &AnimatorParameter::defaultInt);
  t.Field("defaultBool", &AnimatorParameter::defaultBool);
}

ENGINE_REGISTER_TYPE(AnimatorCondition) {
  t.Field("parameter", &AnimatorCondition::parameter);
  t.Field("mode", &AnimatorCondition::mode);
  t.Field("threshold", &AnimatorCondition::threshold);
}

ENGINE_REGISTER_TYPE(AnimatorTransition) {
  t.Field("destination", &AnimatorTransition::destination);
  t.Field("conditions", &AnimatorTransition::conditions);
  t.Field("hasExitTime", &AnimatorTransition::hasExitTime);
  t.Field("exitTime", &AnimatorTransition::exitTime);
  t.Field("offset", &AnimatorTransition::offset);
  t.Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

ENGINE_REGISTER_TYPE(AnimatorState) {
  t.Field("name", &AnimatorState::name);
  t.Field("clip", &AnimatorState::clip);
  t.Field("length", &AnimatorState::length);
  t.Field("loop", &AnimatorState::loop);
  t.Field("speed", &AnimatorState::speed);
  t.Field("transitions", &AnimatorState::transitions);
}

ENGINE_REGISTER_TYPE(AnimatorLayer) {
  t.Field("name", &AnimatorLayer::name);
  t.Field("defaultState", &AnimatorLayer::defaultState);
  t.Field("states", &AnimatorLayer::states);
  t.Field("anyStateTransitions", &AnimatorLayer::anyStateTransitions);
}

ENGINE_REGISTER_TYPE(AnimatorController) {
  t.Field("parameters", &AnimatorController::parameters);
  t.Field("layers", &AnimatorController::layers);
}

// The first match wins, so a later state with the same name can't be reached by name.
int AnimatorLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return int(i);
  return -1;
}

// Gives -1 only for a layer without states. With states "Open" and "Closed", the default "Closed"
// gives 1, while an unknown name falls back to 0 without a report.
int AnimatorLayer::DefaultStateIndex() const {
  if (states.empty()) return -1;
  if (defaultState.empty()) return 0;
  const int i = FindState(defaultState);
  return i < 0 ? 0 : i;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return int(i);
  return -1;
}

// Duplicate names aren't rejected; FindParameter keeps finding the earlier one. The returned
// reference points into the vector, so use it before adding another parameter.
AnimatorParameter& AnimatorController::AddParameter(std::string name, AnimatorParameterType type) {
  AnimatorParameter p;
  p.name = std::move(name);
  p.type = type;
  parameters.push_back(std::move(p));
  return parameters.back();
}

AnimatorLayer& AnimatorController::baseLayer() {
  if (layers.empty()) layers.emplace_back();
  return layers.front();
}

// Clips come out in order of first use, layer by layer; states without a clip are skipped.
std::vector<AnimationClip*> AnimatorController::animationClips() const {
  std::vector<AnimationClip*> out;
  for (const AnimatorLayer& l : layers)
    for (const AnimatorState& s : l.states)
      if (AnimationClip* c = s.clip.get(); c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  return out;
}

}  // namespace engine
