/*
 * Applies the start value in Awake, fires its value trigger in Start, and then moves the count one
 * step at a time. A step down to zero locks input, runs the completion list, reports to the host
 * through CompleteCounter and only then runs the value trigger. CompleteCounter, FinishMinigame
 * and MiniGameSkipped share the base's finish latch, so a play is reported once whichever comes
 * first.
 */
#include "level/minigame/kv_counter.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_object.h"

MinigameObject* KvCounter::Marker() const { return GetComponent<MinigameObject>(); }

void KvCounter::RunAll(const std::vector<EventToInvoke>& events) {
  // A copy: an event may change the lists it is run from.
  for (const EventToInvoke& e : std::vector<EventToInvoke>(events)) e.Run(*this);
}

void KvCounter::BlockInput(float seconds) {
  if (seconds > 0) LockInputFor(seconds);
}

void KvCounter::ValueTrigger() {
  for (const CounterValueTrigger& trigger : counter.OnSpecificValue) {
    if (trigger.value != counter.currentCounterValue) continue;
    // Copied because its events may change OnSpecificValue; the return then leaves the loop
    // without touching that list again.
    const CounterValueTrigger chosen = trigger;
    BlockInput(chosen.disableInputForTime);
    RunAll(chosen.eventToInvoke);
    return;
  }
}

void KvCounter::Awake() { SetCounterStartValue(); }

void KvCounter::Start() { ValueTrigger(); }

void KvCounter::SetCounterStartValue() {
  if (startValSet) return;
  counter.currentCounterValue = counter.startingCounterValue;
  startValSet = true;
}

void KvCounter::DecreseCounter() {
  if (!canInteract) return;
  // A step may come before Awake, while the object is still inactive. The start value goes in
  // first, and startValSet keeps Awake from writing it over the new count.
  SetCounterStartValue();
  int& value = counter.currentCounterValue;
  if (value > 0) {
    --value;
    RunAll(counter.OnCounterDecrese);
    // `value` refers to the live count, so an event that has just called ResetCounter prevents
    // completion: from 1 down to 0 and back to 3, this test fails and the trigger for 3 runs.
    if (value == 0) {
      BlockInput(counter.blockClickOnCounterComplete);
      RunAll(counter.OnCounterComplete);
      CompleteCounter();
    }
    ValueTrigger();
  } else if (value < 0 || counter.canGoOwer) {
    ValueTrigger();
  }
}

void KvCounter::IncreseCounter() {
  if (!canInteract) return;
  SetCounterStartValue();
  if (counter.canGoOwer || counter.currentCounterValue < counter.startingCounterValue) {
    ++counter.currentCounterValue;
    RunAll(counter.OnCounterIncrese);
  }
  // Also runs when the cap held the count: at 2 of 2 without canGoOwer nothing rises, yet the
  // trigger for 2 fires again.
  ValueTrigger();
}

void KvCounter::ResetCounter() { counter.currentCounterValue = counter.startingCounterValue; }

void KvCounter::SetCounterToSpecificValue(int val) {
  counter.currentCounterValue = val;
  ValueTrigger();
}

void KvCounter::CompleteCounter() {
  MinigameObject* marker = Marker();
  if (!marker) return;
  engine::Debug::Log(kFinishedLog + gameObject().name());
  // The flag is tested first, so a counter that does not finish its minigame leaves the latch free
  // for FinishMinigame or a skip.
  if (!onCounterFinishMG || !ClaimFinish()) return;
  if (MinigameController* host = MinigameController::instance.get()) host->SetEndFinish(marker);
}

void KvCounter::FinishMinigame(bool includeEvents) {
  MinigameController* host = MinigameController::instance.get();
  if (finished() || !Marker() || !host || !host->IsMiniGameActive()) return;
  // Claimed before the events run, so an event that counts down to zero cannot report a second
  // finish.
  ClaimFinish();
  if (includeEvents) RunAll(counter.OnCounterComplete);
  host->Finish();
}

void KvCounter::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
  if (!invokeSkip) return;
  MinigameObject* marker = Marker();
  MinigameController* host = MinigameController::instance.get();
  // ClaimFinish comes last: without a marker or host the latch stays open.
  if (marker && host && ClaimFinish()) host->SetEndFinish(marker);
}

ENGINE_REGISTER_TYPE(KvCounter) {
  t.Field("onCounterFinishMG", &KvCounter::onCounterFinishMG);
  t.Field("canInteract", &KvCounter::canInteract);
  t.Field("counter", &KvCounter::counter);
  t.Field("startValSet", &KvCounter::startValSet);
  t.Field("invokeSkip", &KvCounter::invokeSkip);
  t.Method("CanInteract", &KvCounter::CanInteract);
  t.Method("SetCanInteract", &KvCounter::SetCanInteract);
  t.Method("DecreseCounter", &KvCounter::DecreseCounter);
  t.Method("IncreseCounter", &KvCounter::IncreseCounter);
  t.Method("ResetCounter", &KvCounter::ResetCounter);
  t.Method("SetCounterToSpecificValue", &KvCounter::SetCounterToSpecificValue);
  t.Method("SetCounterStartValue", &KvCounter::SetCounterStartValue);
  t.Method("CompleteCounter", &KvCounter::CompleteCounter);
  t.Method("FinishMinigame", &KvCounter::FinishMinigame);
  t.Method("MiniGameSkipped", &KvCounter::MiniGameSkipped);
}
