/*
 * Runs a board of slots joined by links, where a tapped token flies to an empty neighbour.
 * Initialise fills the slot records from the starting tokens; after that Pressed leads to
 * ClickToken, which picks the gap through CheckNeighbour and hands the move to MoveToken. The
 * lock, the flight and the record changes start there, and the end event subscribed in OnEnable
 * comes back to unlock input and run WinCheck. Taps and wins are judged from the records, not from
 * where tokens are on screen.
 */
#include "puzzles/tokens/kv_token_swap.h"

#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/physics/collider_2d.h"
#include "level/minigame/minigame_helpers.h"
#include "presentation/bezier_curve_transform_animation.h"

using Bezier::BezierAnimation::BezierCurveTransformAnimation;

namespace {

BezierCurveTransformAnimation* FlightOf(const KvTokenSwap::TokenNeighbour& link) {
  const auto* path = link.pathToNeighbour.get();
  return path ? path->gameObject().GetComponent<BezierCurveTransformAnimation>() : nullptr;
}

}  // namespace

void KvTokenSwap::OnEnable() {
  MiniGameInputController::OnEnable();
  for (const TokenSlot& s : tokens)
    for (const TokenNeighbour& link : s.neighbours)
      if (BezierCurveTransformAnimation* flight = FlightOf(link))
        subscriptions_.push_back(
            {flight, flight->onAnimationEndEvent.AddListener([this] { KvTokenSwap_onAnimationEndEvent(); }, this)});
}

void KvTokenSwap::OnDisable() {
  MiniGameInputController::OnDisable();
  for (const Subscription& s : subscriptions_)
    if (auto* flight = dynamic_cast<BezierCurveTransformAnimation*>(s.path.get()))
      flight->onAnimationEndEvent.RemoveListener(s.id);
  // OnEnable appends to this list, so entries left here would be removed again, with stale ids, at
  // the next disable.
  subscriptions_.clear();
}

void KvTokenSwap::Start() { Initialise(); }

// A skip changes nothing here.
void KvTokenSwap::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvTokenSwap::Initialise() {
  for (TokenSlot& s : tokens) {
    engine::SceneObject* token = s.startingToken.get();
    if (!token) {
      s.isEmpty = true;
      continue;
    }
    s.isEmpty = false;
    s.currentlyHolds = token;
    token->transform().SetParent(s.slot ? &s.slot->transform() : nullptr, true);
    token->transform().SetLocalPosition({});
  }
}

int KvTokenSwap::SlotOf(const engine::SceneObject* slot) const {
  // A null argument would otherwise match the first record whose slot is null.
  if (!slot) return -1;
  for (size_t i = 0; i < tokens.size(); ++i)
    if (tokens[i].slot.get() == slot) return int(i);
  return -1;
}

void KvTokenSwap::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !hitObject.gameObject) return;
  const int slot = SlotOf(hitObject.gameObject.get());
  if (slot >= 0) ClickToken(slot);
}

int KvTokenSwap::CheckNeighbour(int slot) const {
  if (slot < 0 || slot >= int(tokens.size())) return -1;
  for (const TokenNeighbour& link : tokens[size_t(slot)].neighbours) {
    const int n = SlotOf(link.neighbour.get());
    if (n >= 0 && tokens[size_t(n)].isEmpty) return n;
  }
  return -1;
}

void KvTokenSwap::ClickToken(int slot) {
  if (slot < 0 || slot >= int(tokens.size())) return;
  const TokenSlot& tapped = tokens[size_t(slot)];
  if (tapped.isEmpty || !tapped.currentlyHolds) return;
  const int free = CheckNeighbour(slot);
  if (free < 0) return;
  const engine::SceneObject* freeSlot = tokens[size_t(free)].slot.get();
  // CheckNeighbour returns a slot index, but MoveToken also needs the link that leads there. For
  // links [A, C] on slot 1 with C free, free is 2 and k is 1. Reparenting comes first because
  // MoveToken clears currentlyHolds.
  for (size_t k = 0; k < tapped.neighbours.size(); ++k)
    if (tapped.neighbours[k].neighbour.get() == freeSlot) {
      MinigameHelpers::Reparent(*tapped.currentlyHolds, tokens[size_t(free)].slot.get());
      MoveToken(slot, int(k), free);
      return;
    }
}

// The indices are not checked here: the caller must pass valid ones and an occupied slot, as
// ClickToken does.
void KvTokenSwap::MoveToken(int slot, int link, int freeSlot) {
  TokenSlot& from = tokens[size_t(slot)];
  TokenSlot& to = tokens[size_t(freeSlot)];
  engine::Ref<engine::SceneObject> token = from.currentlyHolds;
  if (inputBlockDuration == -1) {
    LockInput();
  } else {
    LockInputFor(inputBlockDuration);
  }
  if (BezierCurveTransformAnimation* flight = FlightOf(from.neighbours[size_t(link)])) {
    flight->SetTarget(token.get());
    flight->Play();
  }
  to.isEmpty = false;
  to.currentlyHolds = token;
  StartRoutine(LateColliderStateChange(to.slot, true));
  StartRoutine(LateColliderStateChange(from.slot, false));
  from.currentlyHolds = nullptr;
  from.isEmpty = true;
}

// obj is taken by value so that the coroutine holds its own reference across the wait.
engine::Routine KvTokenSwap::LateColliderStateChange(engine::Ref<engine::SceneObject> obj, bool state) {
  co_await engine::WaitForSeconds(kColliderDelay);
  if (!obj) co_return;
  if (engine::Collider2D* collider = obj->GetComponent<engine::Collider2D>()) collider->SetEnabled(state);
}

// The records change at the tap, so they already give the final state: if T2 left B for C and the
// 0.06 s wait was cut short, C is switched on and B off.
void KvTokenSwap::ClearBusyLatches() {
  for (const TokenSlot& s : tokens)
    if (engine::Collider2D* collider = s.slot ? s.slot->GetComponent<engine::Collider2D>() : nullptr)
      collider->SetEnabled(!s.isEmpty);
}

// With a short lock, flights can overlap, and the first to land may already pass WinCheck, since
// the records include the later moves too.
void KvTokenSwap::KvTokenSwap_onAnimationEndEvent() {
  UnlockInput();
  WinCheck();
}

// A slot without a finalToken has to hold nothing, since null must equal null. An empty tokens
// list passes at once.
void KvTokenSwap::WinCheck() {
  for (const TokenSlot& s : tokens)
    if (s.currentlyHolds.get() != s.finalToken.get()) return;
  FinishSolved(&finishEvent);
}

ENGINE_REGISTER_TYPE(KvTokenSwap::TokenNeighbour) {
  t.Field("neighbour", &KvTokenSwap::TokenNeighbour::neighbour);
  t.Field("pathToNeighbour", &KvTokenSwap::TokenNeighbour::pathToNeighbour);
}

// Board data refers to fields by these strings, so renaming one cuts authored boards off from that
// field.
ENGINE_REGISTER_TYPE(KvTokenSwap::TokenSlot) {
  t.Field("isEmpty", &KvTokenSwap::TokenSlot::isEmpty);
  t.Field("currentlyHolds", &KvTokenSwap::TokenSlot::currentlyHolds);
  t.Field("slot", &KvTokenSwap::TokenSlot::slot);
  t.Field("startingToken", &KvTokenSwap::TokenSlot::startingToken);
  t.Field("finalToken", &KvTokenSwap::TokenSlot::finalToken);
  t.Field("neighbours", &KvTokenSwap::TokenSlot::neighbours);
}

ENGINE_REGISTER_TYPE(KvTokenSwap) {
  t.Field("canPlay", &KvTokenSwap::canPlay);
  t.Field("inputBlockDuration", &KvTokenSwap::inputBlockDuration);
  t.Field("tokens", &KvTokenSwap::tokens);
  t.Field("finishEvent", &KvTokenSwap::finishEvent);
  t.Method("CanPlay", &KvTokenSwap::CanPlay);
  t.Method("Initialise", &KvTokenSwap::Initialise);
  t.Method("ClickToken", &KvTokenSwap::ClickToken);
  t.Method("CheckNeighbour", &KvTokenSwap::CheckNeighbour);
  t.Method("KvTokenSwap_onAnimationEndEvent", &KvTokenSwap::KvTokenSwap_onAnimationEndEvent);
  t.Method("WinCheck", &KvTokenSwap::WinCheck);
}
