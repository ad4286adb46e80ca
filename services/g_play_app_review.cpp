/*
 * Opens the game's store page through the host bridge, using the address built from storeHost and
 * packageName. The component that woke last is the shared instance.
 */
#include "services/g_play_app_review.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/platform/host_bridge.h"
#include "services/store_page.h"

void GPlayAppReview::Awake() { instance = this; }

void GPlayAppReview::OnDestroy() {
  if (instance == this) instance.reset();
}

void GPlayAppReview::RateFunct() {
  try {
    // Building the address and opening it both sit inside the try, so a standard exception from
    // either ends as a log line and does not reach the caller.
    engine::Host::bridge().OpenUrl(StorePage::AppDetailsUrl(storeHost, packageName), kStoreApp);
  } catch (const std::exception& e) {
    engine::Debug::Log(std::string("EXCEPTION IN RATE: ") + e.what());
  }
}

// Logs and waits one frame; it does not open the store page, which is left to RateFunct.
engine::Routine GPlayAppReview::CallAppRateCor() {
  engine::Debug::Log("CallAppRateCor called");
  co_await engine::WaitForFrame();
}

ENGINE_REGISTER_TYPE(GPlayAppReview) {
  t.Field("storeHost", &GPlayAppReview::storeHost);
  t.Field("packageName", &GPlayAppReview::packageName);
  t.Method("RateFunct", &GPlayAppReview::RateFunct);
}
