/*
 * Aligns two animators once per enable by copying the reference's progress on layer 0. Nothing
 * corrects them afterwards, so they stay together only while they run at the same speed.
 */
#include "level/designer/kv_panda_sync_anim.h"

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"
#include "engine/render/animator.h"

void KvPandaSyncAnim::OnEnable() {
  // Searched again on each enable, so the tag decides and an object assigned to the field
  // beforehand is replaced.
  referenceObj = engine::Engine::get().scene().FindWithTag(referenceObjectTag);
  engine::SceneObject* reference = referenceObj.get();
  if (!reference) return;
  engine::Animator* own = GetComponent<engine::Animator>();
  engine::Animator* other = reference->GetComponent<engine::Animator>();
  if (!own || !other) return;
  own->Play("", -1, other->GetCurrentAnimatorStateInfo(0).normalizedTime);
}

ENGINE_REGISTER_TYPE(KvPandaSyncAnim) {
  t.Field("referenceObjectTag", &KvPandaSyncAnim::referenceObjectTag);
  t.Field("referenceObj", &KvPandaSyncAnim::referenceObj);
}
