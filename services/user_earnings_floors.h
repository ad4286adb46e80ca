#pragma once

#include <string>

#include "engine/core/registry.h"

// A revenue floor in US dollars, marked once in the preferences when the player's total passes it
// (its event name is its name for an analytics service; none is part of the game).
struct UserEarningsFloors {
  ENGINE_RECORD(UserEarningsFloors)

  static constexpr const char* logFloorPrefsKeyPrefix = "logFloorPrefsKeyPrefix_";

  float user_floor_value = 0;
  std::string event_name;

  UserEarningsFloors() = default;
  UserEarningsFloors(float userFloorValue, std::string eventName)
      : user_floor_value(userFloorValue), event_name(std::move(eventName)) {}

  float UserFloorValue() const { return user_floor_value; }
  std::string LogFloorPrefsKey() const { return logFloorPrefsKeyPrefix + event_name; }
  // Marks the floor (1) unless it is marked, and saves the store.
  void LogAppropriateEventIfNeeded() const;
};
