/*
 * Plays the layers of an animator controller as state machines. Each layer holds a current state
 * and a clip cursor, while the parameter values set by game code are shared by all layers and
 * decide the transitions. Once a frame Animate picks the time step, Advance scales it by the
 * speed, and StepLayer plays each layer's state and then takes at most one transition. Values and
 * layers are matched to the controller by index, so the calls that use them go through EnsureBound
 * first.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_ENUM(AnimatorUpdateMode, {"Normal", AnimatorUpdateMode::Normal},
                     {"UnscaledTime", AnimatorUpdateMode::UnscaledTime})

ENGINE_REGISTER_TYPE(Animator) {
  t.Field("controller", &Animator::controller);
  t.Field("speed", &Animator::speed);
  t.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
  t.Field("updateMode", &Animator::updateMode);
  t.Method("SetTrigger", &Animator::SetTrigger);
  t.Method("ResetTrigger", &Animator::ResetTrigger);
  t.Method("SetBool", &Animator::SetBool);
  t.Method("GetBool", &Animator::GetBool);
  t.Method("SetInteger", &Animator::SetInteger);
  t.Method("GetInteger", &Animator::GetInteger);
  t.Method("SetFloat", &Animator::SetFloat);
  t.Method("GetFloat", &Animator::GetFloat);
  // The casts pick the overloads. Both share one name, and an animation event can reach only the
  // form with one parameter.
  t.Method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
  t.Method("Play", static_cast<void (Animator::*)(const std::string&, int, float)>(&Animator::Play));
  t.Method("Rebind", &Animator::Rebind);
}

namespace {
const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "Float";
    case AnimatorParameterType::Int: return "Int";
    case AnimatorParameterType::Bool: return "Bool";
    case AnimatorParameterType::Trigger: return "Trigger";
  }
  return "?";
}
}  // namespace

// A changed controller starts everything afresh, warnings included. The second half of the
// condition catches values or layers left over when both references are null. Otherwise Sync only
// adds what is missing.
void Animator::EnsureBound() {
  if (bound_.get() != controller.get() || (!controller && !(values_.empty() && layers_.empty()))) {
    bound_ = controller;
    warned_.clear();
    Reset();
    return;
  }
  Sync();
}

void Animator::Sync() {
  const AnimatorController* c = controller.get();
  if (!c) return;
  // Parameters or layers added to the controller since: they start at their defaults.
  for (size_t i = values_.size(); i < c->parameters.size(); ++i) {
    const AnimatorParameter& p = c->parameters[i];
    values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  }
  // A layer without states gets a negative state index here; the loop below gives it a default
  // state once the controller has some.
  for (size_t i = layers_.size(); i < c->layers.size(); ++i) {
    LayerPlay play;
    play.state = c->layers[i].DefaultStateIndex();
    play.cursor.Enter(0);
    layers_.push_back(play);
  }
  for (size_t i = 0; i < layers_.size() && i < c->layers.size(); ++i)
    if (layers_[i].state < 0 && !c->layers[i].states.empty()) {
      layers_[i].state = c->layers[i].DefaultStateIndex();
      layers_[i].cursor.Enter(0);
    }
}

void Animator::Reset() {
  values_.clear();
  layers_.clear();
  Sync();
}

void Animator::Rebind() {
  // Binding first records the controller in bound_. Without it, the next call could take the
  // controller for a new one and reset again, losing values set in between.
  EnsureBound();
  Reset();
}

void Animator::Warn(const std::string& key, const std::string& text) {
  // One warning per key, not per text, until another controller is bound, so a wrong name used
  // every frame doesn't flood the log.
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Debug::LogWarning("Animator on '" + name() + "': " + text);
}

// Returns an index valid for both the controller's parameters and values_, or -1 after a warning.
// The first of the accepted types is the one the warning names.
int Animator::Param(const std::string& pname, std::initializer_list<AnimatorParameterType> types) {
  EnsureBound();
  if (!controller) {
    Warn("", "no controller");
    return -1;
  }
  const int i = controller->FindParameter(pname);
  if (i < 0 || size_t(i) >= values_.size()) {
    Warn(pname, "no parameter \"" + pname + "\"");
    return -1;
  }
  const AnimatorParameterType t = controller->parameters[size_t(i)].type;
  if (std::find(types.begin(), types.end(), t) == types.end()) {
    Warn(pname, "parameter \"" + pname + "\" is a " + TypeName(t) + ", not a " + TypeName(*types.begin()));
    return -1;
  }
  return i;
}

bool Animator::HasParameter(const std::string& pname) {
  EnsureBound();
  return controller && controller->FindParameter(pname) >= 0;
}

void Animator::SetTrigger(const std::string& n) {
  // A trigger stays set until a transition that names it is taken, or until ResetTrigger or a
  // reset clears it.
  if (int i = Param(n, {AnimatorParameterType::Trigger}); i >= 0) values_[size_t(i)].b = true;
}
void Animator::ResetTrigger(const std::string& n) {
  if (int i = Param(n, {AnimatorParameterType::Trigger}); i >= 0) values_[size_t(i)].b = false;
}
void Animator::SetBool(const std::string& n, bool v) {
  if (int i = Param(n, {AnimatorParameterType::Bool}); i >= 0) values_[size_t(i)].b = v;
}
bool Animator::GetBool(const std::string& n) {
  // A trigger can be read as a bool, though SetBool refuses to write one.
  const int i = Param(n, {AnimatorParameterType::Bool, AnimatorParameterType::Trigger});
  return i >= 0 && values_[size_t(i)].b;
}
void Animator::SetInteger(const std::string& n, int v) {
  if (int i = Param(n, {AnimatorParameterType::Int}); i >= 0) values_[size_t(i)].i = v;
}
int Animator::GetInteger(const std::string& n) {
  const int i = Param(n, {AnimatorParameterType::Int});
  return i >= 0 ? values_[size_t(i)].i : 0;
}
void Animator::SetFloat(const std::string& n, float v) {
  if (int i = Param(n, {AnimatorParameterType::Float}); i >= 0) values_[size_t(i)].f = v;
}
float Animator::GetFloat(const std::string& n) {
  const int i = Param(n, {AnimatorParameterType::Float});
  return i >= 0 ? values_[size_t(i)].f : 0.0f;
}

// Counts in plays of the state: time 3 in a state of length 2 gives 1.5, not wrapped. A state
// without length counts as played once, so exit times up to 1 are already reached.
double Animator::Normalized(const AnimatorState& s, double time) {
  const double len = s.EffectiveLength();
  return len > 0 ? time / len : 1.0;
}

// The caller makes sure that layer and state exist. Offset 0.25 into a state of length 2 starts at
// 0.5; a negative offset becomes 0, as does one that isn't finite. The state is first sampled by
// the cursor's next step.
void Animator::Enter(size_t layer, int state, float normalizedTime) {
  const AnimatorState& s = controller->layers[layer].states[size_t(state)];
  if (!std::isfinite(normalizedTime)) normalizedTime = 0;
  layers_[layer].state = state;
  layers_[layer].cursor.Enter(std::max(0.0, double(normalizedTime) * s.EffectiveLength()));
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  EnsureBound();
  if (!controller) {
    Warn("", "no controller");
    return;
  }
  int state = -1;
  size_t l = 0;
  // The size is cast to int so that a negative layer, meaning any layer, compares as negative and
  // passes.
  if (layer >= int(layers_.size())) {
    Warn("layer " + std::to_string(layer), "no layer " + std::to_string(layer));
    return;
  }
  // An empty name enters the layer's current state again, with a negative layer taken as layer 0.
  if (stateName.empty()) {
    l = size_t(std::max(layer, 0));
    if (l < layers_.size()) state = layers_[l].state;
  } else if (layer >= 0) {
    l = size_t(layer);
    state = controller->layers[l].FindState(stateName);
  } else {
    // The first layer that has a state of this name wins. If none has, state stays negative and l
    // is not used.
    for (l = 0; l < layers_.size(); ++l)
      if ((state = controller->layers[l].FindState(stateName)) >= 0) break;
  }
  if (state < 0) {
    Debug::LogWarning("Animator on '" + name() + "': no state \"" + stateName + "\"");
    return;
  }
  Enter(l, state, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
  EnsureBound();
  AnimatorStateInfo info;
  if (!controller || layer < 0 || size_t(layer) >= layers_.size()) return info;
  const LayerPlay& p = layers_[size_t(layer)];
  const auto& states = controller->layers[size_t(layer)].states;
  if (p.state < 0 || size_t(p.state) >= states.size()) return info;
  const AnimatorState& s = states[size_t(p.state)];
  info.name = s.name;
  info.length = s.EffectiveLength();
  // Keeps growing past 1 while a state loops: the whole part counts the finished cycles, the
  // fraction is the place in the current one.
  info.normalizedTime = float(Normalized(s, p.cursor.time));
  info.speed = s.speed * speed;
  info.loop = s.EffectiveLoop();
  return info;
}

int Animator::layerCount() {
  EnsureBound();
  return int(layers_.size());
}

std::vector<AnimationClip*> Animator::animationClips() const {
  return controller ? controller->animationClips() : std::vector<AnimationClip*>{};
}

// Bools and triggers are compared as 0 or 1. A condition on an unknown parameter doesn't hold,
// whatever its mode, IfNot included.
bool Animator::Holds(const AnimatorCondition& c) const {
  const int i = controller->FindParameter(c.parameter);
  if (i < 0 || size_t(i) >= values_.size()) return false;
  const ParamValue& v = values_[size_t(i)];
  const AnimatorParameterType type = controller->parameters[size_t(i)].type;
  const double number = type == AnimatorParameterType::Float ? double(v.f)
                        : type == AnimatorParameterType::Int ? double(v.i)
                                                             : double(v.b);
  switch (c.mode) {
    case AnimatorConditionMode::If: return number != 0;
    case AnimatorConditionMode::IfNot: return number == 0;
    case AnimatorConditionMode::Greater: return number > c.threshold;
    case AnimatorConditionMode::Less: return number < c.threshold;
    case AnimatorConditionMode::Equals:
      // An int is compared with the rounded threshold, so 2.6 matches 3.
      return type == AnimatorParameterType::Int ? v.i == int(std::lround(c.threshold)) : number == c.threshold;
    case AnimatorConditionMode::NotEqual:
      return type == AnimatorParameterType::Int ? v.i != int(std::lround(c.threshold)) : number != c.threshold;
  }
  return false;
}

// prevNorm and curNorm are the normalized times before and after this step. Transitions from any
// state are tried before the state's own, each list in its order, and the first ready one is
// returned.
const AnimatorTransition* Animator::FindTransition(size_t layer, double prevNorm, double curNorm, bool entry) const {
  const AnimatorLayer& l = controller->layers[layer];
  const int current = layers_[layer].state;
  const AnimatorState& s = l.states[size_t(current)];
  auto ready = [&](const AnimatorTransition& t) {
    // With neither a condition nor an exit time there is nothing to wait for, and such a
    // transition is never taken.
    if (t.conditions.empty() && !t.hasExitTime) return false;
    if (t.hasExitTime) {
      const double e = t.exitTime;
      // Here the exit time is passed once and stays passed, so the transition can still wait for
      // its conditions.
      if (!s.EffectiveLoop() || e >= 1) {
        if (curNorm < e) return false;
      } else if (!(std::floor(curNorm - e) > std::floor(prevNorm - e) || (entry && curNorm == e))) {
        return false;
      }
    }
    return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) { return Holds(c); });
  };
  for (const AnimatorTransition& t : l.anyStateTransitions)
    if ((t.canTransitionToSelf || l.FindState(t.destination) != current) && ready(t)) return &t;
  for (const AnimatorTransition& t : s.transitions)
    if (ready(t)) return &t;
  return nullptr;
}

void Animator::StepLayer(size_t layer, double dt) {
  LayerPlay& p = layers_[layer];
  const auto& states = controller->layers[layer].states;
  if (p.state < 0 || size_t(p.state) >= states.size()) return;
  const int state = p.state;
  const AnimatorState& s = states[size_t(state)];
  // Read before the step, which clears the entry flag and moves the time.
  const bool entry = p.cursor.entryPending;
  const double prevNorm = Normalized(s, p.cursor.time);
  const Ref<Animator> self(this);
  const Ref<AnimatorController> ctrl = controller;
  // A negative speed counts as 0: playback can stop but not run backwards.
  p.cursor.Step(s.clip.get(), gameObject(), entry ? 0.0 : dt * std::max(0.0f, s.speed));
  // Events may have played another state, changed the controller or destroyed the object.
  if (!self || controller != ctrl || !controller || layer >= layers_.size()) return;
  // Looked up again, since an event method may have rebuilt layers_ and left p dangling.
  LayerPlay& after = layers_[layer];
  // A state entered by an event method takes precedence over transitions; its first sample comes
  // with the next step.
  if (after.state != state || after.cursor.entryPending) return;
  const AnimatorTransition* t = FindTransition(layer, prevNorm, Normalized(s, after.cursor.time), entry);
  if (!t) return;
  const int dest = controller->layers[layer].FindState(t->destination);
  if (dest < 0) {
    Warn("state " + t->destination, "no state \"" + t->destination + "\" to switch to");
    return;
  }
  // Triggers are used up only now that the destination is known to exist, so a transition that
  // fails leaves them set.
  for (const AnimatorCondition& c : t->conditions) {
    const int i = controller->FindParameter(c.parameter);
    if (i >= 0 && controller->parameters[size_t(i)].type == AnimatorParameterType::Trigger) values_[size_t(i)].b = false;
  }
  Enter(layer, dest, t->offset);
  const AnimatorState& next = controller->layers[layer].states[size_t(dest)];
  // Uses up the entry step at once, so the new state's pose and its events at the entry time
  // belong to this frame. Its own transitions wait for the next one.
  layers_[layer].cursor.Step(next.clip.get(), gameObject(), 0);
}

void Animator::Advance(double dt) {
  EnsureBound();
  if (!controller) return;
  const Ref<Animator> self(this);
  const double scaled = dt * std::max(0.0f, speed);
  // Events in one layer may destroy this animator or drop the controller, so both are tested
  // before each layer, self first because the members can't be read once it is gone.
  for (size_t l = 0; self && controller && l < layers_.size(); ++l) StepLayer(l, scaled);
}

void Animator::Animate(const TimeState& time) {
  Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
}

void Animator::OnEnable() {
  AnimationDriver::OnEnable();
  EnsureBound();
}

void Animator::OnDisable() {
  AnimationDriver::OnDisable();
  // Parameters, triggers and states return to their defaults, so the next enable starts from the
  // default states.
  if (!keepStateOnDisable) Reset();
}

}  // namespace engine
