#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/rich_text.h"

// The offer to switch the game-screen banner off for some hours by watching a video.
class RemoveBannerOfferDialog : public engine::Component {
  ENGINE_TYPE(RemoveBannerOfferDialog, engine::Component)

 public:
  static constexpr int32_t kDialogId = 36;

  // Bound to its localized template.
  engine::Ref<engine::RichText> dialog_text;

  void OnEnable() override;
  void OnDisable() override;

  // Buys the banner-off item: for a video, the economy asks the ads for one.
  void WatchVideoButtonClicked();
  void CancelButtonClick();
  void BackButton();
  // The template with the span from the first of "[x]" and "[y]" to the end of the other, both
  // included, replaced by "24" wherever it stands; unchanged without both markers.
  void LocalizedText();
  static std::string WithHours(const std::string& text);

 private:
  engine::ListenerId backListener_ = 0;
};
