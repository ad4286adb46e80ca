#pragma once

#include "economy/offer_controller.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rich_text.h"

// The standard pack's dialog: its amounts, price and a live countdown, with a buy button and
// three ways to turn it down; turning it down leads on by where the dialog was opened from and
// may offer the backup video offer.
class SpecialOfferDialog : public engine::Component {
  ENGINE_TYPE(SpecialOfferDialog, engine::Component)

 public:
  engine::Ref<engine::RichText> rewardAmountSpecialCoinsText;
  engine::Ref<engine::RichText> rewardAmountSpecialHintsText;
  engine::Ref<engine::RichText> rewardAmountSpecialSkipsText;
  // Localized; its template holds one "#" where the countdown goes.
  engine::Ref<engine::RichText> endsInText;
  engine::Ref<engine::RichText> priceText;
  // The first opening of an install shows the starter-pack title, every later one the other.
  engine::Ref<engine::SceneObject> starterPackTitle;
  engine::Ref<engine::SceneObject> specialOfferTitle;
  SpecialOfferController::SpecialOfferType currentType = SpecialOfferController::SpecialOfferType::StandardPack;

  static constexpr const char* kShownStarterPackKey = "shown_starter_pack";

  void OnEnable() override;
  void OnDisable() override;

  // Amounts, price and the countdown of an active pack; nothing for an inactive or missing one.
  void SetupSpecialOfferDialog();
  // Once a second: closes the dialog when the pack is over, else refreshes the countdown.
  void TimerTick();
  // Leads on by the origin (and resets it).
  void CloseSpecialOfferDialog();
  void BuyBtnClicked();
  void MissOutBtnClicked();
  void ExitBtnClicked();
  // The back key.
  void EscapeButton();

 private:
  engine::ListenerId backListener_ = 0;
};
