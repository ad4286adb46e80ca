/*
 * Switches lamps on and off and advances through a sequence of letters as the lit set matches each
 * one. ToggleLamp flips a lamp and keeps the lit count, then LetterTest compares count and lamps
 * with the current letter. A match either finishes the minigame or starts the delayed switch-off,
 * which LampsOut carries out. canClick is held false while the events fire, so a nested ToggleLamp
 * call does nothing.
 */
#include "puzzles/code/kv_lamp_letter_sequence.h"

#include "engine/core/registration.h"
#include "level/minigame/minigame_controller.h"

// A skip changes nothing here.
void KvLampLetterSequence::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

void KvLampLetterSequence::ToggleLamp(engine::SceneObject* go) {
  if (!canPlay || !canClick) return;
  canClick = false;
  Lamp* hit = nullptr;
  for (Lamp& l : lamp)
    if (go && l.lamp.get() == go) {
      hit = &l;
      break;
    }
  if (!hit) {
    canClick = true;
    return;
  }
  onClick.InvokeEvents();
  hit->active = !hit->active;
  clickNumber += hit->active ? 1 : -1;
  (hit->active ? hit->onActivate : hit->onDeactivate).InvokeEvents();
  LetterTest();
}

void KvLampLetterSequence::LetterTest() {
  onLampToggle.InvokeEvents();
  if (currentSequnce < 0 || currentSequnce >= int(sequence.size())) {
    canClick = true;
    return;
  }
  const LampSequence& letter = sequence[size_t(currentSequnce)];
  // Equal counts plus every listed lamp lit means the sets are equal, provided the ids are
  // distinct. For {0, 2}, lighting 0, 1 and 2 gives 3 against 2; switching 1 off gives 2 and
  // passes. An empty letter needs a lamp switched on and off again, since the test runs only after
  // a toggle.
  if (clickNumber != int(letter.correctLampId.size())) {
    canClick = true;
    return;
  }
  for (int id : letter.correctLampId)
    if (id < 0 || id >= int(lamp.size()) || !lamp[size_t(id)].active) {
      canClick = true;
      return;
    }
  // Zeroed here while the lamps are still lit, because LampsOut darkens them without touching the
  // count.
  clickNumber = 0;
  letter.onCorrect.InvokeEvents();
  ++currentSequnce;
  if (currentSequnce >= int(sequence.size())) {
    done_ = true;
    if (ClaimFinish())
      if (MinigameController* host = MinigameController::instance.get()) host->Finish();
    // Leaves canClick false, and done_ stops ClearBusyLatches from reopening the board.
    return;
  }
  LockInput();
  StartRoutine(LateDeactivateAllLamps());
  canClick = true;
}

engine::Routine KvLampLetterSequence::LateDeactivateAllLamps() {
  // Set before the wait, so that ClearBusyLatches can tell that a switch-off is still owed.
  lampsOutPending_ = true;
  co_await engine::WaitForSeconds(kLampsOutDelay);
  LampsOut();
  UnlockInput();
}

void KvLampLetterSequence::LampsOut() {
  lampsOutPending_ = false;
  for (Lamp& l : lamp)
    if (l.active) {
      l.onDeactivate.InvokeEvents();
      l.active = false;
    }
}

void KvLampLetterSequence::ClearBusyLatches() {
  if (lampsOutPending_) LampsOut();
  if (!done_) canClick = true;
}

ENGINE_REGISTER_TYPE(KvLampLetterSequence::Lamp) {
  using L = KvLampLetterSequence::Lamp;
  t.Field("lamp", &L::lamp);
  t.Field("active", &L::active);
  t.Field("onActivate", &L::onActivate);
  t.Field("onDeactivate", &L::onDeactivate);
}

ENGINE_REGISTER_TYPE(KvLampLetterSequence::LampSequence) {
  using S = KvLampLetterSequence::LampSequence;
  t.Field("correctLampId", &S::correctLampId);
  t.Field("onCorrect", &S::onCorrect);
}

ENGINE_REGISTER_TYPE(KvLampLetterSequence) {
  t.Field("canPlay", &KvLampLetterSequence::canPlay);
  t.Field("sequence", &KvLampLetterSequence::sequence);
  t.Field("lamp", &KvLampLetterSequence::lamp);
  t.Field("onClick", &KvLampLetterSequence::onClick);
  t.Field("onLampToggle", &KvLampLetterSequence::onLampToggle);
  t.Field("currentSequnce", &KvLampLetterSequence::currentSequnce);
  t.Field("canClick", &KvLampLetterSequence::canClick);
  t.Field("clickNumber", &KvLampLetterSequence::clickNumber);
  t.Property("CanPlay", &KvLampLetterSequence::CanPlay, &KvLampLetterSequence::SetCanPlay);
  t.Method("ToggleLamp", &KvLampLetterSequence::ToggleLamp);
}
