/*
 * Turns taps and wired calls into moves of tiles between ring places, keeping the order lists, the
 * scene positions and the win state in step. Pressed sends a tap either to RotateCircles or to
 * TrySwap, and both refuse while clickBlocked is set. An exchange changes the lists and tests the
 * win at once while its glides still run; a turn changes the lists after a wait equal to its
 * duration. Moves under way are recorded in pending_, and a list rotation still owed in
 * listsPending_, so that ClearBusyLatches can complete them if the board is deactivated midway.
 */
#include "puzzles/tokens/kv_tiles_swap_minigame.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/minigame/minigame_helpers.h"

// clickBlocked is a registered field, so board data can set it; clearing it here lets the first
// tap through.
void KvTilesSwapMinigame::Start() { clickBlocked = false; }

void KvTilesSwapMinigame::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !hitObject) return;
  engine::SceneObject* hit = hitObject.gameObject.get();
  // The null test on hit keeps an unset centreCircle from matching a hit without an object.
  if (hit && hit == centreCircle.get()) {
    RotateCircles();
  } else {
    TrySwap(hit);
  }
}

// A skip changes nothing here.
void KvTilesSwapMinigame::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

// The result points at a place, not at a tile: after an exchange or a list rotation the same
// pointer shows the new occupant. Out-of-range indices, including the -1 of a failed lookup, give
// null.
KvTilesSwapMinigame::TileColored* KvTilesSwapMinigame::At(TileIdentifier id) {
  if (id.group < 0 || id.group >= int(group.size())) return nullptr;
  std::vector<TileColored>& ring = group[size_t(id.group)].group;
  if (id.tile < 0 || id.tile >= int(ring.size())) return nullptr;
  return &ring[size_t(id.tile)];
}

int KvTilesSwapMinigame::GetGroupIndex(engine::Ref<engine::SceneObject> tile) const {
  for (size_t g = 0; g < group.size(); ++g)
    for (const TileColored& t : group[g].group)
      if (t.tile.get() == tile.get()) return int(g);
  return -1;
}

int KvTilesSwapMinigame::GetTileIndex(engine::Ref<engine::SceneObject> tile) const {
  for (const TilesGroup& ring : group)
    for (size_t j = 0; j < ring.group.size(); ++j)
      if (ring.group[j].tile.get() == tile.get()) return int(j);
  return -1;
}

// ---- switch buttons ----

void KvTilesSwapMinigame::TrySwap(engine::Ref<engine::SceneObject> button) {
  // A null button is refused here because it would otherwise match an entry whose own button is
  // unset.
  if (clickBlocked || !button) return;
  auto it = std::find_if(buttons.begin(), buttons.end(),
                         [&](const SwitchButtons& b) { return b.button.get() == button.get(); });
  if (it == buttons.end()) return;
  const SwitchButtons pressed = *it;
  const TileColored* first = At(pressed.first);
  const TileColored* second = At(pressed.second);
  if (!first || !second) return;
  SwapTiles(first->tile, second->tile);
  // The entries have already changed places by now, but exchanging two positions is symmetric, so
  // the mirrors end up right in either order.
  SwapTilesVA(pressed.first, pressed.second);
}

void KvTilesSwapMinigame::SwapTiles(engine::Ref<engine::SceneObject> a, engine::Ref<engine::SceneObject> b) {
  if (!a || !b) return;
  // Both positions are read before a glide starts: with a swapDuration of 0 the first tile may
  // already have landed when the second starts. For tiles at x -1 and 3, the first goes to 3 and
  // the second to -1.
  const engine::Vector3 pa = a->transform().position(), pb = b->transform().position();
  StartRoutine(AnimateSwap(a, pb));
  StartRoutine(AnimateSwap(b, pa));
  SwitchPlacesList(a, b);
  CheckFinish();
}

void KvTilesSwapMinigame::SwapTilesVA(TileIdentifier first, TileIdentifier second) {
  const TileColored* a = At(first);
  const TileColored* b = At(second);
  if (!a || !b || !a->tileVA || !b->tileVA) return;
  engine::Transform& ta = a->tileVA->transform();
  engine::Transform& tb = b->tileVA->transform();
  const engine::Vector3 pa = ta.position();
  ta.SetPosition(tb.position());
  tb.SetPosition(pa);
}

engine::Routine KvTilesSwapMinigame::AnimateSwap(engine::Ref<engine::SceneObject> obj, engine::Vector3 target) {
  clickBlocked = true;
  LockInput();
  // Recorded before the first wait, so a glide cut short at any frame still has its world target
  // on file.
  pending_.push_back({obj, target, nullptr, false});
  const engine::Vector3 from = obj ? obj->transform().position() : engine::Vector3();
  engine::Routine glide = MinigameHelpers::Glide(obj, from, target, swapDuration, false);
  co_await glide;
  Arrived(obj.get());
  clickBlocked = false;
  UnlockInput();
}

// Whole entries are swapped, so mirror and colour travel with the tile. All indices are looked up
// before the swap; if either tile is on no ring, nothing changes.
void KvTilesSwapMinigame::SwitchPlacesList(engine::Ref<engine::SceneObject> a, engine::Ref<engine::SceneObject> b) {
  const TileIdentifier ia{GetGroupIndex(a), GetTileIndex(a)};
  const TileIdentifier ib{GetGroupIndex(b), GetTileIndex(b)};
  TileColored* ea = At(ia);
  TileColored* eb = At(ib);
  if (ea && eb) std::swap(*ea, *eb);
}

// ---- ring turn ----

void KvTilesSwapMinigame::RotateCircles() {
  if (clickBlocked) return;
  clickBlocked = true;
  // Set before the routines start, so a turn cut short at any point still gets its list rotation.
  listsPending_ = true;
  MoveTileRight();
  StartRoutine(WaitChange());
}

void KvTilesSwapMinigame::MoveTileRight() {
  struct Step {
    engine::Ref<engine::SceneObject> tile, circle;
    engine::Vector3 target;
  };
  // Every target is read before any tile moves.
  std::vector<Step> steps;
  for (const TilesGroup& ring : group) {
    const size_t n = ring.group.size();
    for (size_t j = 0; j < n; ++j) {
      // The modulo sends the last tile to the first place: with three tiles, j = 2 gives (2 + 1) %
      // 3 = 0. A ring of one tile targets its own position and just spins.
      const TileColored& next = ring.group[(j + 1) % n];
      const engine::Vector3 target = next.tile ? next.tile->transform().localPosition() : engine::Vector3();
      steps.push_back({ring.group[j].tile, ring.circle, target});
    }
  }
  for (const Step& s : steps) StartRoutine(Move(s.tile, s.target, s.circle));
}

engine::Routine KvTilesSwapMinigame::Move(engine::Ref<engine::SceneObject> tile, engine::Vector3 target,
                                          engine::Ref<engine::SceneObject> circle) {
  clickBlocked = true;
  LockInput();
  pending_.push_back({tile, target, circle, true});
  const engine::Vector3 from = tile ? tile->transform().localPosition() : engine::Vector3();
  const engine::Vector3 r = tile ? tile->transform().localEulerAngles() : engine::Vector3();
  // A full turn backwards from the tile's own angle: starting at 0, a quarter of the duration
  // gives -90, which reads back as 270. The circle takes the tile's angles, so all tiles of a ring
  // write to the same drawing.
  const engine::Vector3 to = r - engine::Vector3(0, 0, 360);
  const float duration = rotationDuration;
  for (float elapsed = 0; elapsed < duration;) {
    const float t = MinigameHelpers::Fraction(elapsed, duration);
    const engine::Vector3 angles = engine::Vector3::Lerp(r, to, t);
    if (tile) {
      tile->transform().SetLocalPosition(engine::Vector3::Lerp(from, target, t));
      tile->transform().SetLocalEulerAngles(angles);
    }
    if (circle) circle->transform().SetLocalEulerAngles(angles);
    elapsed += engine::Time::deltaTime();
    co_await engine::WaitForFrame();
  }
  // The loop ends without drawing the final position, so the exact end is written here. With a
  // duration of 0 the loop is skipped and this is the whole move.
  Land({tile, target, circle, true});
  Arrived(tile.get());
  clickBlocked = false;
  UnlockInput();
}

engine::Routine KvTilesSwapMinigame::WaitChange() {
  co_await engine::WaitForSeconds(rotationDuration);
  // Cleared before the rotation so that a later ClearBusyLatches does not rotate the lists a
  // second time.
  listsPending_ = false;
  MoveListRight();
}

// Targets are local for a turn and world for an exchange, matching how each was read. A turn also
// sets tile and circle to angle 0, whatever angle they started from.
void KvTilesSwapMinigame::Land(const Pending& p) {
  if (p.tile) {
    if (p.turn) {
      p.tile->transform().SetLocalPosition(p.target);
      p.tile->transform().SetLocalEulerAngles({});
    } else {
      p.tile->transform().SetPosition(p.target);
    }
  }
  if (p.turn && p.circle) p.circle->transform().SetLocalEulerAngles({});
}

// Dropping the record matters: a stale one would pull the tile back to an old target at the next
// deactivation.
void KvTilesSwapMinigame::Arrived(const engine::SceneObject* tile) {
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.tile.get() == tile; });
  if (it != pending_.end()) pending_.erase(it);
}

void KvTilesSwapMinigame::ClearBusyLatches() {
  clickBlocked = false;
  // While the board is still active, the records stay for the routines to clear.
  if (gameObject().activeInHierarchy()) return;
  for (const Pending& p : pending_) Land(p);
  pending_.clear();
  // An exchange needs no such catch-up, since its entries were swapped at the tap.
  if (listsPending_) {
    listsPending_ = false;
    MoveListRight();
  }
}

void KvTilesSwapMinigame::MoveListRight() {
  // Rotating through reverse iterators moves the last entry to the front: A, B, C becomes C, A, B.
  // An empty ring is skipped because rbegin() + 1 would pass its end. No win test follows, as a
  // turn leaves the set of colours on a ring unchanged.
  for (TilesGroup& ring : group)
    if (!ring.group.empty()) std::rotate(ring.group.rbegin(), ring.group.rbegin() + 1, ring.group.rend());
}

// ---- the win ----

void KvTilesSwapMinigame::CheckFinish() {
  bool all = true;
  for (TilesGroup& ring : group) {
    const bool correct = std::all_of(ring.group.begin(), ring.group.end(),
                                     [&](const TileColored& t) { return t.color == ring.groupColor; });
    if (correct != ring.isCorrect) {
      ring.isCorrect = correct;
      (correct ? ring.onCorrect : ring.onWrong).InvokeEvents();
    }
    all = all && correct;
  }
  if (!all) return;
  FinishSolved(&onFinish);
  // This closes the board to taps; wired calls to RotateCircles and TrySwap do not look at
  // canPlay.
  canPlay = false;
}

ENGINE_REGISTER_TYPE(KvTilesSwapMinigame::TileColored) {
  t.Field("tile", &KvTilesSwapMinigame::TileColored::tile);
  t.Field("tileVA", &KvTilesSwapMinigame::TileColored::tileVA);
  t.Field("color", &KvTilesSwapMinigame::TileColored::color);
}

ENGINE_REGISTER_TYPE(KvTilesSwapMinigame::TilesGroup) {
  t.Field("isCorrect", &KvTilesSwapMinigame::TilesGroup::isCorrect);
  t.Field("groupColor", &KvTilesSwapMinigame::TilesGroup::groupColor);
  t.Field("circle", &KvTilesSwapMinigame::TilesGroup::circle);
  t.Field("group", &KvTilesSwapMinigame::TilesGroup::group);
  t.Field("onCorrect", &KvTilesSwapMinigame::TilesGroup::onCorrect);
  t.Field("onWrong", &KvTilesSwapMinigame::TilesGroup::onWrong);
}

ENGINE_REGISTER_TYPE(KvTilesSwapMinigame::TileIdentifier) {
  t.Field("group", &KvTilesSwapMinigame::TileIdentifier::group);
  t.Field("tile", &KvTilesSwapMinigame::TileIdentifier::tile);
}

ENGINE_REGISTER_TYPE(KvTilesSwapMinigame::SwitchButtons) {
  t.Field("button", &KvTilesSwapMinigame::SwitchButtons::button);
  t.Field("first", &KvTilesSwapMinigame::SwitchButtons::first);
  t.Field("second", &KvTilesSwapMinigame::SwitchButtons::second);
}

// Board data and wiring find members by these strings, so renaming one breaks the boards that use
// it.
ENGINE_REGISTER_TYPE(KvTilesSwapMinigame) {
  t.Field("canPlay", &KvTilesSwapMinigame::canPlay);
  t.Field("group", &KvTilesSwapMinigame::group);
  t.Field("buttons", &KvTilesSwapMinigame::buttons);
  t.Field("swapDuration", &KvTilesSwapMinigame::swapDuration);
  t.Field("rotationDuration", &KvTilesSwapMinigame::rotationDuration);
  t.Field("centreCircle", &KvTilesSwapMinigame::centreCircle);
  t.Field("onFinish", &KvTilesSwapMinigame::onFinish);
  t.Field("clickBlocked", &KvTilesSwapMinigame::clickBlocked);
  t.Property("CanPlay", &KvTilesSwapMinigame::CanPlay, &KvTilesSwapMinigame::SetCanPlay);
  t.Method("RotateCircles", &KvTilesSwapMinigame::RotateCircles);
  t.Method("TrySwap", &KvTilesSwapMinigame::TrySwap);
  t.Method("SwapTiles", &KvTilesSwapMinigame::SwapTiles);
  t.Method("SwitchPlacesList", &KvTilesSwapMinigame::SwitchPlacesList);
  t.Method("GetGroupIndex", &KvTilesSwapMinigame::GetGroupIndex);
  t.Method("GetTileIndex", &KvTilesSwapMinigame::GetTileIndex);
  t.Method("MoveTileRight", &KvTilesSwapMinigame::MoveTileRight);
  t.Method("WaitChange", &KvTilesSwapMinigame::WaitChange);
  t.Method("MoveListRight", &KvTilesSwapMinigame::MoveListRight);
  t.Method("CheckFinish", &KvTilesSwapMinigame::CheckFinish);
}
