/*
 * Keeps one entry of a list current, by index, and shows its picture in the main menu while a time
 * period and a visit budget last. The index, the budget and the period's end are kept in
 * preferences, so a restart continues where the last run stopped. A finished period moves the
 * index on, then SetupCrossPromo passes over installed apps and starts a download, and
 * PictureArrived fills the banner and shows it. Showing and hiding go through ActivatePromoHolder,
 * which switches the "more games" button the opposite way. The static hooks reach the component
 * through `instance`, which Awake sets and OnDestroy clears.
 */
#include "services/cross_promo.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/json_records.h"
#include "engine/data/preferences.h"
#include "engine/data/preferences_extension.h"
#include "engine/platform/device.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/wall_clock.h"
#include "engine/platform/web_request.h"
#include "services/app_open_controller.h"
#include "services/store_page.h"

using engine::Debug;
using engine::Preferences;

namespace {
int64_t UnixNow() { return engine::WallClock::get().UtcNow().ToUnixSeconds(); }
}  // namespace

void CrossPromo::Awake() {
  instance = this;
  currentCrossPromoID = Preferences::GetInt(kCurrentIdKey, -1);
  currentPromoImpressions = Preferences::GetInt(kImpressionsKey, 0);
}

void CrossPromo::OnDestroy() {
  if (instance == this) instance.reset();
}

// Null for the starting index -1, for an empty list, and for a saved index beyond a list that has
// become shorter, such as 2 with two entries. The pointer leads into the vector, so it must not be
// kept across a replacement of the list.
const CrossPromo::CrossPromoSlot* CrossPromo::Current() const {
  const auto& entries = crossPromoJson.CrossPromos;
  return currentCrossPromoID >= 0 && currentCrossPromoID < int(entries.size()) ? &entries[size_t(currentCrossPromoID)]
                                                                                : nullptr;
}

void CrossPromo::ActivateCrossPromo() {
  // The order matters: SetupCrossPromo reads the current index, so the rotation has to come first.
  // The new period starts even if the picture then fails to load.
  if (isTimeLimitOver()) {
    NextCrossPromo();
    StartTimeLimit();
    SetupCrossPromo(true);
  }
  // Runs within a period too, because the player may have installed the last promoted app since
  // the previous visit. It can only hide; a banner already showing is otherwise left alone.
  if (!isSomethingNotInstalled()) ActivatePromoHolder(false);
}

void CrossPromo::OnDisableMainMenu() {
  // The counter comes to rest at -1: a budget of 1 goes to 0 and hides the banner, the next hide
  // stores -1, and later ones return here without writing.
  if (currentPromoImpressions < 0) return;
  --currentPromoImpressions;
  Preferences::SetInt(kImpressionsKey, currentPromoImpressions);
  if (currentPromoImpressions <= 0) ActivatePromoHolder(false);
}

void CrossPromo::CrossPromoClicked() {
  const CrossPromoSlot* entry = Current();
  if (entry && entry->crossPromoName == kBlockedName) return;
  // Set before the store opens, so the flag is already in place when the player returns to the
  // game.
  AppOpenController::skipNextAppOpenOnResume = true;
  engine::Host::OpenUrl(StorePage::AppDetailsUrl(storeHost, entry ? entry->bundleName : ""));
  ActivatePromoHolder(false);
}

void CrossPromo::ActivatePromoHolder(bool show) {
  if (promoHolder) promoHolder->SetActive(show);
  if (MoreGamesButton) MoreGamesButton->SetActive(!show);
}

// An index without a frame, such as -1, switches all frames off.
void CrossPromo::SetActiveBanner(int index) {
  for (size_t i = 0; i < bannerType.size(); ++i)
    if (bannerType[i]) bannerType[i]->SetActive(int(i) == index);
}

bool CrossPromo::isTimeLimitOver() {
  const int64_t now = UnixNow();
  const int64_t end = GetEndTime();
  Debug::Log(std::to_string(end - now) + " seconds left!");
  // The comparison is strict, so the period still runs in its last second: an end of 1000 is over
  // at 1001, not at 1000. With nothing stored the end is 0, which makes the first call rotate.
  return end < now;
}

int64_t CrossPromo::GetEndTime() const { return engine::PreferencesExtension::GetLong(kTimeEndKey, 0); }

void CrossPromo::NextCrossPromo() {
  const int count = int(crossPromoJson.CrossPromos.size());
  if (count == 0) return;
  // Starts at 0 from -1 and wraps after the last entry: with three entries 2 becomes 0. An index
  // left beyond a shortened list also goes back to 0. An empty list leaves the index as it is.
  currentCrossPromoID = currentCrossPromoID + 1 >= count ? 0 : currentCrossPromoID + 1;
  Preferences::SetInt(kCurrentIdKey, currentCrossPromoID);
}

void CrossPromo::StartTimeLimit() {
  epochStart = engine::DateTime(1970, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc);
  timeStart = UnixNow();
  engine::PreferencesExtension::SetLong(kTimeStartKey, timeStart);
  // The limit is in hours and may be fractional: 24 adds 86400 seconds, 0.5 adds 1800. Fractions
  // of a second are cut off.
  engine::PreferencesExtension::SetLong(kTimeEndKey, timeStart + int64_t(crossPromoJson.timeLimit * 3600.0));
}

void CrossPromo::SetupCrossPromo(bool resetImpressions) {
  // Each round moves on by one entry, so every entry is looked at once at the most.
  const size_t rounds = crossPromoJson.CrossPromos.size();
  // The bound keeps the loop finite whatever the host answers: three entries allow at most four
  // passes.
  for (size_t round = 0; round <= rounds; ++round) {
    Debug::Log("SetupCrossPromo");
    const bool reachable = engine::Device::reachability() != engine::NetworkReachability::NotReachable;
    const CrossPromoSlot* entry = Current();
    // Being offline leaves index, period and budget untouched, so the same entry can be tried
    // again later.
    if (!reachable || !entry) {
      ActivatePromoHolder(false);
      return;
    }
    if (!isInstalled()) {
      const bool reset = resetImpressions;
      // The result comes in a later callback. Until then the holder keeps its present state, and
      // the method returns without showing anything.
      GetTexture(
          entry->imageUrl,
          [this](std::string error) {
            Debug::Log("Error: " + error);
            ActivatePromoHolder(false);
          },
          [this, reset](const DownloadedPicture& picture) { PictureArrived(picture, reset); });
      return;
    }
    // With all apps installed, rotating would only restart periods, so the loop ends and the
    // banner is hidden.
    if (!isSomethingNotInstalled()) break;
    NextCrossPromo();
    StartTimeLimit();
    // The entry moved on to needs its own budget, even if the caller asked to keep the old one.
    resetImpressions = true;
  }
  ActivatePromoHolder(false);
}

void CrossPromo::PictureArrived(const DownloadedPicture& picture, bool resetImpressions) {
  Debug::Log("onSuccess | Width = " + std::to_string(picture.width) + " Height = " + std::to_string(picture.height));
  // Looked up again instead of being captured, since the list may have been replaced during the
  // download.
  const CrossPromoSlot* entry = Current();
  if (!entry) return;
  // `picture_` owns the sprite and the image is only given its pointer, so the sprite has to stay
  // alive while it is displayed.
  picture_ = std::make_unique<engine::Sprite>("Cross promotion " + entry->crossPromoName);
  picture_->size = {float(picture.width), float(picture.height)};
  picture_->pivot = {0.5f, 0.5f};
  if (engine::Image* image = crossPromoImage.get()) {
    image->sprite = picture_.get();
    image->gameObject().SetActive(true);
  }
  if (crossPromoTextObj) crossPromoTextObj->SetText(entry->crossPromoText);
  // Text wins over `preRegister`: an entry with both uses frame 4. `bannerType` therefore needs
  // five frames for entries with text.
  SetActiveBanner(!entry->crossPromoText.empty() ? 4 : entry->preRegister ? 1 : 0);
  if (resetImpressions) {
    currentPromoImpressions = entry->impressions;
    Preferences::SetInt(kImpressionsKey, currentPromoImpressions);
  }
  ActivatePromoHolder(true);
}

// False for an empty list, which callers treat like a list of installed apps. The search stops at
// the first missing app and so spares further host calls.
bool CrossPromo::isSomethingNotInstalled() {
  for (const CrossPromoSlot& entry : crossPromoJson.CrossPromos)
    if (!isInstalled(entry.bundleName)) return true;
  return false;
}

bool CrossPromo::isInstalled() {
  const CrossPromoSlot* entry = Current();
  return isInstalled(entry ? entry->bundleName : "");
}

bool CrossPromo::isInstalled(const std::string& bundleName) {
  bool installed = true;
  try {
    installed = engine::Host::bridge().CheckIsPackageInstalled(bundleName);
  } catch (const std::exception& e) {
    // Unknown counts as installed: the entry is not promoted.
    Debug::LogError("CrossPromo: the host could not tell whether " + Debug::Excerpt(bundleName) +
                    " is installed (" + e.what() + "); it counts as installed");
  }
  Debug::Log("CROSS PROMO IS INSTALLED " + bundleName + " : " + (installed ? "True" : "False"));
  return installed;
}

void CrossPromo::GetTexture(std::string url, std::function<void(std::string)> onError,
                            std::function<void(const DownloadedPicture&)> onSuccess) {
  StartRoutine(GetTextureCor(std::move(url), std::move(onError), std::move(onSuccess)));
}

// The parameters are taken by value because the coroutine outlives the GetTexture call that starts
// it; references would dangle after the first suspension. A run that reaches its end calls exactly
// one of the two actions.
engine::Routine CrossPromo::GetTextureCor(std::string url, std::function<void(std::string)> onError,
                                          std::function<void(const DownloadedPicture&)> onSuccess) {
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
  co_await request;
  if (request->isNetworkError() || request->isHttpError()) {
    onError(request->error.empty() ? "HTTP " + std::to_string(request->responseCode) : request->error);
    co_return;
  }
  std::optional<DownloadedPicture> picture = DownloadedPicture::Read(request->data);
  if (!picture) {
    onError("the answer of " + Debug::Excerpt(url) + " is no picture");
    co_return;
  }
  onSuccess(*picture);
}

// Reading also has an effect: while budget is left, the banner is set up again without resetting
// it. Without an instance the result is empty.
std::string CrossPromo::GetCurrentCrossPromoJson() {
  CrossPromo* promo = instance.get();
  const std::string json = promo ? engine::JsonRecords::ToJson(promo->crossPromoJson, true) : "";
  Debug::Log("CROSS PROMO CURRENT JSON : " + json);
  if (promo && promo->currentPromoImpressions > 0) promo->SetupCrossPromo(false);
  return json;
}

void CrossPromo::SetCurrentCrossPromoJson(const std::string& json) {
  Debug::Log("CROSS PROMO SETUP JSON FROM FIREBASE : " + json);
  CrossPromo* promo = instance.get();
  if (!promo) return;
  // Parsed into a separate object, so a document that cannot be read leaves the present list
  // intact. The index and the running period are kept; a new `timeLimit` counts from the next
  // StartTimeLimit.
  CrossPromoJson read;
  if (!engine::JsonRecords::FromJsonOverwrite(json, read)) return;
  promo->crossPromoJson = std::move(read);
  if (promo->currentPromoImpressions > 0) promo->SetupCrossPromo(false);
}

// These names are also the keys of the JSON, so renaming one breaks documents already written with
// it.
ENGINE_REGISTER_TYPE(CrossPromo::CrossPromoSlot) {
  t.Field("crossPromoName", &CrossPromo::CrossPromoSlot::crossPromoName);
  t.Field("bundleName", &CrossPromo::CrossPromoSlot::bundleName);
  t.Field("imageUrl", &CrossPromo::CrossPromoSlot::imageUrl);
  t.Field("preRegister", &CrossPromo::CrossPromoSlot::preRegister);
  t.Field("crossPromoText", &CrossPromo::CrossPromoSlot::crossPromoText);
  t.Field("impressions", &CrossPromo::CrossPromoSlot::impressions);
}

ENGINE_REGISTER_TYPE(CrossPromo::CrossPromoJson) {
  t.Field("timeLimit", &CrossPromo::CrossPromoJson::timeLimit);
  t.Field("CrossPromos", &CrossPromo::CrossPromoJson::CrossPromos);
}

// The index and the budget are not registered here; they come from preferences in Awake.
ENGINE_REGISTER_TYPE(CrossPromo) {
  t.Field("crossPromoImage", &CrossPromo::crossPromoImage);
  t.Field("crossPromoTextObj", &CrossPromo::crossPromoTextObj);
  t.Field("promoHolder", &CrossPromo::promoHolder);
  t.Field("crossPromoJson", &CrossPromo::crossPromoJson);
  t.Field("bannerType", &CrossPromo::bannerType);
  t.Field("MoreGamesButton", &CrossPromo::MoreGamesButton);
  t.Field("storeHost", &CrossPromo::storeHost);
  t.Method("ActivateCrossPromo", &CrossPromo::ActivateCrossPromo);
  t.Method("OnDisableMainMenu", &CrossPromo::OnDisableMainMenu);
  t.Method("CrossPromoClicked", &CrossPromo::CrossPromoClicked);
  t.Method("XButtonClicked", &CrossPromo::XButtonClicked);
  t.Method("ActivatePromoHolder", &CrossPromo::ActivatePromoHolder);
  t.Method("SetActiveBanner", &CrossPromo::SetActiveBanner);
  t.StaticMethod("SetCurrentCrossPromoJson", &CrossPromo::SetCurrentCrossPromoJson);
}
