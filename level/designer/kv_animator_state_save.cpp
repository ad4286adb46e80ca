/*
 * Copies `saveState` to the animator's keepStateOnDisable flag, once in Awake and again whenever
 * SaveState or DontSaveState is called.
 */
#include "level/designer/kv_animator_state_save.h"

#include "engine/core/registration.h"
#include "engine/render/animator.h"

void Kv_AnimatorStateSave::Awake() {
  if (engine::Animator* own = GetComponent<engine::Animator>()) {
    anim = own;
    own->keepStateOnDisable = saveState;
  }
}

void Kv_AnimatorStateSave::Apply(bool state) {
  // Stored before the animator is looked up, so the choice is remembered even without one, and a
  // call made ahead of Awake decides what Awake applies.
  saveState = state;
  anim = GetComponent<engine::Animator>();
  if (engine::Animator* own = anim.get()) own->keepStateOnDisable = state;
}

void Kv_AnimatorStateSave::SaveState() { Apply(true); }
void Kv_AnimatorStateSave::DontSaveState() { Apply(false); }

ENGINE_REGISTER_TYPE(Kv_AnimatorStateSave) {
  t.Field("anim", &Kv_AnimatorStateSave::anim);
  t.Field("saveState", &Kv_AnimatorStateSave::saveState);
  t.Method("SaveState", &Kv_AnimatorStateSave::SaveState);
  t.Method("DontSaveState", &Kv_AnimatorStateSave::DontSaveState);
}
