#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/registry.h"
#include "level/reactions/reaction_object.h"

// Part of the tutorial: a tutorial level's script ends with "FinishTutorial", which this turns
// into "Finish level" for the level order. It is raised on the broadcast directly, not announced,
// so the idle-hint timer is not re-armed.
class TutorialListener : public engine::Component {
  ENGINE_TYPE(TutorialListener, engine::Component)

 public:
  static constexpr const char* kFinishTutorial = "FinishTutorial";

  // Subscribes to the reaction broadcast before the first frame, as the level order does, so both
  // hear an id before the reaction objects of a level.
  void Start() override;
  void OnDestroy() override;

  void ReactionHeard(const std::string& reactionId, ReactionObject::CompletionType completionType);

 private:
  engine::ListenerId listener_ = 0;
};
