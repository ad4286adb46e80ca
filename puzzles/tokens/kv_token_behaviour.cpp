/*
 * Turns a press on a ring token into a move to the gap beside it. MoveToken looks up the gap with
 * GetNeighbourSlot, MoveViaCurve updates the ring through Switch and starts MoveSegment, and the
 * glides end in CheckFinish. The statics game, curve and current are shared by all the tokens, and
 * current already shows the finished move while the token is still travelling. With game null no
 * segment is found and nothing moves.
 */
#include "puzzles/tokens/kv_token_behaviour.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/minigame/minigame_class_state.h"
#include "level/minigame/minigame_controller.h"

using Bezier::BezierAnimation::BezierCurveTransformPathPoint;

// Statics outlive the tokens that use them, so without this reset a later play could start with
// the previous ring and track.
MINIGAME_CLASS_STATE(KvTokenBehaviour, [] {
  KvTokenBehaviour::game = nullptr;
  KvTokenBehaviour::curve = nullptr;
  KvTokenBehaviour::current.clear();
});

namespace {

bool SameName(const engine::Ref<engine::SceneObject>& a, const engine::SceneObject& b) {
  return a && a->name() == b.name();
}

}  // namespace

void KvTokenBehaviour::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (hitObject.gameObject.get() != &gameObject()) return;
  // Two glides of one token would pull it against each other.
  if (gliding_) return;
  MoveToken();
}

// A skip changes nothing here.
void KvTokenBehaviour::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvTokenBehaviour::FinishMinigame(bool includeEvents) {
  MinigameController* host = MinigameController::instance.get();
  // ClaimFinish() is tested last, so it is not called at all while there is no active host.
  if (finished() || !host || !host->IsMiniGameActive() || !ClaimFinish()) return;
  if (includeEvents && game) game->FinishedGame();
  host->Finish();
}

void KvTokenBehaviour::MoveToken() {
  engine::Debug::Log("Selected " + gameObject().name());
  engine::SceneObject* target = GetNeighbourSlot();
  if (!target) {
    engine::Debug::Log("Target is null");
    return;
  }
  MoveViaCurve(GetCurrentSlot(), target);
}

// Positions 0 and n - 1 count as neighbours, which closes the ring: with n = 6, a token at 0 can
// take a gap at 1 or 5. If both are free, the lower index wins.
engine::SceneObject* KvTokenBehaviour::GetNeighbourSlot() const {
  const int n = int(current.size());
  for (int i = 0; i < n; ++i) {
    if (!SameName(current[size_t(i)].token, gameObject())) continue;
    for (int j = 0; j < n; ++j) {
      if (current[size_t(j)].token) continue;
      const bool beside = j == i - 1 || j == i + 1 || (i == 0 && j == n - 1) || (i == n - 1 && j == 0);
      if (beside) return current[size_t(j)].slot.get();
    }
  }
  return nullptr;
}

engine::SceneObject* KvTokenBehaviour::GetCurrentSlot() const {
  for (const KvTokenOrder& e : current)
    if (SameName(e.token, gameObject())) return e.slot.get();
  return nullptr;
}

int KvTokenBehaviour::SegmentCount() const { return curve ? int(curve->segments().size()) : 0; }

void KvTokenBehaviour::MoveViaCurve(engine::Ref<engine::SceneObject> startSlot,
                                    engine::Ref<engine::SceneObject> targetSlot) {
  std::optional<KvBezierSegment> segment;
  if (game) segment = game->GetSegment(startSlot, targetSlot);
  if (!segment) {
    engine::Debug::Log("Segment is null");
    return;
  }
  engine::Debug::Log("Segment " + segment->start->gameObject().name() + " to " + segment->end->gameObject().name());
  int b = 0, a = 0;
  if (curve) {
    const auto& segments = curve->segments();
    for (int k = 0; k < int(segments.size()); ++k) {
      if (segments[size_t(k)].startPoint() == segment->start.get()) b = k;
      if (segments[size_t(k)].endPoint() == segment->end.get()) a = k;
    }
  }
  if (const KvTokensOrderMinigame::Tokens* events = game->TokensOf(&gameObject()))
    for (const KvEventSystem& list : events->onPathStart) list.InvokeEvents();
  // The ring changes before the glide, so another token pressed meanwhile sees the gap in its new
  // place. The onPathStart listeners above still see the old ring.
  Switch(startSlot, targetSlot);
  StartRoutine(MoveSegment(b, a));
}

void KvTokenBehaviour::Switch(engine::Ref<engine::SceneObject> currentSlot, engine::Ref<engine::SceneObject> targetSlot) {
  KvTokenOrder* from = nullptr;
  KvTokenOrder* to = nullptr;
  for (KvTokenOrder& e : current) {
    if (!from && currentSlot && SameName(e.slot, *currentSlot)) from = &e;
    if (!to && targetSlot && SameName(e.slot, *targetSlot)) to = &e;
  }
  if (!from || !to) return;
  to->token = from->token;
  from->token = nullptr;
}

// d is the number of forward steps, wrapped by n, and forward wins ties. With n = 8, 6 to 1 gives
// d = -5 + 8 = 3, and 5 >= 3 means forward; 5 to 2 gives d = 5, and 3 >= 5 fails. Equal indices
// give d = n, hence the opposite way.
bool KvTokenBehaviour::GetDirection(int start, int end) const {
  const int n = SegmentCount();
  int d = end - start;
  if (start >= end) d += n;
  return n - d >= d;
}

engine::Routine KvTokenBehaviour::MoveSegment(int start, int end) {
  gliding_ = true;
  engine::Debug::Log("Moving from " + std::to_string(start) + " toward " + std::to_string(end));
  const int n = SegmentCount();
  auto endOf = [](int k) {
    const BezierCurveTransformPathPoint* p = curve ? curve->segments()[size_t(k)].endPoint() : nullptr;
    return p ? p->position() : engine::Vector3();
  };
  if (n > 0 && GetDirection(start, end)) {
    for (int i = start;; ++i) {
      if (i == n) i = 0;
      engine::Debug::Log("Moving " + std::to_string(i));
      engine::Routine glide = GlideTo(endOf(i));
      co_await glide;
      if (i == end) break;
    }
  } else if (n > 0) {
    // From 5 to 2 the targets are the ends of 4, 3 and 2; from 0, i becomes -1 and wraps to n - 1.
    // Equal indices make one glide.
    for (int i = std::abs(start - end) > 1 ? start - 1 : start;; --i) {
      if (i == -1) i = n - 1;
      engine::Debug::Log("Moving opposite " + std::to_string(i));
      engine::Routine glide = GlideTo(endOf(i));
      co_await glide;
      if (i == end) break;
    }
  }
  // Cleared before CheckFinish, so onPathFinish listeners find the token ready for a new press.
  gliding_ = false;
  CheckFinish();
}

engine::Routine KvTokenBehaviour::GlideTo(engine::Vector3 point) {
  engine::Transform& t = transform();
  // The distance ignores z, so a depth difference cannot keep the loop running; the final
  // SetPosition closes the remaining gap and sets z.
  while (engine::Vector2::Distance(engine::Vector2(t.position().x, t.position().y), engine::Vector2(point.x, point.y)) >
         kArrivedDistance) {
    t.SetPosition(engine::Vector3::MoveTowards(t.position(), point, kGlideSpeed * engine::Time::deltaTime()));
    co_await engine::WaitForFrame();
  }
  t.SetPosition(point);
}

void KvTokenBehaviour::CheckFinish() {
  if (!game) return;
  if (const KvTokensOrderMinigame::Tokens* events = game->TokensOf(&gameObject()))
    for (const KvEventSystem& list : events->onPathFinish) list.InvokeEvents();
  if (Finished()) game->FinishedGame();
}

// Slots and tokens are compared as objects, not by name. The last position is left out: Switch
// just moves tokens about, so if final holds the same set, the other positions settle it.
bool KvTokenBehaviour::Finished() const {
  if (!game) return false;
  const std::vector<KvTokenOrder>& final = game->final;
  for (size_t b = 0; b + 1 < current.size(); ++b) {
    const bool same = b < final.size() && current[b].slot.get() == final[b].slot.get() &&
                      current[b].token.get() == final[b].token.get();
    if (!same) {
      engine::Debug::Log("Not same on pos " + std::to_string(b));
      return false;
    }
  }
  return true;
}

ENGINE_REGISTER_TYPE(KvTokenBehaviour) {
  t.Method("MoveToken", &KvTokenBehaviour::MoveToken);
  t.Method("CheckFinish", &KvTokenBehaviour::CheckFinish);
  t.Method("Finished", &KvTokenBehaviour::Finished);
  t.Method("FinishMinigame", &KvTokenBehaviour::FinishMinigame);
}
