/*
 * Runs a walk over a graph stored as points, each with its own list of neighbour entries. Pressed
 * turns a tap into a point index, looks for an undrawn path to it from the active point and starts
 * the move routine, which marks the path, raises the counters of the triangles it borders, slides
 * the marker and then tests for the win. activePointIndex is where the walk stands, while
 * indexKeeper holds the tapped point until the move has ended. canClick and the input lock are
 * closed while the marker travels, so one move or reset runs at a time.
 */
#include "puzzles/paths/kv_visit_once_triangle_color.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/minigame/minigame_helpers.h"
#include "presentation/kv_sprite_fader.h"

namespace {

// A null object gives null, so callers need to test just the fader.
KvSpriteFader* FaderOf(const engine::SceneObject* o) { return o ? o->GetComponent<KvSpriteFader>() : nullptr; }

// The fader of a path's first child, which shows the drawn path.
KvSpriteFader* PathFader(const engine::SceneObject* path) { return FaderOf(MinigameHelpers::FirstChild(path)); }

}  // namespace

void KvVisitOnceTriangleColor::Start() { StartSetActivePointAndTriangles(); }

void KvVisitOnceTriangleColor::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

// Used at the start and again on reset. Without a match for startPoint the active index keeps the
// value it had; the counters go back to zero in either case.
void KvVisitOnceTriangleColor::StartSetActivePointAndTriangles() {
  for (size_t i = 0; i < points.size(); ++i)
    if (startPoint && points[i].pointObject.get() == startPoint.get()) activePointIndex = int(i);
  for (Triangles& t : triangles) t.colorCounter = 0;
}

// Compares by identity and gives -1 for null or for an object that is no point of the board.
int KvVisitOnceTriangleColor::GetPointIndex(const engine::SceneObject* point) const {
  if (!point) return -1;
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i].pointObject.get() == point) return int(i);
  return -1;
}

void KvVisitOnceTriangleColor::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* hit = hitObject.gameObject.get();
  if (!canPlay || !canClick || !hitObject.collider || !hit) return;
  // Stored on each accepted tap, even one that leads to no move. MovePointDrawPath reads it after
  // its wait, which works because canClick turns taps away until then.
  indexKeeper = GetPointIndex(hit);
  if (indexKeeper != -1) {
    checkIfPointIsNeighbour(hit);
    engine::Debug::Log("Clicked point with index " + std::to_string(indexKeeper));
  }
  if (hit == resetButton.get()) ResetGame();
}

// Searches the entries of the active point alone, so a point not listed there finds no match. An
// entry whose path is already drawn is passed over too, and the tap then moves nothing.
void KvVisitOnceTriangleColor::checkIfPointIsNeighbour(const engine::SceneObject* point) {
  if (activePointIndex < 0 || activePointIndex >= int(points.size())) return;
  const auto& entries = points[size_t(activePointIndex)].neightbourPoints;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].neighbourPointObject.get() == point && !entries[i].pathTaken) {
      StartRoutine(MovePointDrawPath(int(i)));
      return;
    }
}

// Needs activePointIndex and index to be in range, which checkIfPointIsNeighbour ensures. The path
// and the counters change before the marker sets off; the active point changes once it has
// arrived.
engine::Routine KvVisitOnceTriangleColor::MovePointDrawPath(int index) {
  NeighbourPoint& entry = points[size_t(activePointIndex)].neightbourPoints[size_t(index)];
  objectMoving.InvokeEvents();
  canClick = false;
  LockInput();
  const engine::Vector3 from = moveObject ? moveObject->transform().position() : engine::Vector3{};
  const engine::Vector3 to = entry.neighbourPointObject ? entry.neighbourPointObject->transform().position() : from;
  engine::Ref<engine::SceneObject> path = entry.neighbourPointPath;
  if (KvSpriteFader* fader = PathFader(path.get())) fader->FadeIn(true);
  // Set here as well as through SetPathToTaken, because that method does nothing for an entry
  // without a path object.
  entry.pathTaken = true;
  SetPathToTaken(path.get());
  CheckSurroundingTriangles(path.get());
  engine::Routine move = MoveMarker(from, to);
  co_await move;
  activePointIndex = indexKeeper;
  UnlockInput();
  canClick = true;
  // Comes after canClick is raised: a win lowers it again, and the other order would reopen the
  // solved board.
  CheckWin();
}

// Places the marker by the share of the time gone: with a duration of 0.25, 0.1 s gives 0.4 of the
// way. A duration of 0 skips the loop, so nothing is divided by zero and the marker lands on the
// target at once.
engine::Routine KvVisitOnceTriangleColor::MoveMarker(engine::Vector3 from, engine::Vector3 to) {
  engine::Ref<engine::SceneObject> marker = moveObject;
  float elapsed = 0;
  while (elapsed < objectMoveDuration) {
    elapsed += engine::Time::deltaTime();
    if (marker)
      marker->transform().SetPosition(engine::Vector3::Lerp(from, to, std::min(elapsed / objectMoveDuration, 1.0f)));
    co_await engine::WaitForFrame();
  }
  if (marker) marker->transform().SetPosition(to);
}

// A path can be listed at both of its ends. Marking each entry that shares the object keeps the
// walk from going back along it from the other end.
void KvVisitOnceTriangleColor::SetPathToTaken(const engine::SceneObject* path) {
  if (!path) return;
  for (Points& p : points)
    for (NeighbourPoint& entry : p.neightbourPoints)
      if (entry.neighbourPointPath.get() == path) entry.pathTaken = true;
}

void KvVisitOnceTriangleColor::CheckSurroundingTriangles(const engine::SceneObject* path) {
  if (!path) return;
  for (Triangles& t : triangles)
    for (const auto& edge : t.edgePaths) {
      if (edge.get() != path) continue;
      engine::SceneObject* triangle = t.triangleObject.get();
      // colorCounter doubles as the index of the next layer: at 0 the first child fades in, then
      // the counter goes to 1.
      if (triangle && t.colorCounter >= 0 && t.colorCounter < triangle->transform().childCount()) {
        if (KvSpriteFader* layer = FaderOf(&triangle->transform().GetChild(t.colorCounter)->gameObject()))
          layer->FadeIn(true);
      } else {
        // The edge still counts; there is only no layer to show it.
        engine::Debug::LogWarning("KvVisitOnceTriangleColor " + gameObject().name() + ": " +
                                  (triangle ? triangle->name() : std::string("a triangle")) + " has no colour layer " +
                                  std::to_string(t.colorCounter));
      }
      ++t.colorCounter;
    }
}

void KvVisitOnceTriangleColor::CheckWin() {
  // The count has to match exactly: with a target of 2, both 1 and 3 leave the puzzle open.
  for (const Triangles& t : triangles)
    if (t.colorCounter != t.activeEdgesAmountWin) return;
  canClick = false;
  FinishSolved(&completed);
}

void KvVisitOnceTriangleColor::ResetGame() {
  restart.InvokeEvents();
  for (Points& p : points)
    for (NeighbourPoint& entry : p.neightbourPoints) {
      entry.pathTaken = false;
      if (KvSpriteFader* fader = PathFader(entry.neighbourPointPath.get())) fader->FadeOut(true);
    }
  for (Triangles& t : triangles)
    if (engine::SceneObject* triangle = t.triangleObject.get())
      for (engine::SceneObject* layer : triangle->transform().children())
        if (KvSpriteFader* fader = FaderOf(layer)) fader->FadeOut(true);
  // The active point is set back to the start just below, while the marker may still be on its
  // way; the lock taken by this routine keeps taps out until it arrives.
  StartRoutine(MoveObjectToStart());
  StartSetActivePointAndTriangles();
}

engine::Routine KvVisitOnceTriangleColor::MoveObjectToStart() {
  canClick = false;
  LockInput();
  // With the marker already on the start there is nothing to wait for, so the lock is taken and
  // released in one go.
  if (moveObject && startPoint && moveObject->transform().position() != startPoint->transform().position()) {
    engine::Routine move = MoveMarker(moveObject->transform().position(), startPoint->transform().position());
    co_await move;
  }
  UnlockInput();
  canClick = true;
}

ENGINE_REGISTER_TYPE(KvVisitOnceTriangleColor::NeighbourPoint) {
  t.Field("neighbourPointObject", &KvVisitOnceTriangleColor::NeighbourPoint::neighbourPointObject);
  t.Field("neighbourPointPath", &KvVisitOnceTriangleColor::NeighbourPoint::neighbourPointPath);
  t.Field("pathTaken", &KvVisitOnceTriangleColor::NeighbourPoint::pathTaken);
}

ENGINE_REGISTER_TYPE(KvVisitOnceTriangleColor::Points) {
  t.Field("pointObject", &KvVisitOnceTriangleColor::Points::pointObject);
  // The string is the key under which board data supplies the list, so its spelling has to match
  // that data.
  t.Field("neightbourPoints", &KvVisitOnceTriangleColor::Points::neightbourPoints);
}

ENGINE_REGISTER_TYPE(KvVisitOnceTriangleColor::Triangles) {
  t.Field("triangleObject", &KvVisitOnceTriangleColor::Triangles::triangleObject);
  t.Field("edgePaths", &KvVisitOnceTriangleColor::Triangles::edgePaths);
  t.Field("colorCounter", &KvVisitOnceTriangleColor::Triangles::colorCounter);
  t.Field("activeEdgesAmountWin", &KvVisitOnceTriangleColor::Triangles::activeEdgesAmountWin);
}

ENGINE_REGISTER_TYPE(KvVisitOnceTriangleColor) {
  t.Field("canPlay", &KvVisitOnceTriangleColor::canPlay);
  t.Field("points", &KvVisitOnceTriangleColor::points);
  t.Field("triangles", &KvVisitOnceTriangleColor::triangles);
  t.Field("startPoint", &KvVisitOnceTriangleColor::startPoint);
  t.Field("resetButton", &KvVisitOnceTriangleColor::resetButton);
  t.Field("moveObject", &KvVisitOnceTriangleColor::moveObject);
  t.Field("objectMoveDuration", &KvVisitOnceTriangleColor::objectMoveDuration);
  t.Field("restart", &KvVisitOnceTriangleColor::restart);
  t.Field("completed", &KvVisitOnceTriangleColor::completed);
  t.Field("objectMoving", &KvVisitOnceTriangleColor::objectMoving);
  t.Field("activePointIndex", &KvVisitOnceTriangleColor::activePointIndex);
  t.Field("canClick", &KvVisitOnceTriangleColor::canClick);
  t.Field("indexKeeper", &KvVisitOnceTriangleColor::indexKeeper);
  t.Property("CanPlay", &KvVisitOnceTriangleColor::CanPlay, &KvVisitOnceTriangleColor::SetCanPlay);
  t.Method("ResetGame", &KvVisitOnceTriangleColor::ResetGame);
}
