/*
 * Turns a wheel by a step per frame that grows after the spin button and shrinks after the stop
 * button. The button handlers only set flags and start the routine; Spining reads those flags each
 * frame and changes `angle`. Start must have prepared the curves before the first spin.
 */
#include "economy/kv_daily_reward_dialog.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"

namespace {

std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(v));
  return buf;
}

// The last key at (time, 1) in place of the one before it, and key 0 flattened.
void EndAt(engine::AnimationCurve& curve, float time) {
  // With keys at 0 and 0.5 and a time of 1, the key at 0.5 is removed. If the curve already has a
  // later key, say at 2, the added key is itself the second to last and goes again.
  curve.AddKey(time, 1);
  curve.RemoveKey(curve.length() - 2);
  curve.SmoothTangents(0, 0);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
  if (button) button->interactable = on;
}

}  // namespace

void KvDailyRewardDialog::OnEnable() {
  // The ids are kept for OnDisable; without the removal there, enabling again would make one press
  // act twice.
  if (spinButton) spinListener_ = spinButton->onClick.AddListener([this] { StartSpinning(); }, this);
  if (stopSpinningButton) stopListener_ = stopSpinningButton->onClick.AddListener([this] { StopSpining(); }, this);
}

void KvDailyRewardDialog::OnDisable() {
  if (spinButton) spinButton->onClick.RemoveListener(spinListener_);
  if (stopSpinningButton) stopSpinningButton->onClick.RemoveListener(stopListener_);
  spinListener_ = stopListener_ = 0;
}

void KvDailyRewardDialog::Start() {
  spinning = false;
  EndAt(speedUpCurve, accelerationTime);
  EndAt(slowDownCurve, accelerationTime);
  slowDownCurve.SmoothTangents(slowDownCurve.length() - 1, 0);
  SetInteractable(spinButton, true);
  SetInteractable(stopSpinningButton, false);
}

void KvDailyRewardDialog::StartSpinning() {
  // The flags are set before the routine starts, because its first pass runs at once and would end
  // on a false `spinning`.
  spinning = true;
  speedUp = true;
  slowDown = false;
  SetInteractable(spinButton, false);
  SetInteractable(stopSpinningButton, true);
  // One routine turns the wheel: a spin started while one runs takes its place.
  StopRoutine(spin_);
  spin_ = StartRoutine("Spining");
}

void KvDailyRewardDialog::StopSpining() {
  // `spinning` stays true so the routine can run the wheel down; it frees the spin button at
  // standstill.
  speedUp = false;
  slowDown = true;
  SetInteractable(stopSpinningButton, false);
}

engine::Routine KvDailyRewardDialog::Spining() {
  // Positions on the two curves, in seconds. Each phase resets the other's, so a phase starts at
  // the beginning of its curve.
  float t1 = 0, t2 = 0;
  while (spinning) {
    if (wheelHolder) {
      engine::Transform& t = wheelHolder->transform();
      // Turned before the step is updated, so a new step takes effect a frame later.
      t.SetEulerAngles(t.eulerAngles() + engine::Vector3(0, 0, angle));
    }
    if (speedUp) {
      t2 = 0;
      // At the end of the curve the wheel keeps its last step until the stop button.
      if (speedUpCurve.Evaluate(t1) < accelerationTime) {
        t1 += engine::Time::deltaTime();
        // A curve value of 0.6 gives a step of 9 degrees.
        angle = speedUpCurve.Evaluate(t1) * 15;
      }
    } else if (slowDown) {
      t1 = 0;
      const float value = slowDownCurve.Evaluate(t2);
      if (value < accelerationTime)
        engine::Debug::Log("1: " + Number(value) + " 2: " + Number(accelerationTime));
      // Past the end of the curve the step goes on shrinking by the curve's last value.
      t2 += engine::Time::deltaTime();
      // A value of 0.05 takes a step of 15 to 14.25; a value of 1 makes it 0 at once.
      angle *= 1 - slowDownCurve.Evaluate(t2);
      // Shrinking by a fraction may never reach exactly 0, so a small step in either direction
      // counts as standing still.
      if (angle > -0.1f && angle < 0.1f) {
        slowDown = spinning = speedUp = false;
        angle = 0;
        SetInteractable(spinButton, true);
      }
    }
    co_await engine::WaitForEndOfFrame{};
  }
}

ENGINE_REGISTER_TYPE(KvDailyRewardDialog) {
  t.Field("prize", &KvDailyRewardDialog::prize);
  t.Field("accelerationTime", &KvDailyRewardDialog::accelerationTime);
  t.Field("speedUpCurve", &KvDailyRewardDialog::speedUpCurve);
  t.Field("slowDownCurve", &KvDailyRewardDialog::slowDownCurve);
  t.Field("wheelHolder", &KvDailyRewardDialog::wheelHolder);
  t.Field("spinButton", &KvDailyRewardDialog::spinButton);
  t.Field("stopSpinningButton", &KvDailyRewardDialog::stopSpinningButton);
  t.Field("angle", &KvDailyRewardDialog::angle);
  t.Field("spinning", &KvDailyRewardDialog::spinning);
  t.Field("speedUp", &KvDailyRewardDialog::speedUp);
  t.Field("slowDown", &KvDailyRewardDialog::slowDown);
  t.Method("StartSpinning", &KvDailyRewardDialog::StartSpinning);
  t.Method("StopSpining", &KvDailyRewardDialog::StopSpining);
  // StartSpinning starts the routine by this name.
  t.Method("Spining", &KvDailyRewardDialog::Spining);
}
