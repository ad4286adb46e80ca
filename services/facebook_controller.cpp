/*
 * Keeps one FacebookController as the shared instance and stops the game's clock from a hide call
 * until the show call that follows it.
 */
#include "services/facebook_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"

void FacebookController::Awake() {
  // A second copy removes its whole object and returns before it can claim instance, so the first
  // one stays in place.
  if (instance && instance.get() != this) {
    engine::DestroyImmediate(&gameObject());
    return;
  }
  instance = this;
}

void FacebookController::OnDestroy() {
  // The comparison keeps a destroyed duplicate from clearing the first one's reference.
  if (instance == this) instance.reset();
}

void FacebookController::OnHideUnity(bool isGameShown) {
  if (isGameShown) {
    engine::Time::SetTimeScale(tempTimescale);
    return;
  }
  // Read before the scale is set to 0; in the other order 0 would be saved and later given back.
  tempTimescale = engine::Time::timeScale();
  engine::Time::SetTimeScale(0);
}

void FacebookController::InitCallback() { engine::Debug::Log("Facebook SDK INIT CALLBACK"); }

engine::Routine FacebookController::WaitThenInitFB() { co_await engine::WaitForSeconds(1); }

ENGINE_REGISTER_TYPE(FacebookController) {
  t.Method("OnHideUnity", &FacebookController::OnHideUnity);
  t.Method("InitCallback", &FacebookController::InitCallback);
}
