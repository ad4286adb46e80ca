/*
 * Connects taps on parts to a handler by adding entries to the reaction component on each part's
 * object. The component is looked up first and a missing one is logged; then two entries are
 * appended under the part's id. The list of registered pairs only grows, and it turns a repeated
 * registration into a no-op.
 */
#include "puzzles/common/part_reactions.h"

#include <algorithm>

#include "engine/core/log.h"
#include "level/reactions/reaction_object.h"

std::string PartReactions::Id(int k, int lastPrefixed) {
  // With lastPrefixed 8, k = 0 gives "part01", k = 8 gives "part09" and k = 9 gives "part10".
  return "part" + std::string(k <= lastPrefixed ? "0" : "") + std::to_string(k + 1);
}

ReactionObject* PartReactions::ReactionsOf(engine::SceneObject* part, std::string_view missingLog) {
  ReactionObject* r = part ? part->GetComponent<ReactionObject>() : nullptr;
  if (!r) engine::Debug::LogError(std::string(missingLog) + (part ? part->name() : std::string("none")));
  return r;
}

bool PartReactions::Register(const std::vector<engine::SceneObject*>& parts, int lastPrefixed,
                             const engine::Component& owner, const std::function<void(int)>& tap,
                             std::string_view missingLog) {
  // Stops at the first part without a component, so only that one is logged. An empty list
  // registers nothing and returns true.
  std::vector<ReactionObject*> reactions;
  for (engine::SceneObject* part : parts) {
    ReactionObject* r = ReactionsOf(part, missingLog);
    if (!r) return false;
    reactions.push_back(r);
  }
  for (size_t k = 0; k < reactions.size(); ++k) Append(*reactions[k], int(k), lastPrefixed, owner, tap);
  return true;
}

bool PartReactions::RegisterPart(engine::SceneObject* part, int k, int lastPrefixed, const engine::Component& owner,
                                 const std::function<void(int)>& tap, std::string_view missingLog) {
  ReactionObject* r = ReactionsOf(part, missingLog);
  if (r) Append(*r, k, lastPrefixed, owner, tap);
  // True also when the part was registered before and nothing was added.
  return r != nullptr;
}

void PartReactions::Append(ReactionObject& reactions, int k, int lastPrefixed, const engine::Component& owner,
                           const std::function<void(int)>& tap) {
  // The key is the component together with k; a repeat with another handler or owner keeps the
  // first one.
  const bool known = std::any_of(registered_.begin(), registered_.end(),
                                 [&](const auto& e) { return e.first.get() == &reactions && e.second == k; });
  if (known) return;
  registered_.emplace_back(&reactions, k);
  const std::string id = Id(k, lastPrefixed);
  for (auto type : {ReactionObject::CompletionType::Undone, ReactionObject::CompletionType::Normal}) {
    ReactionObject::ReactionEvent entry;
    entry.reactionId = id;
    entry.completionType = type;
    entry.reactionType = ReactionObject::ReactionType::KvEvent;
    // The handler and k are captured by value, so the caller's function object need not outlive
    // this call.
    entry.kvEvent.eventToInvoke.AddListener([tap, k] { tap(k); }, &owner);
    reactions.reactionEvents.push_back(std::move(entry));
  }
}
