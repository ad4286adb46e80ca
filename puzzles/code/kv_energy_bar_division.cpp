/*
 * Turns presses on pour buttons into transfers of whole units between bars, then redraws the two
 * bars and tests for the win. Pressed resolves the hit object to indices kept in member fields;
 * DistributeEnergy and UpdateBarGraphic read the bar indices from there, so Pressed must have
 * found both bars first. Two flags gate a press: `canPlay` for the puzzle as a whole and
 * `canClick` for the pause after a pour. Start has to run before a restart, because it records the
 * amounts that RestartGame puts back.
 */
#include "puzzles/code/kv_energy_bar_division.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/minigame/minigame_helpers.h"
#include "presentation/kv_sprite_fader.h"

// Records the authored amounts before a pour can change them. The win is not tested here, so start
// amounts that already meet the conditions finish nothing until a pour.
void KvEnergyBarDivision::Start() {
  for (int i = 0; i < int(energyBar.size()); ++i) {
    energyBar[size_t(i)].startCapacity = energyBar[size_t(i)].currentCapacity;
    DrawBar(i, true);
  }
}

// A skip changes nothing here.
void KvEnergyBarDivision::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvEnergyBarDivision::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !canClick || !hitObject) return;
  const engine::SceneObject* hit = hitObject.gameObject.get();
  if (restartButton && hit == restartButton.get()) {
    RestartGame();
    return;
  }
  arrowIndex = GetArrowIndex(hit);
  if (arrowIndex < 0) return;
  arrowKeyClick.InvokeEvents();
  const ArrowKeys& arrow = arrowKeys[size_t(arrowIndex)];
  fromBarIndex = GetBarIndex(arrow.fromBar.get());
  toBarIndex = GetBarIndex(arrow.toBar.get());
  ButtonEffect(hit);
  // The press events and the glow have already run; only the transfer is dropped. DistributeEnergy
  // uses both indices unchecked, so a -1 must not get past this point.
  if (fromBarIndex < 0 || toBarIndex < 0) {
    engine::Debug::LogError("KV: pour button " + hit->name() + " names a bar that is not one of the bars of " +
                            gameObject().name());
    return;
  }
  DistributeEnergy();
}

int KvEnergyBarDivision::GetArrowIndex(const engine::SceneObject* button) const {
  for (size_t i = 0; i < arrowKeys.size(); ++i)
    if (button && arrowKeys[i].button.get() == button) return int(i);
  return -1;
}

// A null `bar` gives -1 instead of matching an entry whose own reference is unset.
int KvEnergyBarDivision::GetBarIndex(const engine::SceneObject* bar) const {
  for (size_t i = 0; i < energyBar.size(); ++i)
    if (bar && energyBar[i].bar.get() == bar) return int(i);
  return -1;
}

void KvEnergyBarDivision::ButtonEffect(const engine::SceneObject* button) {
  engine::SceneObject* glow = MinigameHelpers::FirstChild(button);
  KvSpriteFader* fader = glow ? glow->GetComponent<KvSpriteFader>() : nullptr;
  if (!fader) return;
  fader->FadeIn(true);
  StartRoutine(ClickFadeOut(engine::Ref<KvSpriteFader>(fader)));
}

// `lit_` remembers the glow during the wait, so that ClearBusyLatches can put it out if this
// routine never resumes. The reference is tested again after the wait because the object may be
// gone by then.
engine::Routine KvEnergyBarDivision::ClickFadeOut(engine::Ref<KvSpriteFader> glow) {
  lit_ = glow;
  co_await engine::WaitForSeconds(0.1);
  if (glow) glow->FadeOut(true);
  // Another press may have stored its own glow in the meantime; that one must stay remembered.
  if (lit_.get() == glow.get()) lit_ = {};
}

void KvEnergyBarDivision::DistributeEnergy() {
  EnergyBar& from = energyBar[size_t(fromBarIndex)];
  EnergyBar& to = energyBar[size_t(toBarIndex)];
  canAcceptAmount = to.maxCapacity - to.currentCapacity;
  if (canAcceptAmount <= 0) return;  // the target is full
  StartRoutine(BlockClickFor(BlockClickDurationOnChange));
  // The smaller of supply and room keeps the source at 0 or above and the target within its
  // capacity, and the total stays the same. With 8 of 8 pouring into 0 of 5, 5 units move and
  // leave 3 and 5; pouring that 5 into an empty bar of 3 moves 3 and leaves 2.
  acceptAmount = std::min(from.currentCapacity, canAcceptAmount);
  from.currentCapacity -= acceptAmount;
  to.currentCapacity += acceptAmount;
  UpdateBarGraphic();
}

// With a `time` of 0 or less there is no wait, and both gates open again in the same run.
engine::Routine KvEnergyBarDivision::BlockClickFor(float time) {
  LockInput();
  canClick = false;
  if (time > 0) co_await engine::WaitForSeconds(time);
  canClick = true;
  UnlockInput();
}

void KvEnergyBarDivision::UpdateBarGraphic() {
  DrawBar(fromBarIndex);
  DrawBar(toBarIndex);
  CheckWin();
}

// Cells below `currentCapacity` are drawn filled, the rest up to `maxCapacity` empty: at 2 of 5,
// cells 0 and 1 are filled and 2 to 4 empty. Children beyond `maxCapacity` are left alone, and a
// bar with too few children draws only those it has.
void KvEnergyBarDivision::DrawBar(int index, bool atStart) {
  if (index < 0 || index >= int(energyBar.size())) return;
  const EnergyBar& e = energyBar[size_t(index)];
  if (!e.bar) return;
  const auto& cells = e.bar->transform().children();
  for (int k = 0; k < e.maxCapacity && k < int(cells.size()); ++k) {
    engine::SceneObject* cell = cells[size_t(k)];
    KvSpriteFader* fader = cell->GetComponent<KvSpriteFader>();
    if (k < e.currentCapacity) {
      cell->SetActive(true);
      if (fader && !atStart) fader->FadeIn(true);
    } else if (fader) {
      fader->FadeOut(true);
    } else {
      cell->SetActive(false);
    }
  }
}

// Amounts must match exactly, and a condition whose bar is not in `energyBar` can never be met.
// With no conditions at all, the first pour that reaches this test wins.
void KvEnergyBarDivision::CheckWin() {
  for (const WinConditions& c : winConditions) {
    const int bar = GetBarIndex(c.conditionBar.get());
    if (bar < 0 || energyBar[size_t(bar)].currentCapacity != c.conditionAmount) return;
  }
  // Closed before the claim, so later presses are ignored even when ClaimFinish returns false.
  canPlay = false;
  if (!ClaimFinish()) return;
  SetEndFinishOwnMarker();
  complete.InvokeEvents();
}

// Reached only through the gates in Pressed, so a solved puzzle cannot be restarted by a press. It
// neither pauses input nor tests the win.
void KvEnergyBarDivision::RestartGame() {
  restartClick.InvokeEvents();
  for (int i = 0; i < int(energyBar.size()); ++i) {
    energyBar[size_t(i)].currentCapacity = energyBar[size_t(i)].startCapacity;
    DrawBar(i);
  }
}

// Does at once what the interrupted routines would have done after their waits: without it
// `canClick` could stay false and block every later press.
void KvEnergyBarDivision::ClearBusyLatches() {
  if (lit_) lit_->FadeInstant(false);
  lit_ = {};
  canClick = true;
}

ENGINE_REGISTER_TYPE(KvEnergyBarDivision::EnergyBar) {
  using E = KvEnergyBarDivision::EnergyBar;
  t.Field("bar", &E::bar);
  t.Field("maxCapacity", &E::maxCapacity);
  t.Field("currentCapacity", &E::currentCapacity);
  t.Field("startCapacity", &E::startCapacity);
}

ENGINE_REGISTER_TYPE(KvEnergyBarDivision::ArrowKeys) {
  using A = KvEnergyBarDivision::ArrowKeys;
  t.Field("button", &A::button);
  t.Field("fromBar", &A::fromBar);
  t.Field("toBar", &A::toBar);
}

ENGINE_REGISTER_TYPE(KvEnergyBarDivision::WinConditions) {
  using W = KvEnergyBarDivision::WinConditions;
  t.Field("conditionBar", &W::conditionBar);
  t.Field("conditionAmount", &W::conditionAmount);
}

// The strings are the keys by which scene data and wiring reach the members, so renaming one
// breaks boards that use it. The field `canPlay` and the property `CanPlay` are separate names for
// the same flag.
ENGINE_REGISTER_TYPE(KvEnergyBarDivision) {
  t.Field("energyBar", &KvEnergyBarDivision::energyBar);
  t.Field("arrowKeys", &KvEnergyBarDivision::arrowKeys);
  t.Field("winConditions", &KvEnergyBarDivision::winConditions);
  t.Field("restartButton", &KvEnergyBarDivision::restartButton);
  t.Field("arrowKeyClick", &KvEnergyBarDivision::arrowKeyClick);
  t.Field("complete", &KvEnergyBarDivision::complete);
  t.Field("restartClick", &KvEnergyBarDivision::restartClick);
  t.Field("BlockClickDurationOnChange", &KvEnergyBarDivision::BlockClickDurationOnChange);
  t.Field("canPlay", &KvEnergyBarDivision::canPlay);
  t.Field("canClick", &KvEnergyBarDivision::canClick);
  t.Field("arrowIndex", &KvEnergyBarDivision::arrowIndex);
  t.Field("fromBarIndex", &KvEnergyBarDivision::fromBarIndex);
  t.Field("toBarIndex", &KvEnergyBarDivision::toBarIndex);
  t.Field("canAcceptAmount", &KvEnergyBarDivision::canAcceptAmount);
  t.Field("acceptAmount", &KvEnergyBarDivision::acceptAmount);
  t.Property("CanPlay", &KvEnergyBarDivision::CanPlay, &KvEnergyBarDivision::SetCanPlay);
}
