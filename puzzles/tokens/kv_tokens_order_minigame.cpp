/*
 * Sets up the ring puzzle's shared state and ends its play. Start publishes this board, the path
 * animation and the live ring through static members of KvTokenBehaviour, so one board is current
 * at a time. The live ring is a copy of `start`, which leaves the authored layout untouched as
 * tokens move. Track lookups turn slots into points and two points into a segment. FinishMinigame
 * is the guarded way to end the play with the host.
 */
#include "puzzles/tokens/kv_tokens_order_minigame.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/minigame/minigame_controller.h"
#include "presentation/bezier_curve_transform_animation.h"
#include "puzzles/tokens/kv_token_behaviour.h"

using Bezier::BezierAnimation::BezierCurveTransformAnimation;
using Bezier::BezierAnimation::BezierCurveTransformPathPoint;

void KvTokensOrderMinigame::Start() {
  KvTokenBehaviour::game = this;
  KvTokenBehaviour::curve = GetComponent<BezierCurveTransformAnimation>();
  // The ring is static and SetupTokens only appends, so entries left by an earlier board would
  // otherwise stand ahead of this one's.
  KvTokenBehaviour::current.clear();
  SetupTokens();
}

// A skip changes nothing here.
void KvTokensOrderMinigame::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

void KvTokensOrderMinigame::FinishMinigame(bool includeEvents) {
  MinigameController* host = MinigameController::instance.get();
  // ClaimFinish comes last, so a call refused for a missing or inactive host never reaches it.
  if (finished() || !host || !host->IsMiniGameActive() || !ClaimFinish()) return;
  if (includeEvents) FinishedGame();
  host->Finish();
}

void KvTokensOrderMinigame::SetupTokens() {
  for (const KvTokenOrder& entry : start) {
    // A token that already carries its input component (authored) keeps that one.
    if (engine::SceneObject* token = entry.token.get(); token && !token->GetComponent<KvTokenBehaviour>())
      token->AddComponent<KvTokenBehaviour>();
    // Gaps are copied too, which keeps each live index equal to its index in `start`: the layout
    // 01234- gives six entries, the last without a token.
    KvTokenBehaviour::current.push_back(KvTokenOrder(entry));
  }
}

BezierCurveTransformPathPoint* KvTokensOrderMinigame::GetPoint(engine::Ref<engine::SceneObject> slot) const {
  // Slots match by object identity, and the first match decides, even if its point is unset.
  for (const KvSlotsOrder& s : slots)
    if (s.slot.get() == slot.get()) return s.BezierPathPoint.get();
  return nullptr;
}

std::optional<KvBezierSegment> KvTokensOrderMinigame::GetSegment(engine::Ref<engine::SceneObject> from,
                                                                 engine::Ref<engine::SceneObject> to) const {
  BezierCurveTransformPathPoint* a = GetPoint(from);
  BezierCurveTransformPathPoint* b = GetPoint(to);
  if (!a || !b) return std::nullopt;
  return KvBezierSegment(a, b);
}

// Neither claims the finish nor tells the host, so each direct call fires the events again.
void KvTokensOrderMinigame::FinishedGame() {
  engine::Debug::Log(kFinishedLog);
  for (const KvEventSystem& list : onFinish) list.InvokeEvents();
}

// The result points into `tokes` and is good only until that vector changes.
const KvTokensOrderMinigame::Tokens* KvTokensOrderMinigame::TokensOf(const engine::SceneObject* token) const {
  for (const Tokens& t : tokes)
    if (t.token.get() == token) return &t;
  return nullptr;
}

ENGINE_REGISTER_TYPE(KvTokenOrder) {
  t.Field("token", &KvTokenOrder::token);
  t.Field("slot", &KvTokenOrder::slot);
}

ENGINE_REGISTER_TYPE(KvSlotsOrder) {
  t.Field("slot", &KvSlotsOrder::slot);
  t.Field("BezierPathPoint", &KvSlotsOrder::BezierPathPoint);
}

ENGINE_REGISTER_TYPE(KvTokensOrderMinigame::Tokens) {
  t.Field("token", &KvTokensOrderMinigame::Tokens::token);
  t.Field("onPathStart", &KvTokensOrderMinigame::Tokens::onPathStart);
  t.Field("onPathFinish", &KvTokensOrderMinigame::Tokens::onPathFinish);
}

// Boards are authored with these strings as keys, "tokes" included, so they must stay even if a
// member is renamed.
ENGINE_REGISTER_TYPE(KvTokensOrderMinigame) {
  t.Field("start", &KvTokensOrderMinigame::start);
  t.Field("final", &KvTokensOrderMinigame::final);
  t.Field("tokes", &KvTokensOrderMinigame::tokes);
  t.Field("slots", &KvTokensOrderMinigame::slots);
  t.Field("onFinish", &KvTokensOrderMinigame::onFinish);
  t.Method("SetupTokens", &KvTokensOrderMinigame::SetupTokens);
  t.Method("FinishedGame", &KvTokensOrderMinigame::FinishedGame);
  t.Method("FinishMinigame", &KvTokensOrderMinigame::FinishMinigame);
}
