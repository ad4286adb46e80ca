/*
 * Takes over the back key, holds the hint back and sets the spin wheel preference to 0 while a
 * shop is enabled, and undoes this when it is disabled.
 */
#include "economy/shop_dialog.h"

#include "economy/economy_ui.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "guidance/hint_manager.h"
#include "services/ads_manager.h"
#include "shell/ui_manager.h"

void ShopDialog::OnEnable() {
  backListener_ = economy_ui::ListenToBackKey(this, [this] { CloseShop(); });
  engine::Preferences::SetInt(kSpinWheelKey, 0);
  if (HintManager* hints = HintManager::instance.get())
    hints->StopAndHoldHint(HintManager::HintBlockReason::DialogOpen);
  if (AdsManager* ads = AdsManager::instance.get()) ads->InitializeAll();
}

void ShopDialog::OnDisable() {
  economy_ui::StopListeningToBackKey(backListener_);
  engine::Preferences::SetInt(kSpinWheelKey, 1);
  // Takes back one reason only, so another open shop still holds the hint.
  if (HintManager* hints = HintManager::instance.get())
    hints->RemoveBlockReason(HintManager::HintBlockReason::DialogOpen);
}

void ShopDialog::CloseShop() {
  // Only asks for the close; the listener and the hint block are released in OnDisable.
  if (UIManager* ui = UIManager::instance.get()) ui->CloseShop();
}

ENGINE_REGISTER_TYPE(ShopDialog) { t.Method("CloseShop", &ShopDialog::CloseShop); }
