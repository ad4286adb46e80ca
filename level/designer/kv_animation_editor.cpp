/*
 * Small relays between animation events and the components beside them, registered by name below.
 * The animator and legacy-animation ones look their component up anew on each call and do nothing
 * when the object lacks it. The event ones run two parallel sources, `events` and `eventSystem`,
 * whose order differs: by index the system goes first, for everything it goes last.
 */
#include "level/designer/kv_animation_editor.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/render/animator.h"
#include "engine/render/legacy_animation.h"

void KvAnimationEditor::SetAnimatorBoolTrue(const std::string& name) {
  if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->SetBool(name, true);
}

void KvAnimationEditor::SetAnimatorBoolFalse(const std::string& name) {
  if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->SetBool(name, false);
}

void KvAnimationEditor::InvokeEvent(int eventIndex) {
  // The lists may differ in length, so the longer one sets the bound: with 2 entries in `events`
  // and 5 in `eventSystem`, index 3 is accepted and skips `events`.
  const size_t count = std::max(events.size(), eventSystem.events.size());
  if (eventIndex < 0 || size_t(eventIndex) >= count) {
    engine::Debug::LogError("KV: InvokeEvent index " + std::to_string(eventIndex) + " is outside the event lists on " +
                            gameObject().name());
    return;
  }
  eventSystem.InvokeEvents(eventIndex);
  if (size_t(eventIndex) < events.size()) events[size_t(eventIndex)].Invoke();
}

void KvAnimationEditor::InvokeAll() {
  // The size is read again before each entry, so the loop follows a change of length made by a
  // listener.
  for (size_t i = 0; i < events.size(); ++i) events[i].Invoke();
  eventSystem.InvokeEvents();
}

void KvAnimationEditor::TriggerAll() { InvokeAll(); }

void KvAnimationEditor::PlayAnimation() {
  if (engine::LegacyAnimation* animation = GetComponent<engine::LegacyAnimation>()) animation->Play();
}

ENGINE_REGISTER_TYPE(KvAnimationEditor) {
  t.Field("events", &KvAnimationEditor::events);
  t.Field("eventSystem", &KvAnimationEditor::eventSystem);
  t.Method("SetAnimatorBoolTrue", &KvAnimationEditor::SetAnimatorBoolTrue);
  t.Method("SetAnimatorBoolFalse", &KvAnimationEditor::SetAnimatorBoolFalse);
  t.Method("InvokeEvent", &KvAnimationEditor::InvokeEvent);
  t.Method("InvokeAll", &KvAnimationEditor::InvokeAll);
  t.Method("TriggerAll", &KvAnimationEditor::TriggerAll);
  t.Method("PlayAnimation", &KvAnimationEditor::PlayAnimation);
}
