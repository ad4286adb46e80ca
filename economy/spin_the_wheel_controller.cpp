/*
 * Runs the lock on the free spin: CheckSpinState compares the last spin with the clock and either
 * offers a spin or starts TimerTick, which leads back to CheckSpinState once the time is up. The
 * menu button acts on the state found last. Using the spin stores its time and checks again before
 * the wheel dialog is raised, so the state is already locked when the dialog opens.
 */
#include "economy/spin_the_wheel_controller.h"

#include <stdexcept>
#include <string>

#include "economy/economy_ui.h"
#include "economy/spin_the_wheel_dialog.h"
#include "engine/core/registration.h"

using engine::DateTime;

void SpinTheWheelController::Awake() { instance = this; }

// A later controller may have taken the static reference, so only its present holder clears it.
void SpinTheWheelController::OnDestroy() {
  if (instance == this) instance.reset();
}

void SpinTheWheelController::Start() {
  timeOfLastFreeSpin = economy_ui::ReadPastDateTime(kLastFreeSpinKey).value_or(DateTime::Now().AddDays(-10));
  // The pending spin is settled while the state is still Disabled, when the menu button cannot
  // start a new draw over its keys.
  SpinTheWheelDialog::GrantPendingSpin();
  Invoke("CheckSpinState", 3);
}

void SpinTheWheelController::CheckSpinState() {
  // Cancelling first keeps a single countdown however often this is called, and leaves none
  // running when a spin is free.
  CancelInvoke("TimerTick");
  // The clock set back during the run: the last spin counts as now, not as a later time.
  if (const DateTime now = DateTime::Now(); timeOfLastFreeSpin > now) {
    timeOfLastFreeSpin = now;
    economy_ui::WriteDateTime(kLastFreeSpinKey, now);
  }
  if ((DateTime::Now() - timeOfLastFreeSpin).TotalSeconds() > double(secondsBetweenFreeSpins)) {
    wheelState = WheelState::FreeSpinAvailable;
  } else {
    wheelState = WheelState::TimeLocked;
    timeOfNewAvailableSpin = timeOfLastFreeSpin.AddSeconds(secondsBetweenFreeSpins);
    InvokeRepeating("TimerTick", 0, 1);
  }
  wheelStateChanged.Invoke();
}

void SpinTheWheelController::TimerTick() {
  secondsToNewSpin = (timeOfNewAvailableSpin - DateTime::Now()).TotalSeconds();
  // Listeners get the final value, zero or below, before the state changes.
  wheelTimeChanged.Invoke();
  // At exactly 0 the strict comparison in CheckSpinState still finds the wheel locked and starts
  // the countdown again.
  if (secondsToNewSpin <= 0) CheckSpinState();
}

void SpinTheWheelController::FreeSpinUsed() {
  timeOfLastFreeSpin = DateTime::Now();
  economy_ui::WriteDateTime(kLastFreeSpinKey, timeOfLastFreeSpin);
  CheckSpinState();
}

void SpinTheWheelController::MainSpinButtonClicked() {
  switch (wheelState) {
    case WheelState::FreeSpinAvailable:
      // A wheel its content refuses keeps the free spin.
      if (const SpinTheWheelDialog* wheel = SpinTheWheelDialog::Find(gameObject().scene()); wheel && wheel->Refused()) break;
      // Stored as used before the wheel opens, so ending the game now does not bring the free spin
      // back.
      FreeSpinUsed();
      // Must be set before the dialog is raised, because the dialog's OnEnable reads the flag and
      // clears it.
      SpinTheWheelDialog::autoStartWheelOnEnable = true;
      economy_ui::RaiseClose(DialogIDs::MainMenu);
      economy_ui::RaiseShow(DialogIDs::SpinTheWheelDialog);
      break;
    case WheelState::VideoAvailable:
      // No free spin is spent on this path, so the stored time stays as it is.
      SpinTheWheelDialog::videoReadyForSpin = true;
      economy_ui::RaiseClose(DialogIDs::MainMenu);
      economy_ui::RaiseShow(DialogIDs::SpinTheWheelDialog);
      break;
    case WheelState::Disabled:
    case WheelState::TimeLocked: break;
    // Reached by a number outside the enum, which the int32_t underlying type lets the field hold.
    default: throw std::out_of_range("wheelState " + std::to_string(int(wheelState)));
  }
}

ENGINE_REGISTER_ENUM(SpinTheWheelController::WheelState,
                     {"Disabled", SpinTheWheelController::WheelState::Disabled},
                     {"FreeSpinAvailable", SpinTheWheelController::WheelState::FreeSpinAvailable},
                     {"VideoAvailable", SpinTheWheelController::WheelState::VideoAvailable},
                     {"TimeLocked", SpinTheWheelController::WheelState::TimeLocked})

ENGINE_REGISTER_TYPE(SpinTheWheelController) {
  t.Field("wheelState", &SpinTheWheelController::wheelState);
  t.Field("wheelStateChanged", &SpinTheWheelController::wheelStateChanged);
  t.Field("wheelTimeChanged", &SpinTheWheelController::wheelTimeChanged);
  t.Field("secondsBetweenFreeSpins", &SpinTheWheelController::secondsBetweenFreeSpins);
  t.Field("secondsToNewSpin", &SpinTheWheelController::secondsToNewSpin);
  t.Method("MainSpinButtonClicked", &SpinTheWheelController::MainSpinButtonClicked);
  t.Method("CheckSpinState", &SpinTheWheelController::CheckSpinState);
  t.Method("FreeSpinUsed", &SpinTheWheelController::FreeSpinUsed);
  t.Method("TimerTick", &SpinTheWheelController::TimerTick);
}
