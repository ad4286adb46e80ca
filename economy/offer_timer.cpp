/*
 * Writes the standard pack's duration text into the object's own rich text once a second, from
 * enabling until disabling. When the controller or the pack is missing, or the pack is not active,
 * a tick hides the parent object instead.
 */
#include "economy/offer_timer.h"

#include "economy/offer_controller.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rich_text.h"

void SpecialOfferTimer::OnEnable() { InvokeRepeating("TimerTick", 0, 1); }

// The name must match the one given to InvokeRepeating.
void SpecialOfferTimer::OnDisable() { CancelInvoke("TimerTick"); }

void SpecialOfferTimer::TimerTick() {
  SpecialOfferController* offers = SpecialOfferController::instance.get();
  if (!offers || !offers->standard_pack || !offers->standard_pack->active) {
    if (engine::Transform* parent = gameObject().transform().parent()) parent->gameObject().SetActive(false);
    return;
  }
  if (auto* text = gameObject().GetComponent<engine::RichText>())
    text->SetText(offers->GetDurationOfSpecialOffer(SpecialOfferController::SpecialOfferType::StandardPack));
}

ENGINE_REGISTER_TYPE(SpecialOfferTimer) { t.Method("TimerTick", &SpecialOfferTimer::TimerTick); }
