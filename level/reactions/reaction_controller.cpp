/*
 * Broadcasts reaction ids to listeners and, except for BeforeHint, pushes back the moment when the
 * hint service is told to look for the next step. The length of that wait comes from the reaction
 * objects under the loader's content holders, which ReactionObjects finds and caches.
 * FindInInteractables goes through the same cache to subscribe those objects to the broadcast.
 */
#include "level/reactions/reaction_controller.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "guidance/hint_manager.h"
#include "shell/addressables_holder.h"
#include "shell/level_manager.h"

namespace {

// Every reaction object under the level loader's content holders, inactive ones included, in
// the order of each holder's GetComponentsInChildren<ReactionObject>(true).
template <class F>
void ForEachReactionObject(F&& f) {
  LevelManager* loader = LevelManager::instance.get();
  if (!loader) return;
  using Census = census::ComponentCensus<ReactionObject>;
  // Found once and shared by the searches of all holders.
  const census::Branches branches = Census::Find();
  // The holder list is copied so that the callback may change the original without upsetting the
  // loop.
  for (const engine::Ref<AddressablesHolder>& holder : std::vector(loader->holders)) {
    if (!holder) continue;
    for (ReactionObject* r : Census::InTree(holder->gameObject(), branches)) f(*r);
  }
}

}  // namespace

void ReactionController::Awake() { instance = this; }

void ReactionController::OnDestroy() {
  if (instance == this) instance.reset();
}

void ReactionController::InvokeReaction(std::string reactionId, ReactionObject::CompletionType completionType) {
  // The timer is set before the listeners run, so one that calls CancelSchedule has the last word.
  // An empty id still re-arms the timer but is not broadcast.
  if (completionType != ReactionObject::CompletionType::BeforeHint) RearmIdleHint(reactionId);
  if (!reactionId.empty()) hint.Invoke(reactionId, completionType);
}

const std::vector<engine::Ref<ReactionObject>>& ReactionController::ReactionObjects() {
  std::vector<Searched> now;
  if (LevelManager* loader = LevelManager::instance.get())
    for (const engine::Ref<AddressablesHolder>& holder : loader->holders)
      now.push_back({holder.get(), holder ? holder->gameObject().scene().membershipVersion() : 0});
  // The flag tells a cache that was never filled from one filled while there were no holders,
  // since both have an empty `searched_`.
  if (!foundValid_ || now != searched_) {
    found_.clear();
    ForEachReactionObject([&](ReactionObject& r) { found_.emplace_back(&r); });
    // This snapshot was taken before the search, so a membership change during the search makes
    // the next call search again.
    searched_ = std::move(now);
    foundValid_ = true;
  }
  return found_;
}

void ReactionController::RearmIdleHint(const std::string& reactionId) {
  float longest = 0;
  for (const engine::Ref<ReactionObject>& r : ReactionObjects())
    if (r) longest = std::max(longest, r->CalculateDelay(reactionId));
  // Delays of 0.5 and 2 give a wait of 3; with no reaction objects the wait is 1.
  const float wait = longest + 1;
  // If a call is due at 13, a reaction at 11 with a wait of 1 would be due at 12 and leaves the
  // timer alone.
  const float due = engine::Time::realtimeSinceStartup() + wait;
  // The timer only ever moves later: a short reaction never brings the idle hint forward.
  if (due > nextHintTime) {
    nextHintTime = due;
    // The older call is removed first, so only one stays pending.
    CancelInvoke("ScheduleHint");
    Invoke("ScheduleHint", wait);
  }
}

void ReactionController::FindInInteractables() {
  // An exception ends the loop without reaching the caller, so objects after the one that threw
  // are not subscribed by this call.
  try {
    // A copy: a listener's subscription must not shift the list under the loop.
    for (const engine::Ref<ReactionObject>& r : std::vector(ReactionObjects()))
      if (r) r->InitializeListeners();
  } catch (const std::exception& e) {
    engine::Debug::Log(std::string("FindInInteractables: ") + e.what());
  } catch (...) {
  }
}

// Because `nextHintTime` is kept, a later reaction arms a new call only if it is due after that
// time.
void ReactionController::CancelSchedule() { CancelInvoke("ScheduleHint"); }

void ReactionController::ScheduleHint() {
  if (HintManager* hints = HintManager::instance.get()) hints->TasksChanged();
}

ENGINE_REGISTER_TYPE(ReactionController) {
  t.Field("hint", &ReactionController::hint);
  t.Field("nextHintTime", &ReactionController::nextHintTime);
  t.Method("InvokeReaction", &ReactionController::InvokeReaction);
  t.Method("FindInInteractables", &ReactionController::FindInInteractables);
  t.Method("CancelSchedule", &ReactionController::CancelSchedule);
  // RearmIdleHint and CancelSchedule refer to this method by its name as a string, so a rename has
  // to change those strings as well.
  t.Method("ScheduleHint", &ReactionController::ScheduleHint);
}
