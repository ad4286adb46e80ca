/*
 * Turns holding and releasing a button into a gauge that fills, drains or wins. Pressed sets
 * `canCount` and starts Fill, Released clears it and either wins or starts Drain, and each
 * routine's loop ends once the flag no longer suits it. Both routines move the same `currentMeter`
 * and `currentPower`, so a press in mid-drain goes on from the level reached.
 */
#include "puzzles/timing/kv_extinguisher_slider.h"

#include "engine/core/registration.h"
#include "level/reactions/reaction_controller.h"
#include "puzzles/timing/step_timer.h"

KvSpriteFader* KvExtinguisherSlider::Segment(int index) const {
  return index >= 0 && index < int(meter.size()) ? meter[size_t(index)].meter.get() : nullptr;
}

KvSpriteFader* KvExtinguisherSlider::Power(int index) const {
  return index >= 0 && index < int(power.size()) ? power[size_t(index)].get() : nullptr;
}

void KvExtinguisherSlider::ShowSegment(int index, bool filled) {
  if (KvSpriteFader* fader = Segment(index)) filled ? fader->FadeOut(true) : fader->FadeIn(true);
}

void KvExtinguisherSlider::StepPower(int by) {
  if (KvSpriteFader* shown = Power(currentPower)) shown->FadeOut(true);
  // The index moves even where no level exists, so steps up and down stay in balance: with three
  // levels a step from 2 to 3 shows none, and the step back shows 2 again.
  currentPower += by;
  if (KvSpriteFader* next = Power(currentPower)) next->FadeIn(true);
}

void KvExtinguisherSlider::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

// ---- the button ----

void KvExtinguisherSlider::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* hit = hitObject.gameObject.get();
  if (finished || !hitObject.collider || !hit || hit != extinguisherButton.get()) return;
  onClick.InvokeEvents();
  canCount = true;
  // If a release and a new press fall between two frames of the old Fill, it finds `canCount` true
  // again and would fill alongside the new one.
  StopRoutine(fill_);
  fill_ = StartRoutine(Fill());
}

void KvExtinguisherSlider::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  if (finished) return;
  canCount = false;
  // With five segments this is index 4; an empty gauge gives -1, which `currentMeter` at 0 does
  // not match.
  if (currentMeter == int(meter.size()) - 1) {
    Win();
    return;
  }
  // A drain still running also sees `canCount` false, and two would empty the gauge at double
  // speed.
  StopRoutine(drain_);
  drain_ = StartRoutine(Drain());
}

// ---- filling and draining ----

engine::Routine KvExtinguisherSlider::Fill() {
  ShowSegment(currentMeter, true);
  StepTimer hold(timeToHold);
  while (canCount) {
    // A long frame may owe several steps; each fills its own segment, with its own reactions and
    // power step.
    for (int due = hold.Tick(); due > 0; --due) {
      ++currentMeter;
      if (currentMeter < int(meter.size())) {
        if (ReactionController* reactions = ReactionController::instance.get())
          for (const std::string& id : meter[size_t(currentMeter)].soundId)
            reactions->InvokeReaction(id, ReactionObject::CompletionType::Normal);
        ShowSegment(currentMeter, true);
        if (meter[size_t(currentMeter)].nextPowerSprite) StepPower(+1);
        continue;
      }
      // Overfilled: empty again; nothing more fills until the next press.
      currentMeter = 0;
      if (KvSpriteFader* shown = Power(currentPower)) shown->FadeOut(true);
      if (KvSpriteFader* first = Power(0)) first->FadeIn(true);
      currentPower = 0;
      for (int i = int(meter.size()) - 1; i >= 0; --i) ShowSegment(i, false);
      co_return;
    }
    co_await engine::WaitForFrame();
  }
}

engine::Routine KvExtinguisherSlider::Drain() {
  onReducePressure.InvokeEvents();
  StepTimer step(timeToReduceBar);
  while (!canCount) {
    for (int due = step.Tick(); due > 0; --due) {
      ShowSegment(currentMeter, false);
      if (currentMeter >= 0 && currentMeter < int(meter.size()) && meter[size_t(currentMeter)].nextPowerSprite)
        StepPower(-1);
      // Segment 0 is emptied before this check, and `currentMeter` stays at 0 for the next press
      // to fill. From 2, the default time empties 2, 1 and 0 at 0.4, 0.8 and 1.2 s.
      if (currentMeter <= 0) co_return;
      --currentMeter;
    }
    co_await engine::WaitForFrame();
  }
}

void KvExtinguisherSlider::Win() {
  // Set first, so anything `onFinish` sets off finds the puzzle already won.
  finished = true;
  FinishSolved(&onFinish);
}

ENGINE_REGISTER_TYPE(KvExtinguisherSlider::Ext) {
  t.Field("meter", &KvExtinguisherSlider::Ext::meter);
  t.Field("nextPowerSprite", &KvExtinguisherSlider::Ext::nextPowerSprite);
  t.Field("soundId", &KvExtinguisherSlider::Ext::soundId);
}

ENGINE_REGISTER_TYPE(KvExtinguisherSlider) {
  t.Field("extinguisherButton", &KvExtinguisherSlider::extinguisherButton);
  t.Field("timeToHold", &KvExtinguisherSlider::timeToHold);
  t.Field("timeToReduceBar", &KvExtinguisherSlider::timeToReduceBar);
  t.Field("meter", &KvExtinguisherSlider::meter);
  t.Field("power", &KvExtinguisherSlider::power);
  t.Field("onClick", &KvExtinguisherSlider::onClick);
  t.Field("onReducePressure", &KvExtinguisherSlider::onReducePressure);
  t.Field("onFinish", &KvExtinguisherSlider::onFinish);
  t.Field("currentPower", &KvExtinguisherSlider::currentPower);
  t.Field("currentMeter", &KvExtinguisherSlider::currentMeter);
  t.Field("canCount", &KvExtinguisherSlider::canCount);
  t.Field("finished", &KvExtinguisherSlider::finished);
}
