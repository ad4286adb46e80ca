#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/platform/date_time.h"

// The spin wheel's state: one free spin every `secondsBetweenFreeSpins` of the wall clock (the
// last one kept in the preferences), a once-a-second countdown while time-locked, and the main
// menu button's click.
class SpinTheWheelController : public engine::Component {
  ENGINE_TYPE(SpinTheWheelController, engine::Component)

 public:
  enum class WheelState : int32_t {
    Disabled = 0,
    FreeSpinAvailable = 1,
    VideoAvailable = 2,
    TimeLocked = 3,
  };

  static constexpr const char* kLastFreeSpinKey = "timeOfLastFreeSpin";

  static inline engine::Ref<SpinTheWheelController> instance;

  // Disabled until the first check, 3 s after start.
  WheelState wheelState = WheelState::Disabled;
  // Raised after every state check.
  engine::EventList<> wheelStateChanged;
  // Raised at every tick of the countdown.
  engine::EventList<> wheelTimeChanged;
  engine::DateTime timeOfLastFreeSpin;
  // Set while time-locked: the last free spin + secondsBetweenFreeSpins.
  engine::DateTime timeOfNewAvailableSpin;
  int32_t secondsBetweenFreeSpins = 43200;
  // From the last tick to the next free spin (negative once passed).
  double secondsToNewSpin = 0;

  void Awake() override;
  // Reads the last free spin (missing or unreadable: 10 days ago; later than now: now), grants a
  // spin of the last run that had not come to rest, and checks the state in 3 s.
  void Start() override;
  void OnDestroy() override;

  void MainSpinButtonClicked();
  // A free spin when strictly more than secondsBetweenFreeSpins have passed since the last one;
  // else time-locked with the countdown running.
  void CheckSpinState();
  // The free spin is used now, then the state is checked.
  void FreeSpinUsed();
  void TimerTick();
  engine::DateTime GetTimeOfLastFreeSpin() const { return timeOfLastFreeSpin; }
  engine::DateTime GetTimeOfNextAvailableFreeSpin() const { return timeOfLastFreeSpin.AddSeconds(secondsBetweenFreeSpins); }
};
