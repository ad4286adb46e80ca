#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

class ReactionObject;

// The part reactions of the boards that take their taps as reaction broadcasts: a tap on part k
// reaches the board as the broadcast "part" followed by k + 1 (with a "0" in front while k is at
// most `lastPrefixed`), Normal or Undone, which the level's task script raises on each tap of the
// part. Registering part k appends to the reaction component on the part's object an Undone and
// a Normal entry for that id, each a KvEvent that calls the tap handler with k at once.
//
// Every part is checked before anything is registered, and a part registered once by a holder
// is not registered again: a second initialisation does not make a tap call the handler twice.
class PartReactions {
 public:
  // "part01" .. : the id of part k.
  static std::string Id(int k, int lastPrefixed);

  // Registers every part of `parts` (part k = parts[k]) for `owner`, whose `tap` gets k. A part
  // without a reaction component logs `missingLog` followed by its name (error level) and nothing
  // is registered; false then.
  bool Register(const std::vector<engine::SceneObject*>& parts, int lastPrefixed, const engine::Component& owner,
                const std::function<void(int)>& tap, std::string_view missingLog);
  // The same for part k alone.
  bool RegisterPart(engine::SceneObject* part, int k, int lastPrefixed, const engine::Component& owner,
                    const std::function<void(int)>& tap, std::string_view missingLog);

 private:
  static ReactionObject* ReactionsOf(engine::SceneObject* part, std::string_view missingLog);
  void Append(ReactionObject& reactions, int k, int lastPrefixed, const engine::Component& owner,
              const std::function<void(int)>& tap);

  std::vector<std::pair<engine::Ref<ReactionObject>, int>> registered_;
};
