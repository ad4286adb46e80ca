/*
 * Sends the player back to where the special offer was opened once the failed-purchase dialog is
 * disabled, going by the origin kept in SpecialOfferController.
 */
#include "economy/purchase_failed_dialog.h"

#include "economy/economy_ui.h"
#include "economy/offer_controller.h"
#include "engine/core/registration.h"
#include "shell/level_order.h"

using Origin = SpecialOfferController::SpecialOfferOrigin;

void PurchaseFailedDialog::OnDisable() {
  SpecialOfferController* offers = SpecialOfferController::instance.get();
  if (!offers || economy_ui::Quitting()) return;
  if (offers->specialOfferOrigin == Origin::MainMenu) {
    economy_ui::RaiseClose(DialogIDs::UnsuccessfulPurchaseDialog);
    economy_ui::RaiseShow(DialogIDs::MainMenu);
  } else if (offers->specialOfferOrigin == Origin::LevelDone) {
    // Reset before the level flow goes on, and also when there is no LevelOrder, so the same
    // origin is not acted on twice.
    offers->specialOfferOrigin = Origin::Default;
    if (LevelOrder* order = LevelOrder::instance.get()) order->LevelCompletedDialogClosed();
  }
}

ENGINE_REGISTER_TYPE(PurchaseFailedDialog) {}
