/*
 * Plays a list of reaction ids round and round through the reaction controller, starting after an
 * initial delay, with a random wait after each one.
 */
#include "level/reactions/reaction_simulator.h"

#include "engine/core/random.h"
#include "engine/core/registration.h"
#include "level/reactions/reaction_controller.h"

void ReactionSimulator::Start() { StartRoutine(Run()); }

engine::Routine ReactionSimulator::Run() {
  co_await engine::WaitForSeconds(initialDelay);
  for (size_t i = 0; !sessions.empty(); ++i) {
    // Wraps at the end: three sessions run as 0, 1, 2, 0.
    if (i >= sessions.size()) i = 0;
    // Copied, because the list may change during the announcement or the wait.
    const ReactionSession session = sessions[i];
    if (ReactionController* rc = ReactionController::instance.get())
      rc->InvokeReaction(session.reactionId, ReactionObject::CompletionType::Normal);
    co_await engine::WaitForSeconds(engine::Random::Range(session.minPause, session.maxPause));
  }
}

ENGINE_REGISTER_TYPE(ReactionSimulator::ReactionSession) {
  t.Field("reactionId", &ReactionSession::reactionId);
  t.Field("minPause", &ReactionSession::minPause);
  t.Field("maxPause", &ReactionSession::maxPause);
}

ENGINE_REGISTER_TYPE(ReactionSimulator) {
  t.Field("initialDelay", &ReactionSimulator::initialDelay);
  t.Field("sessions", &ReactionSimulator::sessions);
}
