#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"

// The contents of a slot of the sliding-token boards: a slot holds zero, one or two child
// objects; its token is its first child when that child is active, otherwise its second (the
// first being an inactive placeholder). A slot is empty with no child, or with one inactive child.
class SlotTokens {
 public:
  // The child at `index`, or null.
  static engine::SceneObject* ChildAt(const engine::SceneObject* slot, int index);
  // The index of the slot's token among its children, or -1 when it has none.
  static int TokenIndex(const engine::SceneObject* slot);
  static engine::SceneObject* Token(const engine::SceneObject* slot) { return ChildAt(slot, TokenIndex(slot)); }
  static bool IsEmpty(const engine::SceneObject* slot);
  // The win rule of one slot: with no child it needs no correct token; with a child (active or
  // not) it needs one, named as its first child (exactly).
  static bool Holds(const engine::SceneObject* slot, const engine::SceneObject* correctToken);
  // The index of the first link whose `neighborSlot` is set and empty, or -1.
  template <class Link>
  static int FreeNeighbour(const std::vector<Link>& links) {
    for (size_t k = 0; k < links.size(); ++k)
      if (links[k].neighborSlot && IsEmpty(links[k].neighborSlot.get())) return int(k);
    return -1;
  }
  // Whether every slot record holds its correct token (`Holds` on its `slot` and `correctToken`).
  template <class Slot>
  static bool AllHold(const std::vector<Slot>& slots) {
    for (const Slot& s : slots)
      if (!Holds(s.slot.get(), s.correctToken.get())) return false;
    return true;
  }
  // Puts `tokens` back under `slot` in their order, at local position `localPos`.
  static void PutBack(engine::SceneObject* slot, const std::vector<engine::Ref<engine::SceneObject>>& tokens,
                      engine::Vector3 localPos);
};
