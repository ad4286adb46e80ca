#include "economy/shop_dialog.h"

#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "guidance/hint_manager.h"
#include "level/input/input_manager.h"
#include "services/ads_manager.h"
#include "shell/ui_manager.h"

void ShopDialog::OnEnable() {
  if (InputManager* input = InputManager::instance.get())
    backListener_ = input->systemBackButton.AddListener([this] { CloseShop(); }, this);
  engine::Preferences::SetInt(kSpinWheelKey, 0);
  if (HintManager* hints = HintManager::instance.get())
    hints->StopAndHoldHint(HintManager::HintBlockReason::DialogOpen);
  if (AdsManager* ads = AdsManager::instance.get()) ads->InitializeAll();
}

void ShopDialog::OnDisable() {
  if (InputManager* input = InputManager::instance.get()) input->systemBackButton.RemoveListener(backListener_);
  backListener_ = 0;
  engine::Preferences::SetInt(kSpinWheelKey, 1);
  if (HintManager* hints = HintManager::instance.get())
    hints->RemoveBlockReason(HintManager::HintBlockReason::DialogOpen);
}

void ShopDialog::CloseShop() {
  if (UIManager* ui = UIManager::instance.get()) ui->CloseShop();
}

ENGINE_REGISTER_TYPE(ShopDialog) { t.Method("CloseShop", &ShopDialog::CloseShop); }
