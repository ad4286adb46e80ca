/*
 * Records once per event name that a floor was passed; the presence of the preference key, not its
 * value, is what stops a second write.
 */
#include "services/user_earnings_floors.h"

#include "engine/core/registration.h"
#include "engine/data/preferences.h"

void UserEarningsFloors::LogAppropriateEventIfNeeded() const {
  const std::string key = LogFloorPrefsKey();
  if (engine::Preferences::HasKey(key)) return;
  engine::Preferences::SetInt(key, 1);
  engine::Preferences::Save();
}

ENGINE_REGISTER_TYPE(UserEarningsFloors) {
  t.Field("user_floor_value", &UserEarningsFloors::user_floor_value);
  t.Field("event_name", &UserEarningsFloors::event_name);
}
