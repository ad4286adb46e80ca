/*
 * Notes the time when the application pauses and, on resume, logs which of the ordered checks
 * decides the outcome.
 */
#include "services/app_open_controller.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "services/tutorial_link.h"

void AppOpenController::OnApplicationPause(bool paused) {
  if (paused) {
    timeOfLeave = engine::Time::realtimeSinceStartup();
    return;
  }
  // Tested before the skip flag, so a resume on a tutorial level leaves that flag set for the next
  // one.
  if (TutorialLink::Get().IsTutorialActiveOnLevel()) {
    engine::Debug::Log("TUTORIAL LEVEL - DO NOT SHOW AD");
    return;
  }
  if (skipNextAppOpenOnResume) {
    engine::Debug::Log("AppOpenController skipNextAppOpenOnResume");
    skipNextAppOpenOnResume = false;
    return;
  }
  // Exactly 120 s falls to the other branch.
  if (engine::Time::realtimeSinceStartupAsDouble() - double(timeOfLeave) < kSecondsAway)
    engine::Debug::Log("AppOpenController less then 120 sec out of app");
  else
    engine::Debug::Log("AppOpenController 120 sec or more out of app");
}

ENGINE_REGISTER_TYPE(AppOpenController) { t.Field("timeOfLeave", &AppOpenController::timeOfLeave); }
