/*
 * Pushes authored name and value records into an animator. Both public apply methods first get
 * their target from ResolveAnimator, give up when there is none, and pass each record to Apply,
 * which picks the setter by the record's type.
 */
#include "level/designer/kv_animator_parameters.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/registration.h"
#include "engine/render/animator.h"

void KvAnimatorParameters::OnEnable() {
  // Does not rely on Start having run, as the animator is looked up on demand when the field is
  // still empty.
  if (applyAllOnEnable) ApplyAllParameters();
}

// Replaces whatever the field held, so an animator assigned beforehand is used only until this
// runs.
void KvAnimatorParameters::Start() { animator = GetComponent<engine::Animator>(); }

void KvAnimatorParameters::SetStateApplyOnEnable(bool state) { applyAllOnEnable = state; }

engine::Animator* KvAnimatorParameters::ResolveAnimator() {
  // A filled field is used as it is; a failed lookup leaves it empty, so the next call searches
  // again.
  if (!animator) animator = GetComponent<engine::Animator>();
  if (engine::Animator* a = animator.get()) return a;
  engine::Debug::LogError("KV: THERE IS NO ANIMATOR ON OBJECT " + gameObject().name());
  return nullptr;
}

void KvAnimatorParameters::ApplyAllParameters() {
  engine::Animator* target = ResolveAnimator();
  if (!target) return;
  // Walks a copy, so a change to `parameter` during the loop affects neither the iteration nor the
  // entries still to be applied.
  for (const Parameter& p : std::vector(parameter)) Apply(*target, p);
}

void KvAnimatorParameters::ApplyParameter(int i) {
  engine::Animator* target = ResolveAnimator();
  if (!target) return;
  if (i < 0 || i >= int(parameter.size())) {
    engine::Debug::LogError("KV: ApplyParameter index " + std::to_string(i) + " is outside the " +
                            std::to_string(parameter.size()) + " parameters on " + gameObject().name());
    return;
  }
  Apply(*target, parameter[size_t(i)]);
}

void KvAnimatorParameters::Apply(engine::Animator& target, const Parameter& p) {
  switch (p.type) {
    case Type::Int:
      // Animator integers come from the shared float field: 2.6 is set as 3, and the halves 2.5
      // and 3.5 as 2 and 4.
      target.SetInteger(p.name, engine::mathf::RoundToInt(p.value));
      break;
    case Type::Float:
      target.SetFloat(p.name, p.value);
      break;
    case Type::Bool:
      target.SetBool(p.name, p.state);
      break;
    case Type::Trigger:
      // A trigger has no value to store, so `state` chooses between raising it and withdrawing it.
      if (p.state)
        target.SetTrigger(p.name);
      else
        target.ResetTrigger(p.name);
      break;
  }
}

ENGINE_REGISTER_ENUM(KvAnimatorParameters::Type, {"Int", KvAnimatorParameters::Type::Int},
                     {"Float", KvAnimatorParameters::Type::Float}, {"Bool", KvAnimatorParameters::Type::Bool},
                     {"Trigger", KvAnimatorParameters::Type::Trigger})

ENGINE_REGISTER_TYPE(KvAnimatorParameters::Parameter) {
  t.Field("type", &Parameter::type);
  t.Field("name", &Parameter::name);
  t.Field("value", &Parameter::value);
  t.Field("state", &Parameter::state);
}

ENGINE_REGISTER_TYPE(KvAnimatorParameters) {
  t.Field("applyAllOnEnable", &KvAnimatorParameters::applyAllOnEnable);
  t.Field("parameter", &KvAnimatorParameters::parameter);
  t.Field("animator", &KvAnimatorParameters::animator);
  t.Method("SetStateApplyOnEnable", &KvAnimatorParameters::SetStateApplyOnEnable);
  t.Method("ApplyAllParameters", &KvAnimatorParameters::ApplyAllParameters);
  t.Method("ApplyParameter", &KvAnimatorParameters::ApplyParameter);
}
