/*
 * Runs the dialog that offers a banner-free time for a video: its buttons play a sound, then
 * either ask the economy for the controller's item or close the dialog. The back key is listened
 * to just while the component is enabled and shares BackButton with the cancel button.
 * LocalizedText fills the hours into the text through WithHours.
 */
#include "services/remove_banner_offer_dialog.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/platform/culture.h"
#include "services/economy_link.h"
#include "services/remove_banner_for_x_controller.h"
#include "services/shell_link.h"

void RemoveBannerOfferDialog::OnEnable() {
  backListener_ = ShellLink::Get().ListenToBackKey(this, [this] { BackButton(); });
}

void RemoveBannerOfferDialog::OnDisable() { ShellLink::Get().StopListeningToBackKey(backListener_); }

void RemoveBannerOfferDialog::WatchVideoButtonClicked() {
  engine::Debug::Log("WATCH VIDEO BUTTON CLICKED");
  ShellLink::Get().PlayButtonSound();
  const RemoveBannerForXController* controller = RemoveBannerForXController::instance.get();
  // The controller is needed just for its item. Without one the click ends here, with the sound
  // already played and the dialog still open.
  if (!controller) {
    engine::Debug::LogError("RemoveBannerOfferDialog: no remove-banner controller; nothing is bought");
    return;
  }
  EconomyLink::Get().PurchaseItem(controller->removeAdsForXItem.get());
}

void RemoveBannerOfferDialog::CancelButtonClick() {
  engine::Debug::Log("CANCEL BUTTON CLICKED");
  ShellLink::Get().PlayButtonSound();
  BackButton();
}

void RemoveBannerOfferDialog::BackButton() {
  ShellLink::Get().HideBlur();
  ShellLink::Get().CloseDialog(kDialogId);
}

std::string RemoveBannerOfferDialog::WithHours(const std::string& text) {
  const size_t y = text.find("[y]"), x = text.find("[x]");
  if (x == std::string::npos || y == std::string::npos) return text;
  // Taking the lower and the higher position lets the markers come in either order; 3 is a
  // marker's length. "[y]h[x]" gives 0 and 4 + 3 = 7.
  const size_t from = std::min(x, y), to = std::max(x, y) + 3;
  return engine::Culture::ReplaceAll(text, text.substr(from, to - from), "24");
}

void RemoveBannerOfferDialog::LocalizedText() {
  engine::RichText* text = dialog_text.get();
  if (!text) return;
  const std::optional<std::string> bound = ShellLink::Get().BoundTemplate(&text->gameObject());
  // The bound template is preferred because the displayed text loses its markers after the first
  // replacement.
  text->SetText(WithHours(bound ? *bound : text->GetText()));
}

ENGINE_REGISTER_TYPE(RemoveBannerOfferDialog) {
  t.Field("dialog_text", &RemoveBannerOfferDialog::dialog_text);
  t.Method("WatchVideoButtonClicked", &RemoveBannerOfferDialog::WatchVideoButtonClicked);
  t.Method("CancelButtonClick", &RemoveBannerOfferDialog::CancelButtonClick);
  t.Method("BackButton", &RemoveBannerOfferDialog::BackButton);
  t.Method("LocalizedText", &RemoveBannerOfferDialog::LocalizedText);
}
