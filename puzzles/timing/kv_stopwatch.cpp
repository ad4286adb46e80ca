/*
 * Runs a board of stopwatches from button presses: the first press on a button starts a counting
 * routine, the next one stops and judges it. `Rest` puts the target on display but zeroes the
 * counters, and `Count` relies on that, since it never clears them itself. A right stop marks the
 * stopwatch done and tests for the win, while a wrong one starts `WrongStop`, which holds the
 * shared `canClick` false for a while. Routines carry an index and look the stopwatch up again
 * after a wait, so no pointer into the vector outlives a suspension.
 */
#include "puzzles/timing/kv_stopwatch.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "puzzles/timing/step_timer.h"

namespace {

// Turns on the digit object for `value`; a negative value or an empty reference is skipped as
// well.
void ShowOne(const std::vector<engine::Ref<engine::SceneObject>>& digits, int value) {
  if (value < 0 || value >= int(digits.size())) return;
  if (engine::SceneObject* o = digits[size_t(value)].get()) o->SetActive(true);
}

}  // namespace

KvStopwatch::Stopwatch* KvStopwatch::Watch(int index) {
  return index >= 0 && index < int(stopwatch.size()) ? &stopwatch[size_t(index)] : nullptr;
}

void KvStopwatch::Start() {
  for (int i = 0; i < int(stopwatch.size()); ++i) {
    const Stopwatch& w = stopwatch[size_t(i)];
    // The count runs up to target + 1.0: each place needs a digit object for every value shown.
    const auto check = [&](const char* place, size_t have, int need) {
      if (int(have) >= need) return;
      engine::Debug::LogError("KV: Stopwatch " + std::to_string(i) + " of " + gameObject().name() + " needs " +
                              std::to_string(need) + " digit objects for its " + place + ", has " +
                              std::to_string(have) + "; values past the end show nothing");
    };
    // A target of 2.5 runs to 3.5, so the seconds show 0 to 3: four objects, correctSeconds + 2. A
    // short array is only logged and the stopwatch still works.
    check("seconds", w.seconds.size(), w.correctSeconds + 2);
    check("tenths", w.tenths.size(), 10);
    Rest(i);
  }
}

void KvStopwatch::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvStopwatch::Show(int index, int s, int t) {
  Stopwatch* w = Watch(index);
  if (!w) return;
  // Both places are cleared first, so the digit shown before doesn't stay lit beside the new one.
  for (const auto* place : {&w->seconds, &w->tenths})
    for (const auto& digit : *place)
      if (engine::SceneObject* o = digit.get()) o->SetActive(false);
  ShowOne(w->tenths, t);
  ShowOne(w->seconds, s);
}

void KvStopwatch::Rest(int index) {
  Stopwatch* w = Watch(index);
  if (!w) return;
  Show(index, w->correctSeconds, w->correctTenths);
  w->currentSeconds = 0;
  w->currentTenths = 0;
}

// ---- presses ----

void KvStopwatch::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* hit = hitObject.gameObject.get();
  if (!canPlay || !canClick || !hitObject.collider || !hit) return;
  int index = -1;
  for (int i = 0; i < int(stopwatch.size()) && index < 0; ++i)
    if (stopwatch[size_t(i)].startStopButton.get() == hit) index = i;
  if (index < 0 || stopwatch[size_t(index)].isDone) return;
  Stopwatch& w = stopwatch[size_t(index)];
  // Fires for start and stop presses alike, before the stop is judged, but not for a locked board
  // or a done stopwatch.
  w.onButtonClick.InvokeEvents();
  if (w.isCounting) {
    Judge(index);
    w.isCounting = false;
    return;
  }
  // The handle is kept so that `Judge` and `ClearBusyLatches` can stop this count.
  w.countRoutine = StartRoutine(Count(index));
  w.isCounting = true;
  w.onStart.InvokeEvents();
}

// ---- counting ----

engine::Routine KvStopwatch::Count(int index) {
  // One tick per frame, the first in the press that starts it; the display follows each tenth.
  StepTimer tenth(kTenth);
  for (;;) {
    Stopwatch* w = Watch(index);
    if (!w) co_return;
    // A long frame can owe several tenths. `PastTarget` tests for equality, so it is checked
    // before each one: with target 2.5, at 3.4 and three due, one step reaches 3.5 and the other
    // two are dropped.
    for (int due = tenth.Tick(); due > 0 && !w->PastTarget(); --due) {
      if (++w->currentTenths == 10) {
        w->currentTenths = 0;
        ++w->currentSeconds;
      }
    }
    Show(index, w->currentSeconds, w->currentTenths);
    if (w->PastTarget()) break;
    co_await engine::WaitForFrame();
  }
  // `isCounting` stays true during this hold, so a press now still counts as a stop, and a wrong
  // one.
  co_await engine::WaitForSeconds(finishedCountWait);
  Stopwatch* w = Watch(index);
  if (!w) co_return;
  w->onCountFinishNoClick.InvokeEvents();
  Rest(index);
  w->isCounting = false;
}

void KvStopwatch::Judge(int index) {
  Stopwatch& w = stopwatch[size_t(index)];
  // The count must end before the comparison's outcome is acted on, or it would go on changing the
  // time shown.
  StopRoutine(w.countRoutine);
  if (w.AtTarget()) {
    w.onCorrect.InvokeEvents();
    // Set before `TestWin`, which would otherwise find this stopwatch unfinished and miss the win.
    w.isDone = true;
    TestWin();
    return;
  }
  StartRoutine(WrongStop(index));
}

engine::Routine KvStopwatch::WrongStop(int index) {
  canClick = false;
  co_await engine::WaitForSeconds(incorrectWait);
  Rest(index);
  // Presses are open again and the target is back on display by the time the `onIncorrect`
  // listeners run.
  canClick = true;
  if (Stopwatch* w = Watch(index)) w->onIncorrect.InvokeEvents();
}

void KvStopwatch::TestWin() {
  for (const Stopwatch& w : stopwatch)
    if (!w.isDone) return;
  canClick = false;
  FinishSolved(&allCompleted);
  engine::Debug::Log(kAllFinishedLog);
}

void KvStopwatch::ClearBusyLatches() {
  // After the win `canClick` has to stay false, so nothing is reopened.
  if (finished()) return;
  canClick = true;
  for (int i = 0; i < int(stopwatch.size()); ++i) {
    Stopwatch& w = stopwatch[size_t(i)];
    // A done stopwatch keeps its stopped time on display and stays done.
    if (w.isDone) continue;
    StopRoutine(w.countRoutine);
    w.isCounting = false;
    Rest(i);
  }
}

// These strings are the keys under which a board's data sets the fields, so renaming one breaks
// boards that use it. `countRoutine` is left out.
ENGINE_REGISTER_TYPE(KvStopwatch::Stopwatch) {
  t.Field("seconds", &KvStopwatch::Stopwatch::seconds);
  t.Field("tenths", &KvStopwatch::Stopwatch::tenths);
  t.Field("correctSeconds", &KvStopwatch::Stopwatch::correctSeconds);
  t.Field("correctTenths", &KvStopwatch::Stopwatch::correctTenths);
  t.Field("currentSeconds", &KvStopwatch::Stopwatch::currentSeconds);
  t.Field("currentTenths", &KvStopwatch::Stopwatch::currentTenths);
  t.Field("startStopButton", &KvStopwatch::Stopwatch::startStopButton);
  t.Field("onCorrect", &KvStopwatch::Stopwatch::onCorrect);
  t.Field("onIncorrect", &KvStopwatch::Stopwatch::onIncorrect);
  t.Field("onStart", &KvStopwatch::Stopwatch::onStart);
  t.Field("onButtonClick", &KvStopwatch::Stopwatch::onButtonClick);
  t.Field("onCountFinishNoClick", &KvStopwatch::Stopwatch::onCountFinishNoClick);
  t.Field("isCounting", &KvStopwatch::Stopwatch::isCounting);
  t.Field("isDone", &KvStopwatch::Stopwatch::isDone);
}

ENGINE_REGISTER_TYPE(KvStopwatch) {
  t.Field("stopwatch", &KvStopwatch::stopwatch);
  t.Field("canPlay", &KvStopwatch::canPlay);
  t.Field("incorrectWait", &KvStopwatch::incorrectWait);
  t.Field("finishedCountWait", &KvStopwatch::finishedCountWait);
  t.Field("allCompleted", &KvStopwatch::allCompleted);
  t.Field("canClick", &KvStopwatch::canClick);
  t.Property("CanPlay", &KvStopwatch::CanPlay, &KvStopwatch::SetCanPlay);
}
