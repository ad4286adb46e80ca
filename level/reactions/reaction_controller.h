#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/reactions/reaction_object.h"

// The reaction broadcast: announces a reaction id with a completion type to every listener, in
// subscription order, and keeps the idle-hint timer: one second after the scene has finished
// reacting, the hint service is asked for the next step of an already opened hint group.
class AddressablesHolder;

class ReactionController : public engine::Component {
  ENGINE_TYPE(ReactionController, engine::Component)

 public:
  using ReactionEvent = engine::EventList<std::string, ReactionObject::CompletionType>;

  static inline engine::Ref<ReactionController> instance;

  ReactionEvent hint;
  // Real time since start-up when the idle-hint call is due.
  float nextHintTime = 0;

  void Awake() override;
  void OnDestroy() override;

  // The one way to announce: re-arms the idle hint (except for BeforeHint), then broadcasts a
  // non-empty id. Listeners run inside the call.
  void InvokeReaction(std::string reactionId, ReactionObject::CompletionType completionType);
  // Subscribes every reaction object under the content holders (inactive ones included).
  void FindInInteractables();
  // Cancels the pending idle-hint call; `nextHintTime` keeps its value.
  void CancelSchedule();
  // The idle-hint call.
  void ScheduleHint();

 private:
  void RearmIdleHint(const std::string& reactionId);
  // The reaction objects under the content holders, inactive ones included, in search order.
  // Kept from the last search while the holders and their scenes' membership versions stay the
  // same: nothing joined or moved since, and what was destroyed reads as gone.
  const std::vector<engine::Ref<ReactionObject>>& ReactionObjects();

  struct Searched {
    const AddressablesHolder* holder;
    uint64_t version;
    bool operator==(const Searched&) const = default;
  };
  std::vector<Searched> searched_;
  std::vector<engine::Ref<ReactionObject>> found_;
  bool foundValid_ = false;
};
