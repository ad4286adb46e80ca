/*
 * Lets the player exchange two figures between numbered positions, with two taps or by dropping
 * one on the other. Taps go from Pressed through Pick to Exchange; a drag goes from Pressed
 * through Holding to Released, which calls Exchange on a hit. Exchange starts the movement and a
 * separate timer, WaitExchange, which swaps the currentPosition numbers and ends in CheckWin.
 * Those numbers, not the transforms, decide the win. canSwitch stays false while a press, drag or
 * exchange is being resolved.
 */
#include "puzzles/swap/kv_swap_figures.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/placement/placement_helpers.h"

void KvSwapFigures::Start() { cam = engine::Camera::main(); }

int KvSwapFigures::FigureIndex(const engine::SceneObject* o) const {
  // Without this check a press that hit nothing would match a figure whose own reference is empty.
  if (!o) return -1;
  for (size_t i = 0; i < figure.size(); ++i)
    if (figure[i].figure.get() == o) return int(i);
  return -1;
}

void KvSwapFigures::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !canSwitch) return;
  // Closed before the hit is examined, so a press arriving during a drag or an exchange stops at
  // the check above. A miss, a first pick and an unpick open it again at once.
  canSwitch = false;
  const int k = FigureIndex(hitObject.gameObject.get());
  if (k < 0) {
    canSwitch = true;
    return;
  }
  // A drag fires neither onClick nor onSelect. It leaves canSwitch false until Released finds no
  // target or CheckWin finds the board unsolved.
  if (swap == SwapType::Drag) {
    selectedFigureId = k;
    engine::SceneObject* o = figure[size_t(k)].figure.get();
    PlacementHelpers::AddSortingOrderInTree(o, addFigureLayerOnDrag);
    // Needed twice: a failed drop returns the figure here, and a successful one sends the other
    // figure here.
    selectedFigurePos = o->transform().position();
    return;
  }
  onClick.InvokeEvents();
  Pick(k);
}

void KvSwapFigures::Pick(int k) {
  if (selectedFigureId < 0) {
    selectedFigureId = k;
    engine::SceneObject* o = figure[size_t(k)].figure.get();
    if (scaleOnSelect && o) {
      selectedObjScale = o->transform().localScale();
      StartRoutine(ScaleFigure(o, selectedObjScale, scaleTo));
    }
    KvEvent::InvokeAll(*this, figure[size_t(k)].onSelect);
    canSwitch = true;
    return;
  }
  const int picked = selectedFigureId;
  if (scaleOnSelect) StartRoutine(ScaleFigure(figure[size_t(picked)].figure, scaleTo, selectedObjScale));
  KvEvent::InvokeAll(*this, figure[size_t(picked)].onDeselect);
  if (k == picked) {
    selectedFigureId = -1;
    canSwitch = true;
    return;
  }
  // From here canSwitch stays false and selectedFigureId stays on the picked figure; WaitExchange
  // clears the pick and CheckWin releases the lock.
  LockInput();
  KvEvent::InvokeAll(*this, onPathStart);
  Exchange(picked, k);
}

void KvSwapFigures::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (swap != SwapType::Drag || selectedFigureId < 0 || releasing_) return;
  engine::SceneObject* o = figure[size_t(selectedFigureId)].figure.get();
  const engine::Camera* camera = cam ? cam.get() : engine::Camera::main();
  if (!o || !camera) return;
  engine::Vector3 p = camera->ScreenToWorldPoint(position);
  if (const engine::BoxCollider2D* area = bounds.get()) {
    const engine::Bounds b = area->bounds();
    // The probes take the box's own depth, so Contains judges x and y alone, whatever depth the
    // pointer was projected to.
    const float z = b.center.z, r = ballRadius;
    const engine::Vector3 probes[] = {{p.x - r, p.y, z}, {p.x + r, p.y, z}, {p.x, p.y + r, z}, {p.x, p.y - r, z}};
    const bool outside = std::any_of(std::begin(probes), std::end(probes), [&](engine::Vector3 q) { return !b.Contains(q); });
    if (outside) {
      // The inner max stops the upper limit falling below the lower one, which std::clamp does not
      // allow: for a box from -0.4 to 0.4 and a radius of 0.5 the limits would be 0.1 and -0.1, so
      // both become 0.1.
      p.x = std::clamp(p.x, b.min().x + r, std::max(b.min().x + r, b.max().x - r));
      p.y = std::clamp(p.y, b.min().y + r, std::max(b.min().y + r, b.max().y - r));
    }
  }
  const engine::Vector3 at = o->transform().position();
  o->transform().SetPosition({p.x, p.y, at.z});
}

void KvSwapFigures::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  // Only a drag that picked a figure up has something to resolve.
  if (swap != SwapType::Drag || selectedFigureId < 0 || releasing_) return;
  // While this is set, Holding and Released return early, so a nested call cannot move the figure
  // or resolve the same drag twice.
  releasing_ = true;
  const int a = selectedFigureId;
  engine::SceneObject* o = figure[size_t(a)].figure.get();
  LockInput();
  engine::Collider2D* collider = o ? o->GetComponent<engine::Collider2D>() : nullptr;
  const bool wasOn = collider && collider->enabled();
  // The dragged figure lies under the pointer and could be hit instead of its target, so its
  // collider is off for the cast. Its earlier state is put back, not simply switched on.
  if (collider) collider->SetEnabled(false);
  const engine::RaycastHit2D hit = MinigameHelpers::HitAtScreen(cam.get(), position);
  if (collider) collider->SetEnabled(wasOn);
  PlacementHelpers::AddSortingOrderInTree(o, -addFigureLayerOnDrag);
  const int b = FigureIndex(hit.gameObject.get());
  releasing_ = false;
  if (b >= 0 && b != a) {
    Exchange(a, b);
    return;
  }
  // Without another figure as target the drag is undone, and no win check is needed as no position
  // number changed.
  if (o) o->transform().SetPosition(selectedFigurePos);
  selectedFigureId = -1;
  canSwitch = true;
  UnlockInput();
}

// A skip changes nothing here.
void KvSwapFigures::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// Paths have a direction: an entry from 0 to 1 does not serve 1 to 0. If two entries share both
// ends, the first is used.
const KvSwapFigures::Bezier* KvSwapFigures::PathFrom(int from, int to) const {
  for (const Bezier& b : bezier)
    if (b.bezierStartPos == from && b.bezierEndPos == to) return &b;
  return nullptr;
}

void KvSwapFigures::Exchange(int a, int b) {
  engine::SceneObject* figA = figure[size_t(a)].figure.get();
  engine::SceneObject* figB = figure[size_t(b)].figure.get();
  PlacementHelpers::AddSortingOrderInTree(figA, addFirstFigureLayer);
  PlacementHelpers::AddSortingOrderInTree(figB, addSecondFigureLayer);
  // Paths are keyed by the positions the figures stand on now, which can differ from their indices
  // after earlier exchanges.
  const int posA = figure[size_t(a)].currentPosition, posB = figure[size_t(b)].currentPosition;

  float time = 0;
  bool straight = swap != SwapType::Bezier;
  if (swap == SwapType::Bezier) {
    const Bezier* ab = PathFrom(posA, posB);
    const Bezier* ba = PathFrom(posB, posA);
    auto* pathAB = ab ? ab->bezier.get() : nullptr;
    auto* pathBA = ba ? ba->bezier.get() : nullptr;
    if (pathAB && pathBA) {
      pathAB->SetTarget(figA);
      pathBA->SetTarget(figB);
      pathAB->Play();
      pathBA->Play();
      const auto* segAB = pathAB->activeSegment();
      const auto* segBA = pathBA->activeSegment();
      // The timer must cover the slower figure: paths of 0.5 and 0.75 seconds give 0.75. A path
      // with no active segment counts as 0.
      time = std::max(segAB ? segAB->duration() : 0.0f, segBA ? segBA->duration() : 0.0f);
    } else {
      engine::Debug::LogError("KvSwapFigures " + gameObject().name() + ": no path between positions " +
                              std::to_string(posA) + " and " + std::to_string(posB) +
                              " in both directions; the figures move in a straight line");
      straight = true;
    }
  }
  if (straight) {
    const engine::Vector3 at = figA ? figA->transform().position() : engine::Vector3();
    const engine::Vector3 bt = figB ? figB->transform().position() : engine::Vector3();
    // A larger swapSpeed is slower: a distance of 2 at 0.25 takes 0.5 seconds.
    time = engine::Vector3::Distance(at, bt) * swapSpeed;
    // In a drag, figA already lies at the drop point, so the other figure must go to the pick-up
    // point instead. The time comes from figA's short remaining way, and the other figure covers
    // its longer one in that same time.
    StartRoutine(Move(figA, figB, bt, swap == SwapType::Drag ? selectedFigurePos : at, time));
  }
  StartRoutine(WaitExchange(a, b, time));
}

engine::Routine KvSwapFigures::Move(engine::Ref<engine::SceneObject> a, engine::Ref<engine::SceneObject> b,
                                    engine::Vector3 aEnd, engine::Vector3 bEnd, float time) {
  struct Mover {
    engine::Ref<engine::SceneObject> o;
    engine::Vector3 start, middle, end;
  };
  std::vector<Mover> movers;
  for (auto [o, end] : {std::pair{a, aEnd}, std::pair{b, bEnd}}) {
    if (!o) continue;
    const engine::Vector3 start = o->transform().position();
    // The middle point lies on the straight line, so it changes the pace and not the line of
    // travel. From 0 to 2 with midPointDistance 0.5 it is at 0.5, and halfway through the time the
    // figure is at 0.75 instead of 1.
    movers.push_back({o, start, start + (end - start).normalized() * midPointDistance, end});
  }
  const bool curved = swap == SwapType::BezierWithMiddlePoint;
  // movers lives in this coroutine's frame, which lasts until blend is done, so the capture by
  // reference holds.
  engine::Routine blend = MinigameHelpers::Blend(time, [&movers, curved](float t) {
    for (const Mover& m : movers) {
      if (!m.o) continue;
      engine::Vector3 p = curved ? engine::Vector3::Lerp(engine::Vector3::Lerp(m.start, m.middle, t),
                                                         engine::Vector3::Lerp(m.middle, m.end, t), t)
                                 : engine::Vector3::Lerp(m.start, m.end, t);
      if (t >= 1) p = m.end;
      m.o->transform().SetPosition(p);
    }
  });
  co_await blend;
}

engine::Routine KvSwapFigures::WaitExchange(int a, int b, float time) {
  co_await engine::WaitForSeconds(time);
  PlacementHelpers::AddSortingOrderInTree(figure[size_t(a)].figure.get(), -addFirstFigureLayer);
  PlacementHelpers::AddSortingOrderInTree(figure[size_t(b)].figure.get(), -addSecondFigureLayer);
  KvEvent::InvokeAll(*this, onPathEnd);
  // Swapped after the onPathEnd call, so a listener that runs at once still finds the old
  // positions, and before CheckWin, which reads the new ones.
  std::swap(figure[size_t(a)].currentPosition, figure[size_t(b)].currentPosition);
  selectedFigureId = -1;
  CheckWin();
}

engine::Routine KvSwapFigures::ScaleFigure(engine::Ref<engine::SceneObject> o, engine::Vector3 from, engine::Vector3 to) {
  engine::Routine blend = MinigameHelpers::Blend(timeToScale, [o, from, to](float t) {
    if (o) o->transform().SetLocalScale(t >= 1 ? to : engine::Vector3::Lerp(from, to, t));
  });
  co_await blend;
}

bool KvSwapFigures::IsCorrect(const Figure& f) const {
  if (f.currentPosition == f.correctPosition) return true;
  const auto& more = f.additionalCorrectPosition;
  return std::find(more.begin(), more.end(), f.currentPosition) != more.end();
}

void KvSwapFigures::CheckWin() {
  for (const Figure& f : figure) {
    if (!IsCorrect(f)) {
      canSwitch = true;
      UnlockInput();
      return;
    }
  }
  // On a win canSwitch is left false, so Pressed ignores later touches; only the global lock is
  // released.
  UnlockInput();
  FinishSolved();
}

void KvSwapFigures::OnDisable() {
  MiniGameInputController::OnDisable();
  // A drag never saved a scale (the drag kind does not grow its figure).
  if (scaleOnSelect && swap != SwapType::Drag && selectedFigureId >= 0 && selectedFigureId < int(figure.size()))
    if (engine::SceneObject* o = figure[size_t(selectedFigureId)].figure.get()) o->transform().SetLocalScale(selectedObjScale);
}

// The quoted names are what authored boards write, such as "Linear" for swap, so renaming one
// breaks the boards that use it.
ENGINE_REGISTER_ENUM(KvSwapFigures::SwapType, {"Bezier", KvSwapFigures::SwapType::Bezier},
                     {"Linear", KvSwapFigures::SwapType::Linear},
                     {"BezierWithMiddlePoint", KvSwapFigures::SwapType::BezierWithMiddlePoint},
                     {"Drag", KvSwapFigures::SwapType::Drag})

ENGINE_REGISTER_TYPE(KvSwapFigures::Figure) {
  t.Field("figure", &KvSwapFigures::Figure::figure);
  t.Field("correctPosition", &KvSwapFigures::Figure::correctPosition);
  t.Field("additionalCorrectPosition", &KvSwapFigures::Figure::additionalCorrectPosition);
  t.Field("currentPosition", &KvSwapFigures::Figure::currentPosition);
  t.Field("onSelect", &KvSwapFigures::Figure::onSelect);
  t.Field("onDeselect", &KvSwapFigures::Figure::onDeselect);
}

ENGINE_REGISTER_TYPE(KvSwapFigures::Bezier) {
  t.Field("name", &KvSwapFigures::Bezier::name);
  t.Field("bezierStartPos", &KvSwapFigures::Bezier::bezierStartPos);
  t.Field("bezierEndPos", &KvSwapFigures::Bezier::bezierEndPos);
  t.Field("bezier", &KvSwapFigures::Bezier::bezier);
}

ENGINE_REGISTER_TYPE(KvSwapFigures) {
  t.Field("bounds", &KvSwapFigures::bounds);
  t.Field("ballRadius", &KvSwapFigures::ballRadius);
  t.Field("canPlay", &KvSwapFigures::canPlay);
  t.Field("scaleOnSelect", &KvSwapFigures::scaleOnSelect);
  t.Field("timeToScale", &KvSwapFigures::timeToScale);
  t.Field("scaleTo", &KvSwapFigures::scaleTo);
  t.Field("swap", &KvSwapFigures::swap);
  t.Field("swapSpeed", &KvSwapFigures::swapSpeed);
  t.Field("midPointDistance", &KvSwapFigures::midPointDistance);
  t.Field("addFigureLayerOnDrag", &KvSwapFigures::addFigureLayerOnDrag);
  t.Field("addFirstFigureLayer", &KvSwapFigures::addFirstFigureLayer);
  t.Field("addSecondFigureLayer", &KvSwapFigures::addSecondFigureLayer);
  t.Field("figure", &KvSwapFigures::figure);
  t.Field("bezier", &KvSwapFigures::bezier);
  t.Field("onClick", &KvSwapFigures::onClick);
  t.Field("onSkip", &KvSwapFigures::onSkip);
  t.Field("onPathStart", &KvSwapFigures::onPathStart);
  t.Field("onPathEnd", &KvSwapFigures::onPathEnd);
  t.Field("selectedFigureId", &KvSwapFigures::selectedFigureId);
  t.Field("canSwitch", &KvSwapFigures::canSwitch);
  t.Field("selectedObjScale", &KvSwapFigures::selectedObjScale);
  t.Field("cam", &KvSwapFigures::cam);
  t.Field("selectedFigurePos", &KvSwapFigures::selectedFigurePos);
  t.Property("CanPlay", &KvSwapFigures::CanPlay, &KvSwapFigures::SetCanPlay);
}
