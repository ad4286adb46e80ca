/*
 * Runs a three-round reaction game in which `round`, the number of hits so far, picks the target,
 * the speed and the event list. StageStep starts LeadIn, LeadIn ends by starting RunningLight, and
 * a press that counts stops that light and calls StageStep again. `canGuess` opens when the light
 * starts to run and stays shut through the lead-in, so a press there cannot start a second chain.
 */
#include "puzzles/timing/kv_darts_click.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "puzzles/timing/step_timer.h"

engine::SceneObject* KvDartsClick::Light(int index) const {
  return index >= 0 && index < int(lights.size()) ? lights[size_t(index)].get() : nullptr;
}

void KvDartsClick::SetLight(int index, bool on) {
  if (engine::SceneObject* light = Light(index)) light->SetActive(on);
}

void KvDartsClick::AllLightsOff() {
  for (int i = 0; i < int(lights.size()); ++i) SetLight(i, false);
}

engine::Ref<engine::SpriteRenderer> KvDartsClick::StageRenderer(int stage) const {
  switch (stage) {
    case 0: return target1;
    case 1: return target2;
    case 2: return target3;
    default: return nullptr;
  }
}

void KvDartsClick::OnDisable() {
  MiniGameInputController::OnDisable();
  AllLightsOff();
  StopAllRoutines();
  // LeadIn may have been stopped halfway with this still false. `round` is kept, which lets a
  // later EnableGameplay resume the stage.
  canGuess = true;
}

void KvDartsClick::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// ---- the game ----

void KvDartsClick::EnableGameplay() {
  canPlay = true;
  StartGame();
}

void KvDartsClick::StartGame() {
  if (!canPlay) return;
  engine::Ref<engine::SpriteRenderer>* targets[kStages] = {&target1, &target2, &target3};
  for (int stage = 0; stage < kStages; ++stage) {
    engine::SceneObject* light = Light(kStageTarget[stage]);
    *targets[stage] = light ? light->GetComponent<engine::SpriteRenderer>() : nullptr;
  }
  startEvents.InvokeEvents();
  StageStep();
}

void KvDartsClick::StageStep() {
  // A miss leaves `round` as it was, so the list of the last hit fires again on the replay. At 3
  // the default case must return, since the target and step tables end at index 2.
  switch (round) {
    case 0: break;
    case 1: firstClick.InvokeEvents(); break;
    case 2: secondClick.InvokeEvents(); break;
    default:
      thirdClick.InvokeEvents();
      FinishSolved(&completed);
      return;
  }
  currentCorrect = Light(kStageTarget[round]);
  StartRoutine(LeadIn(secondsSafe, kStageStep[round], StageRenderer(round)));
}

engine::Routine KvDartsClick::LeadIn(float pause, float step, engine::Ref<engine::SpriteRenderer> target) {
  canGuess = false;
  LockInput();
  if (pause > 0) co_await engine::WaitForSeconds(pause);
  // From here `canGuess` alone keeps presses out, as the blink runs with input unlocked.
  UnlockInput();

  if (target) target->color = green;
  engine::SceneObject* light = target ? &target->gameObject() : nullptr;
  // Even phases on, odd ones off, each 0.2 s of frame time from the blink's first frame.
  StepTimer blink(kBlinkStep);
  if (light) light->SetActive(true);
  // Due steps are added to the phase, so a slow frame can skip some: phase 1 with two due becomes
  // 3, still off. Phase 6, the last one lit, ends at 7 x 0.2 = 1.4 s.
  for (int phase = blink.Tick(); phase < kBlinkPhases; phase += blink.Tick()) {
    if (light) light->SetActive(phase % 2 == 0);
    co_await engine::WaitForFrame();
  }
  if (light) light->SetActive(false);
  AllLightsOff();
  if (target) target->color = basic;
  runningLight_ = StartRoutine(RunningLight(step));
}

engine::Routine KvDartsClick::RunningLight(float step) {
  canGuess = true;
  StepTimer timer(step);
  for (int current = 0;;) {
    SetLight(current, true);
    if (const int due = timer.Tick(); due > 0) {
      SetLight(current, false);
      // The modulo closes the ring and absorbs several due steps: from 8 with 3 due, (8 + 3) % 10
      // = 1. The new light comes on in the next pass, a frame later.
      current = (current + due) % kLightCount;
    }
    co_await engine::WaitForFrame();
  }
}

// ---- presses ----

void KvDartsClick::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* hit = hitObject.gameObject.get();
  if (!canGuess || !canPlay || !hitObject.collider || !hit) return;
  engine::Debug::Log(kClickedLog);
  if (hit == currentCorrect.get()) {
    canGuess = false;
    engine::Debug::Log(kCorrectLog);
    AllLightsOff();
    // Left running, the old routine would relight its light every frame during the next lead-in.
    StopRoutine(runningLight_);
    secondsSafe = secondsWaitAfterHit;
    ++round;
  } else {
    bool isLight = false;
    for (const auto& light : lights) isLight = isLight || (light && light.get() == hit);
    // A press on something else costs nothing: the light runs on and guesses stay open.
    if (!isLight) return;
    canGuess = false;
    secondsSafe = 0;
    StopRoutine(runningLight_);
    engine::Debug::Log(kIncorrectLog);
    incorrect.InvokeEvents();
    AllLightsOff();
  }
  StageStep();
}

ENGINE_REGISTER_TYPE(KvDartsClick) {
  t.Field("lights", &KvDartsClick::lights);
  t.Field("startEvents", &KvDartsClick::startEvents);
  t.Field("firstClick", &KvDartsClick::firstClick);
  t.Field("secondClick", &KvDartsClick::secondClick);
  t.Field("thirdClick", &KvDartsClick::thirdClick);
  t.Field("incorrect", &KvDartsClick::incorrect);
  t.Field("completed", &KvDartsClick::completed);
  t.Field("canPlay", &KvDartsClick::canPlay);
  t.Field("secondsWaitAfterHit", &KvDartsClick::secondsWaitAfterHit);
  t.Field("secondsSafe", &KvDartsClick::secondsSafe);
  t.Field("green", &KvDartsClick::green);
  t.Field("basic", &KvDartsClick::basic);
  t.Field("currentCorrect", &KvDartsClick::currentCorrect);
  t.Field("round", &KvDartsClick::round);
  t.Field("canGuess", &KvDartsClick::canGuess);
  t.Field("target1", &KvDartsClick::target1);
  t.Field("target2", &KvDartsClick::target2);
  t.Field("target3", &KvDartsClick::target3);
  t.Method("EnableGameplay", &KvDartsClick::EnableGameplay);
}
