#pragma once

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/platform/date_time.h"

namespace engine {

// The wall clock of the running engine: the current UTC time and the local time zone. By default
// it reads the system clock and zone; a test sets a fixed start and a fixed offset, and the clock
// then advances with the engine's real time, so stepping frames moves it.
class WallClock : public System {
 public:
  // The clock of the current engine.
  static WallClock& get();

  DateTime UtcNow() const;
  DateTime Now() const;
  // Seconds east of UTC for local time at a UTC instant.
  int64_t UtcOffsetSeconds(int64_t utcTicks) const;

  // Fixes the clock: now is `utcNow`, the zone is `offsetMinutes` east of UTC.
  void Set(DateTime utcNow, int offsetMinutes = 0);
  void SetOffsetMinutes(int offsetMinutes);
  // Back to the system clock and zone.
  void UseSystemClock();

 private:
  bool fixed_ = false;
  bool fixedOffset_ = false;
  int64_t startTicks_ = 0;
  double startRealtime_ = 0;
  int64_t offsetSeconds_ = 0;
};

}  // namespace engine
