/*
 * Works out what a slot holds from the order and active flags of its children, keeping no state of
 * its own, so moving or toggling a child changes the answers at once.
 */
#include "puzzles/tokens/slot_tokens.h"

#include "level/minigame/minigame_helpers.h"

engine::SceneObject* SlotTokens::ChildAt(const engine::SceneObject* slot, int index) {
  // TokenIndex's -1 becomes null here, which Token relies on.
  if (!slot || index < 0 || index >= slot->transform().childCount()) return nullptr;
  return &slot->transform().GetChild(index)->gameObject();
}

int SlotTokens::TokenIndex(const engine::SceneObject* slot) {
  const engine::SceneObject* first = ChildAt(slot, 0);
  if (!first) return -1;
  if (first->activeSelf()) return 0;
  // The second child counts even when it is inactive.
  return ChildAt(slot, 1) ? 1 : -1;
}

bool SlotTokens::IsEmpty(const engine::SceneObject* slot) {
  if (!slot) return true;
  const int n = slot->transform().childCount();
  return n == 0 || (n == 1 && !ChildAt(slot, 0)->activeSelf());
}

bool SlotTokens::Holds(const engine::SceneObject* slot, const engine::SceneObject* correctToken) {
  const engine::SceneObject* first = ChildAt(slot, 0);
  if (!first) return !correctToken;
  return correctToken && first->name() == correctToken->name();
}

void SlotTokens::PutBack(engine::SceneObject* slot, const std::vector<engine::Ref<engine::SceneObject>>& tokens,
                         engine::Vector3 localPos) {
  if (!slot) return;
  int index = 0;
  for (const engine::Ref<engine::SceneObject>& token : tokens) {
    engine::SceneObject* t = token.get();
    if (!t) continue;
    MinigameHelpers::Reparent(*t, slot);
    // The index advances only for set tokens: A, null, B puts A at 0 and B at 1.
    t->transform().SetSiblingIndex(index++);
    t->transform().SetLocalPosition(localPos);
  }
}
