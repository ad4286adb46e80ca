/*
 * Turns rings of six gems around a chosen slot, first to scramble the board on waking and then
 * once for each accepted press. A turn runs in two stages: TakeRing collects the ring and detaches
 * its gems, then SendToNextSlot gives each gem its new parent, so TakeRing must succeed first. The
 * scramble places gems instantly, while a press goes through Swap to SLerpSwap, which animates the
 * move and then checks for a win. Both paths share pairsToRotate and objectsToRotate, and canSwap
 * keeps a second press from refilling them during a turn.
 */
#include "puzzles/boards/kv_gem_swap.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/minigame/minigame_helpers.h"

void KvGemSwap::Awake() { InitializeGame(); }

// The scramble comes first, so the gems and offsets recorded here are the scrambled start that
// ResetGems restores. An empty slot records a null gem.
void KvGemSwap::InitializeGame() {
  Randomize();
  for (GemOrder& p : pairs) {
    engine::SceneObject* gem = MinigameHelpers::FirstChild(p.slot.get());
    p.originalGem = gem;
    p.originalGemLocPos = gem ? gem->transform().localPosition() : engine::Vector3();
  }
}

// A draw that hits a null centre or too small a ring still uses up one of the turns. The same
// centre can be drawn repeatedly, and six turns of one centre cancel out.
void KvGemSwap::Randomize() {
  for (int k = 0; k < randomRotateTimes; ++k) {
    if (allowedToRotate.empty()) {
      engine::Debug::LogError("KvGemSwap " + gameObject().name() + ": no centre to scramble with");
      return;
    }
    const engine::Collider2D* centre = allowedToRotate[size_t(engine::Random::Range(0, int(allowedToRotate.size())))].get();
    if (!centre) continue;
    const engine::Vector3 c = centre->transform().position();
    if (!TakeRing(&centre->gameObject(), c)) continue;
    for (auto& gem : objectsToRotate) {
      if (!gem) continue;
      SendToNextSlot(*gem, c);
      gem->transform().SetLocalPosition({0, 0, -0.1f});
    }
  }
}

// The ring is gathered in a local list, so a failed attempt leaves the members from the previous
// turn as they were.
bool KvGemSwap::TakeRing(const engine::SceneObject* centreSlot, engine::Vector3 centre) {
  std::vector<GemOrder> ring;
  for (const GemOrder& p : pairs) {
    if (ring.size() == size_t(kRingSize)) break;
    if (!p.slot || p.slot.get() == centreSlot) continue;
    if (engine::Vector3::Distance(p.slot->transform().position(), centre) <= neighborDistance) ring.push_back(p);
  }
  if (ring.size() < size_t(kRingSize)) {
    engine::Debug::LogError("KvGemSwap " + gameObject().name() + ": only " + std::to_string(ring.size()) +
                            " slots around " + (centreSlot ? centreSlot->name() : std::string("?")) +
                            "; nothing turns");
    return false;
  }
  pairsToRotate = std::move(ring);
  objectsToRotate.clear();
  for (const GemOrder& p : pairsToRotate) {
    engine::SceneObject* gem = MinigameHelpers::FirstChild(p.slot.get());
    // Empty slots add a null entry, which keeps this list index for index with pairsToRotate.
    // Detaching before any gem is sent on keeps an arriving gem from queueing behind the one it
    // replaces, where FirstChild would miss it.
    objectsToRotate.emplace_back(gem);
    if (gem) MinigameHelpers::Reparent(*gem, nullptr);
  }
  return true;
}

void KvGemSwap::SendToNextSlot(engine::SceneObject& gem, engine::Vector3 centre) {
  const engine::Vector3 p = gem.transform().position();
  const engine::Vector3 d = p - centre;
  const float c = std::cos(engine::kDeg2Rad * 60.0f), s = std::sin(engine::kDeg2Rad * 60.0f);
  // A plain 2D rotation: around (0, 0), a gem at (1.5, 0) gets the target (0.75, 1.3). The nearest
  // ring slot wins, and the earlier one on a tie, so the slots should stand about 60 degrees apart
  // for each gem to get its own.
  const engine::Vector3 target = centre + engine::Vector3(d.x * c - d.y * s, d.x * s + d.y * c, d.z);
  engine::SceneObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const GemOrder& slot : pairsToRotate) {
    if (!slot.slot) continue;
    const float distance = engine::Vector3::Distance(slot.slot->transform().position(), target);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = slot.slot.get();
    }
  }
  if (best) MinigameHelpers::Reparent(gem, best);
}

// ---- play ----

void KvGemSwap::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  const engine::SceneObject* hit = hitObject.gameObject.get();
  if (!hit) return;
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].slot.get() != hit) continue;
    // Both lists fire before Swap decides, so a press that turns nothing still invokes them.
    onClick.InvokeEvents();
    onSwap.InvokeEvents();
    Swap(int(i));
  }
}

void KvGemSwap::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvGemSwap::Swap(int index) {
  if (!canSwap || index < 0 || index >= int(pairs.size())) return;
  // Closed before the ring is taken; a failed ring reopens it at once, a started turn only when
  // SLerpSwap ends.
  canSwap = false;
  engine::SceneObject* slot = pairs[size_t(index)].slot.get();
  const engine::Vector3 centre = slot->transform().position();
  if (!TakeRing(slot, centre)) {
    canSwap = true;
    return;
  }
  StartRoutine(SLerpSwap(centre));
}

engine::Routine KvGemSwap::SLerpSwap(engine::Vector3 centre) {
  // The routine lives across frames, so it works on its own copy of the gem list.
  std::vector<engine::Ref<engine::SceneObject>> gems = objectsToRotate;
  std::vector<engine::Vector3> from;
  for (auto& gem : gems) {
    if (gem) SendToNextSlot(*gem, centre);
    // Read after the change of parent, so the offset is relative to the new slot and gliding it to
    // zero brings the gem home.
    from.push_back(gem ? gem->transform().localPosition() : engine::Vector3());
  }
  float elapsed = 0;
  while (elapsed < kTurnTime) {
    // Time advances before the gems are posed, so the last pass has reached or passed the full
    // turn time: frames of 0.2 seconds give 0.2, 0.4 and 0.6.
    elapsed += engine::Time::deltaTime();
    const float t = MinigameHelpers::Fraction(elapsed, kTurnTime);
    for (size_t i = 0; i < gems.size(); ++i)
      if (gems[i]) gems[i]->transform().SetLocalPosition(engine::Vector3::Slerp(from[i], {}, t));
    co_await engine::WaitForEndOfFrame();
  }
  WinCheck();
  canSwap = true;
}

// Gems are compared by name, so two with the same name are interchangeable. An empty slot or an
// unset expected gem prevents the solve.
void KvGemSwap::WinCheck() {
  for (const GemOrder& p : pairs) {
    const engine::SceneObject* held = MinigameHelpers::FirstChild(p.slot.get());
    if (!held || !p.gem || held->name() != p.gem->name()) return;
  }
  FinishSolved(&completedEvents);
}

void KvGemSwap::ResetGems() {
  if (!canReset) return;
  // Stops a listener of onResetEvents that calls ResetGems from starting a nested reset.
  canReset = false;
  onResetEvents.InvokeEvents();
  for (const GemOrder& p : pairs) {
    engine::SceneObject* gem = p.originalGem.get();
    if (!gem || !p.slot) continue;
    gem->transform().SetParent(&p.slot->transform(), true);
    // Set after the parent, because the recorded offset is relative to that slot.
    gem->transform().SetLocalPosition(p.originalGemLocPos);
  }
  canReset = true;
}

ENGINE_REGISTER_TYPE(KvGemSwap::GemOrder) {
  t.Field("slot", &KvGemSwap::GemOrder::slot);
  t.Field("gem", &KvGemSwap::GemOrder::gem);
  t.Field("originalGem", &KvGemSwap::GemOrder::originalGem);
  t.Field("originalGemLocPos", &KvGemSwap::GemOrder::originalGemLocPos);
}

// Board data refers to these members by the quoted names, so renaming one means changing the data
// as well.
ENGINE_REGISTER_TYPE(KvGemSwap) {
  t.Field("neighborDistance", &KvGemSwap::neighborDistance);
  t.Field("randomRotateTimes", &KvGemSwap::randomRotateTimes);
  t.Field("pairs", &KvGemSwap::pairs);
  t.Field("allowedToRotate", &KvGemSwap::allowedToRotate);
  t.Field("onClick", &KvGemSwap::onClick);
  t.Field("onSwap", &KvGemSwap::onSwap);
  t.Field("completedEvents", &KvGemSwap::completedEvents);
  t.Field("onResetEvents", &KvGemSwap::onResetEvents);
  t.Method("ResetGems", &KvGemSwap::ResetGems);
}
