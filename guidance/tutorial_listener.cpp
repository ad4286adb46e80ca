/*
 * Subscribes to the reaction broadcast at start, answers a normal "FinishTutorial" by raising
 * "Finish level" on the same broadcast, and unsubscribes when destroyed.
 */
#include "guidance/tutorial_listener.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/reactions/reaction_controller.h"

void TutorialListener::Start() {
  ReactionController* reactions = ReactionController::instance.get();
  if (!reactions) {
    engine::Debug::LogWarning("TutorialListener: no reaction controller; the tutorial's end is not heard");
    return;
  }
  listener_ = reactions->hint.AddListener(
      [this](std::string id, ReactionObject::CompletionType type) { ReactionHeard(id, type); }, this);
}

void TutorialListener::OnDestroy() {
  if (ReactionController* reactions = ReactionController::instance.get()) reactions->hint.RemoveListener(listener_);
}

void TutorialListener::ReactionHeard(const std::string& reactionId, ReactionObject::CompletionType completionType) {
  if (reactionId != kFinishTutorial || completionType != ReactionObject::CompletionType::Normal) return;
  engine::Debug::Log("TutorialListener: 1");
  // This raise runs inside the one being handled. The listener may hear its own "Finish level",
  // but the id check above turns it away, so the raise does not repeat itself.
  if (ReactionController* reactions = ReactionController::instance.get())
    reactions->hint.Invoke("Finish level", ReactionObject::CompletionType::Normal);
}

ENGINE_REGISTER_TYPE(TutorialListener) {}
