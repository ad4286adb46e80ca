/*
 * Copies the position of a named object at the moment of each call; there is no per-frame
 * following. Both public methods settle `objToFollow` first and then move through Follow, which
 * does nothing without a target.
 */
#include "level/designer/kv_set_position.h"

#include "engine/core/engine.h"
#include "engine/core/registration.h"

engine::SceneObject* KvSetPosition::Lookup(const std::string& name) {
  if (engine::SceneObject* found = engine::Find(name)) return found;
  return engine::Find(name + "(Clone)");
}

void KvSetPosition::Follow() {
  if (const engine::SceneObject* target = objToFollow.get()) transform().SetPosition(target->transform().position());
}

void KvSetPosition::SetNewPosition() {
  // A target already set wins over the name; a failed search is tried again on the next call.
  if (!objToFollow && !copyPositionFrom.empty()) objToFollow = Lookup(copyPositionFrom);
  Follow();
}

void KvSetPosition::CopyPositionFrom(const std::string& obj) {
  if (!obj.empty()) {
    const engine::SceneObject* current = objToFollow.get();
    // For "Lamp", a kept "Lamp" or "Lamp(Clone)" is reused without a search. Another name replaces
    // the target, and if it is not found the object stays where it is.
    if (!current || (current->name() != obj && current->name() != obj + "(Clone)")) objToFollow = Lookup(obj);
  }
  Follow();
}

ENGINE_REGISTER_TYPE(KvSetPosition) {
  t.Field("copyPositionFrom", &KvSetPosition::copyPositionFrom);
  t.Field("objToFollow", &KvSetPosition::objToFollow);
  t.Method("SetNewPosition", &KvSetPosition::SetNewPosition);
  t.Method("CopyPositionFrom", &KvSetPosition::CopyPositionFrom);
}
