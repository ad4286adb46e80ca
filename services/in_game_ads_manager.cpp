/*
 * Decides when the ad boards are allowed and has the registered boards refresh. Dialog events from
 * the shell drive it: a hiding dialog acts at once, while the gameplay menu and certain closings
 * start a delayed check that reads the shell's state afresh. Both paths set inGameAdsEnabled
 * before they call RefreshPlacements. Awake has to run before boards register, because they find
 * the manager through the static instance.
 */
#include "services/in_game_ads_manager.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "services/ads_manager.h"
#include "services/in_game_ads_placement.h"
#include "services/shell_link.h"

namespace {

// Dialog ids (the shell's numbers).
constexpr int32_t kGamePlayMenu = 5;
// Opening one of these stops a pending check and hides the boards at once.
constexpr std::initializer_list<int32_t> kHidingDialogs = {0, 3, 4, 7, 8, 9, 10, 12, 14, 15, 21, 24, 26, 27, 33, 36, 37};
// Closing one of these checks again a second later.
constexpr std::initializer_list<int32_t> kCheckingDialogs = {7, 8, 9, 10, 15, 26, 36, 37};

bool InDialogList(std::initializer_list<int32_t> ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

void InGameAdsManager::Awake() {
  sayoloInitialized = false;
  adInMoInitialized = false;
  // A second manager destroys its whole game object and returns without touching instance, so the
  // first one stays in charge with the boards it has collected.
  if (instance && instance.get() != this) {
    engine::DestroyImmediate(&gameObject());
    return;
  }
  instance = this;
}

void InGameAdsManager::Start() {
  // The callback captures this, so OnDisable takes it off again under the same key.
  ShellLink::Get().ListenToDialogs(this, [this](int32_t id, bool shown) {
    if (shown)
      ShowDialog(id);
    else
      CloseDialog(id);
  });
}

void InGameAdsManager::OnDisable() { ShellLink::Get().StopListeningToDialogs(this); }

void InGameAdsManager::OnDestroy() {
  // Only the manager that holds instance clears it, so the end of a duplicate leaves the first one
  // reachable.
  if (instance == this) instance.reset();
}

void InGameAdsManager::EnableInGameAds(bool enable) {
  inGameAdsEnabled = enable;
  RefreshPlacements();
}

void InGameAdsManager::InGameAdsCheckMethod() {
  const ShellLink& shell = ShellLink::Get();
  // The order matters: IsInGamePlay is asked only once a dialog hub is known to exist. The result
  // replaces whatever EnableInGameAds or a dialog set before.
  inGameAdsEnabled = shell.HasDialogHub() && shell.IsInGamePlay() && bool(AdsManager::instance) && !shell.loadingActive();
  RefreshPlacements();
}

engine::Routine InGameAdsManager::CheckInGameAdsCor(float delay) {
  co_await engine::WaitForSecondsRealtime(delay);
  InGameAdsCheckMethod();
}

void InGameAdsManager::StopCheck() {
  StopRoutine(pendingCheck);
  pendingCheck = {};
}

// Keeps at most one check pending, and the latest request sets the time. Two closings 0.4 s apart
// with a delay of 1 give a single check, 1.4 s after the first closing.
void InGameAdsManager::RestartCheck(float delay) {
  StopCheck();
  pendingCheck = StartRoutine(CheckInGameAdsCor(delay));
}

// A board registers each time it is enabled, so one already in the list is skipped, as is null.
void InGameAdsManager::RegisterPlacement(engine::SceneObject* placement) {
  if (!placement) return;
  if (std::none_of(placements.begin(), placements.end(), [placement](const auto& p) { return p.get() == placement; }))
    placements.emplace_back(placement);
}

void InGameAdsManager::RefreshPlacements() {
  // The loop walks a copy, so a change to placements during a GetConfig call cannot invalidate its
  // iterators. References whose object is gone stay in the list until ResetPlacements and are
  // skipped here.
  const std::vector<engine::Ref<engine::SceneObject>> now = placements;
  for (const auto& p : now)
    if (p)
      if (InGameAdsPlacement* board = p->GetComponent<InGameAdsPlacement>()) board->GetConfig();
}

void InGameAdsManager::ShowDialog(int32_t dialogId) {
  // Dialog 7 hides the boards now, and its closing checks again after 1 s. Dialog 0 hides them
  // too, but its closing starts no check, so the boards wait for another trigger such as dialog 5
  // opening. Ids in neither branch change nothing.
  if (InDialogList(kHidingDialogs, dialogId)) {
    StopCheck();
    inGameAdsEnabled = false;
    RefreshPlacements();
  } else if (dialogId == kGamePlayMenu) {
    RestartCheck(1);
  }
}

void InGameAdsManager::CloseDialog(int32_t dialogId) {
  if (InDialogList(kCheckingDialogs, dialogId)) RestartCheck(1);
}

// Only the configuration is registered as fields; inGameAdsEnabled, placements and pendingCheck
// are runtime state and are left out.
ENGINE_REGISTER_TYPE(InGameAdsManager) {
  t.Field("inGameAdsSettings", &InGameAdsManager::inGameAdsSettings);
  t.Field("AppID", &InGameAdsManager::AppID);
  t.Field("networkManagerObject", &InGameAdsManager::networkManagerObject);
  t.Method("InitAll", &InGameAdsManager::InitAll);
  t.Method("AdInMoDelegate", &InGameAdsManager::AdInMoDelegate);
  t.Method("EnableInGameAds", &InGameAdsManager::EnableInGameAds);
  t.Method("InGameAdsCheckMethod", &InGameAdsManager::InGameAdsCheckMethod);
  t.Method("CheckInGameAdsFromLoading", &InGameAdsManager::CheckInGameAdsFromLoading);
  t.Method("ResetPlacements", &InGameAdsManager::ResetPlacements);
  t.Method("RefreshPlacements", &InGameAdsManager::RefreshPlacements);
}
