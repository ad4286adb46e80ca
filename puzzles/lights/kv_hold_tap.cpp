/*
 * Counts the taps on each object and compares the counts with authored amounts. Pressed finds the
 * entry that was hit, changes one lamp or resets the row, moves the count on and calls
 * FinishCheck. canClick links the two: Pressed clears it, and a miss or an unsolved check sets it
 * again, so a solved board ignores later taps.
 */
#include "puzzles/lights/kv_hold_tap.h"

#include "engine/core/registration.h"
#include "puzzles/lights/light_helpers.h"

void KvHoldTap::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canClick) return;
  canClick = false;
  Hold* hold = nullptr;
  if (hitObject)
    for (Hold& h : objToHold)
      if (h.obj.get() == hitObject.gameObject.get()) {
        hold = &h;
        break;
      }
  if (!hold) {
    canClick = true;
    return;
  }
  // Listeners run before the lamp and the count change, so they still see the old count.
  onClick.InvokeEvents();
  const int n = int(hold->lampToFade.size());
  const int c = hold->pressedNum;
  if (c >= n) {
    // The row was full (or the count authored past it): every lamp back, counting from 0.
    for (int k = n - 1; k >= 0; --k) Fade(hold->lampToFade[size_t(k)].get(), false, false);
    // The increment below turns -1 into 0. An object without lamps comes through here on each tap
    // and stays at 0.
    hold->pressedNum = -1;
  } else if (c >= 0) {
    Fade(hold->lampToFade[size_t(c)].get(), true, true);
  }
  ++hold->pressedNum;
  FinishCheck();
}

// A skip changes nothing here.
void KvHoldTap::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvHoldTap::Fade(KvSpriteFader* lamp, bool tapped, bool startFromCurrentAlpha) const {
  // A FadeOut board reaches the tapped look by fading out.
  const bool in = tapped != (onTap == OnTapType::FadeOut);
  LightHelpers::Fade(lamp, in, startFromCurrentAlpha);
}

void KvHoldTap::FinishCheck() {
  // The match is exact, so overshooting means going round: with 3 lamps and a correct amount of 2,
  // a count of 3 needs three more taps (0, 1, 2).
  for (const Hold& h : objToHold)
    if (h.pressedNum != h.correctTapAmount) {
      canClick = true;
      return;
    }
  if (fadeAllOnFinish)
    for (const Hold& h : objToHold)
      for (const auto& lamp : h.lampToFade) Fade(lamp.get(), false, true);
  // A refused claim leaves canClick false and fires no events, though the lamps have already
  // faded.
  if (!ClaimFinish()) return;
  for (const Hold& h : objToHold) h.onCorrect.InvokeEvents();
  onFinish.InvokeEvents();
  SetEndFinishOwnMarker();
}

ENGINE_REGISTER_ENUM(KvHoldTap::OnTapType, {"FadeIn", KvHoldTap::OnTapType::FadeIn},
                     {"FadeOut", KvHoldTap::OnTapType::FadeOut})

ENGINE_REGISTER_TYPE(KvHoldTap::Hold) {
  t.Field("obj", &KvHoldTap::Hold::obj);
  t.Field("correctTapAmount", &KvHoldTap::Hold::correctTapAmount);
  t.Field("lampToFade", &KvHoldTap::Hold::lampToFade);
  t.Field("onWrong", &KvHoldTap::Hold::onWrong);
  t.Field("onCorrect", &KvHoldTap::Hold::onCorrect);
  t.Field("pressedNum", &KvHoldTap::Hold::pressedNum);
}

ENGINE_REGISTER_TYPE(KvHoldTap) {
  t.Field("onTap", &KvHoldTap::onTap);
  t.Field("fadeAllOnFinish", &KvHoldTap::fadeAllOnFinish);
  t.Field("objToHold", &KvHoldTap::objToHold);
  t.Field("onClick", &KvHoldTap::onClick);
  t.Field("onFinish", &KvHoldTap::onFinish);
  t.Field("canClick", &KvHoldTap::canClick);
}
