#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/platform/date_time.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "services/downloaded_picture.h"

// The main menu's banner for another app of the maker, taken in turn from an authored list: each
// entry shows for a period of hours and a budget of main-menu visits, only while its app is not
// installed (asked of the host), with a picture fetched from the web; a tap opens the app's store
// page.
class CrossPromo : public engine::Component {
  ENGINE_TYPE(CrossPromo, engine::Component)

 public:
  static constexpr const char* kCurrentIdKey = "currentCrossPromoID";
  static constexpr const char* kImpressionsKey = "crossPromoImp";
  static constexpr const char* kTimeStartKey = "crossPromoTimeStart";
  static constexpr const char* kTimeEndKey = "crossPromoTimeEnd";
  // An entry of this name ignores taps on the banner.
  static constexpr const char* kBlockedName = "block";

  struct CrossPromoSlot {
    ENGINE_RECORD(CrossPromoSlot)
    std::string crossPromoName;
    // The promoted app's package id.
    std::string bundleName;
    std::string imageUrl;
    bool preRegister = false;
    std::string crossPromoText;
    // Main-menu visits per period.
    int32_t impressions = 0;
  };
  struct CrossPromoJson {
    ENGINE_RECORD(CrossPromoJson)
    // Hours per entry.
    double timeLimit = 24;
    std::vector<CrossPromoSlot> CrossPromos;
  };

  static inline engine::Ref<CrossPromo> instance;

  engine::Ref<engine::Image> crossPromoImage;
  engine::Ref<engine::RichText> crossPromoTextObj;
  engine::Ref<engine::SceneObject> promoHolder;
  CrossPromoJson crossPromoJson;
  // Banner frames; exactly one is active.
  std::vector<engine::Ref<engine::SceneObject>> bannerType;
  // Main-menu visits left for the current entry.
  int32_t currentPromoImpressions = 0;
  // The current entry; -1 before the first rotation.
  int32_t currentCrossPromoID = -1;
  // Shown whenever the promotion is hidden.
  engine::Ref<engine::SceneObject> MoreGamesButton;
  // The store's web host (configuration).
  std::string storeHost = "https://play.google.com";
  int64_t timeStart = 0;
  engine::DateTime epochStart;
  int64_t timeEnd = 0;
  int64_t timeLeft = 0;

  void Awake() override;
  void OnDestroy() override;

  // The main menu shows: a new entry when the period is over, and the promotion hidden when every
  // promoted app is installed.
  void ActivateCrossPromo();
  // The main menu hides: one visit counted.
  void OnDisableMainMenu();
  void CrossPromoClicked();
  void XButtonClicked() { ActivatePromoHolder(false); }
  void ActivatePromoHolder(bool show);
  void SetActiveBanner(int index);
  bool isTimeLimitOver();
  int64_t GetEndTime() const;
  void NextCrossPromo();
  void StartTimeLimit();
  void SetupCrossPromo(bool resetImpressions);
  bool isSomethingNotInstalled();
  // Whether the host has the package; a failing host call counts as installed.
  bool isInstalled();
  bool isInstalled(const std::string& bundleName);

  // Fetches the picture at `url`: the error action gets the error text, the success action the
  // picture. The request is released when the routine ends or is stopped.
  void GetTexture(std::string url, std::function<void(std::string)> onError,
                  std::function<void(const DownloadedPicture&)> onSuccess);
  engine::Routine GetTextureCor(std::string url, std::function<void(std::string)> onError,
                                std::function<void(const DownloadedPicture&)> onSuccess);

  // Remote-configuration hooks.
  static std::string GetCurrentCrossPromoJson();
  static void SetCurrentCrossPromoJson(const std::string& json);

 private:
  const CrossPromoSlot* Current() const;
  void PictureArrived(const DownloadedPicture& picture, bool resetImpressions);
  // The sprite of the picture shown now.
  std::unique_ptr<engine::Sprite> picture_;
};
