/*
 * Runs the drag and drop of gears onto screws and decides the win. A press lifts a gear off its
 * parent and cuts off the gears it drove, holding moves it inside `boundaries`, and a release
 * leaves it loose or slides it to a screw, where CheckIfCanPlace seats it or MoveBack returns it.
 * `activeGearIndex`, `activeDropSpot` and the start values noted at the press are read again when
 * the slide ends, so input stays locked in between. Press, release and the end of a slide start
 * CheckForTime, which repeats the gears' status checks for a while.
 */
#include "puzzles/placement/kv_cog_gear_controller.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/placement/kv_cog_gear.h"
#include "puzzles/placement/placement_helpers.h"

void KvCogGearController::Start() { InvokeStart(); }

void KvCogGearController::InvokeStart() {
  // Runs parallel to `screws`: a missing screw or collider leaves an empty entry, so the indices
  // still match.
  colliders.clear();
  for (const auto& screw : screws)
    colliders.emplace_back(screw ? screw->GetComponent<engine::CircleCollider2D>() : nullptr);
  gearsScript = gears;
  // Parallel to `gears` in the same way, as StillSprite is asked by gear index.
  spriteRenderer.clear();
  for (const auto& gear : gears) {
    engine::SceneObject* still = gear ? gear->staticGraphic.get() : nullptr;
    spriteRenderer.emplace_back(still ? still->GetComponent<engine::SpriteRenderer>() : nullptr);
  }
  cam = engine::Camera::main();
  StartRoutine(CheckForTime());
  for (const auto& gear : gearsScript)
    if (gear && gear->alwaysRotates) gear->TellNeighboursRotationObject();
  PushStartDrive();
  PushStartDrive();
  StartRoutine(CheckForTime());
}

void KvCogGearController::PushStartDrive() {
  if (KvCogGear* gear = startGear.get()) gear->TellNeighboursRotationObject();
}

// A series of status checks spread over time, so contacts that change after the call are still
// picked up. The first check comes without a wait, so kRecheckSteps of 5 would mean 4 waits. The
// start gear pushes its drive only after the first and the last check. A new series does not stop
// one already running.
engine::Routine KvCogGearController::CheckForTime() {
  for (int step = 1; step <= kRecheckSteps; ++step) {
    if (step > 1) co_await engine::WaitForSeconds(kRecheckStep);
    if (step == 1) engine::Debug::Log(kRecheckLog);
    CheckAllCogStats();
    if (step == 1 || step == kRecheckSteps) PushStartDrive();
  }
}

void KvCogGearController::CheckAllCogStats() {
  // A copy: a check may finish the board.
  const std::vector<engine::Ref<KvCogGear>> all = gearsScript;
  // Motors are left out: ChekStats would stop one that touches nothing or is not placed.
  for (const auto& gear : all)
    if (gear && !gear->alwaysRotates) gear->ChekStats();
}

void KvCogGearController::CheckForAll() { CheckAllCogStats(); }

// The screws' colliders are on from a press that takes a gear until its release, when
// GetScrewIndex needs a hit on one.
void KvCogGearController::ChangeScrewState(bool on) {
  for (const auto& c : colliders)
    if (engine::CircleCollider2D* collider = c.get()) collider->SetEnabled(on);
}

int KvCogGearController::GetGearIndex(engine::SceneObject* object) const {
  if (!object) return -1;
  for (size_t i = 0; i < gears.size(); ++i)
    if (gears[i] && &gears[i]->gameObject() == object) return int(i);
  return -1;
}

int KvCogGearController::GetScrewIndex(engine::SceneObject* object) const {
  if (!object) return -1;
  for (size_t i = 0; i < screws.size(); ++i)
    if (screws[i].get() == object) return int(i);
  return -1;
}

KvCogGear* KvCogGearController::ActiveGear() const {
  // The index is -1 when the last press took no gear, and it keeps its value after a release
  // because the slide's end still asks for the gear.
  if (activeGearIndex < 0 || activeGearIndex >= int(gearsScript.size())) return nullptr;
  return gearsScript[size_t(activeGearIndex)].get();
}

engine::SpriteRenderer* KvCogGearController::StillSprite(int index) const {
  if (index < 0 || index >= int(spriteRenderer.size())) return nullptr;
  return spriteRenderer[size_t(index)].get();
}

void KvCogGearController::SetStillOrder(int index, int order) {
  if (engine::SpriteRenderer* sprite = StillSprite(index)) sprite->sortingOrder = order;
}

// ---- touches ----

void KvCogGearController::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* hit = PlacementHelpers::HitObject(hitObject);
  // A touch on nothing is a touch on no gear: nothing changes.
  if (!canClick || !canPlay || !hit) return;
  activeGearIndex = GetGearIndex(hit);
  KvCogGear* gear = ActiveGear();
  if (!gear) return;
  if (gear->neverMoves) {
    activeGearIndex = -1;
    return;
  }
  // Read before `isPlaced` is cleared below; MoveBack uses it to tell a gear that goes back onto a
  // screw from a loose one.
  isTakenFromScrew = gear->isPlaced;
  const engine::SpriteRenderer* still = StillSprite(activeGearIndex);
  startSortingOrder = still ? still->sortingOrder : 0;
  SetStillOrder(activeGearIndex, movingSpriteOrder);
  gear->isPlaced = false;
  engine::Transform* parent = gear->transform().parent();
  // The parent has to be noted before Reparent changes it.
  takenParent = parent ? &parent->gameObject() : nullptr;
  startPosition = gear->transform().position();
  startInnerTouch = gear->innerA;
  MinigameHelpers::Reparent(gear->gameObject(), nonPlacedCogsHolder.get());
  isHolding = true;
  pickCog.InvokeEvents();
  // Gears driven by this one must lose their drive while `neighbours` still lists them.
  gear->TellNeighboursRemoveObject();
  // From here contacts with the cores of placed gears count, and the next status check stops the
  // gear.
  gear->isMoving = true;
  ChangeScrewState(true);
  StartRoutine(CheckForTime());
  if (gear->outerA <= 0) gear->innerA = 0;
}

void KvCogGearController::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (canClick && canPlay && isHolding) FollowCursor(position);
}

void KvCogGearController::FollowCursor(engine::Vector3 position) {
  dragPos = PlacementHelpers::WorldPoint(cam.get(), position);
  KvCogGear* gear = ActiveGear();
  const engine::BoxCollider2D* area = boundaries.get();
  if (!gear || !area) return;
  const engine::Bounds b = area->bounds();
  // The edges themselves are outside, and both axes must fit: with x from -2 to 2, a finger at x =
  // 2 leaves the gear where it last was, even if y is inside.
  if (dragPos.x > b.min().x && dragPos.x < b.max().x && dragPos.y > b.min().y && dragPos.y < b.max().y)
    gear->transform().SetPosition({dragPos.x, dragPos.y, kDragZ});
}

void KvCogGearController::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  // A release with no gear held changes nothing, also the screw it was over.
  if (!canClick || !canPlay || !isHolding) return;
  activeDropSpot = GetScrewIndex(PlacementHelpers::HitObject(releasedObject));
  isHolding = false;
  KvCogGear* gear = ActiveGear();
  if (gear && activeDropSpot == -1) {
    MinigameHelpers::Reparent(gear->gameObject(), nonPlacedCogsHolder.get());
    gear->isPlaced = false;
    gear->isMoving = false;
    // The depth is set in the holder's space, after the reparenting; x and y stay where the gear
    // was dropped.
    engine::Vector3 local = gear->transform().localPosition();
    local.z = kLooseZ;
    gear->transform().SetLocalPosition(local);
    SetStillOrder(activeGearIndex, notPlacedSpriteOrder);
    if (gear->outerA <= 0) gear->innerA = 0;
    CheckWin();
  } else if (gear) {
    // `isMoving` stays set during the slide, so cores met at the target are counted before
    // CheckIfCanPlace judges.
    StartRoutine(MoveAndTry(gear, screws[size_t(activeDropSpot)]->transform().position()));
  }
  ChangeScrewState(false);
  StartRoutine(CheckForTime());
}

void KvCogGearController::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// ---- slides ----

engine::Routine KvCogGearController::Slide(engine::Ref<engine::SceneObject> gear, engine::Vector3 target) {
  if (!gear) co_return;
  const engine::Vector3 from = gear->transform().position();
  // `elapsed` is a member shared by the slides; the input lock keeps a second drag from starting
  // one in the meantime.
  for (elapsed = 0; elapsed < kSlideTime;) {
    elapsed += engine::Time::deltaTime();
    gear->transform().SetPosition(engine::Vector3::Lerp(from, target, MinigameHelpers::Fraction(elapsed, kSlideTime)));
    co_await engine::WaitForFrame();
    if (!gear) co_return;
  }
  gear->transform().SetPosition(target);
}

engine::Routine KvCogGearController::MoveAndTry(engine::Ref<KvCogGear> gear, engine::Vector3 target) {
  LockInput();
  if (!gear) {
    UnlockInput();
    co_return;
  }
  engine::Routine slide = Slide(&gear->gameObject(), target);
  co_await slide;
  gear->isMoving = false;
  // Sent back: the slide back holds the lock until it has landed.
  if (CheckIfCanPlace()) UnlockInput();
  CheckWin();
  StartRoutine(CheckForTime());
}

// True means that the input lock may go, also when there is no gear to judge; false means that
// MoveBack now has charge of it.
bool KvCogGearController::CheckIfCanPlace() {
  KvCogGear* gear = ActiveGear();
  if (!gear) return true;
  engine::SceneObject* screw =
      activeDropSpot >= 0 && activeDropSpot < int(screws.size()) ? screws[size_t(activeDropSpot)].get() : nullptr;
  // No children means no gear sits on the screw. The gear's own old screw can pass as well, since
  // the press moved the gear to the holder.
  if (screw && !gear->isTouchingInner && screw->transform().childCount() == 0) {
    gear->PlaceCogOnScrew(screw);
    gear->isPlaced = true;
    dropCog.InvokeEvents();
    SetStillOrder(activeGearIndex, placedSpriteOrder);
    return true;
  }
  SetStillOrder(activeGearIndex, startSortingOrder);
  StartRoutine(MoveBack(gear, startPosition, takenParent));
  return false;
}

engine::Routine KvCogGearController::MoveBack(engine::Ref<KvCogGear> gear, engine::Vector3 target,
                                              engine::Ref<engine::SceneObject> parent) {
  LockInput();
  if (!gear) {
    UnlockInput();
    co_return;
  }
  gear->isMoving = true;
  StartRoutine(CheckForTime());
  engine::Routine slide = Slide(&gear->gameObject(), target);
  co_await slide;
  gear->isMoving = false;
  // The count from the press replaces what the drag counted, unless no teeth touch: a noted 1 with
  // `outerA` 0 gives 0.
  const int inner = gear->outerA <= 0 ? 0 : startInnerTouch;
  if (isTakenFromScrew) {
    gear->PlaceCogOnScrew(parent.get());
    gear->innerA = inner;
    SetStillOrder(GetGearIndex(&gear->gameObject()), placedSpriteOrder);
    gear->isPlaced = true;
    for (int i = 0; i < 3; ++i) gear->CheckIfNeighbourRotating();
    gear->TellNeighboursRotationObject();
  } else {
    gear->innerA = inner;
  }
  UnlockInput();
  StartRoutine(CheckForTime());
}

// ---- the win ----

void KvCogGearController::CheckWin() {
  // Without this flag a win comes from ChekStats of a gear with `rotateWinCondition`.
  if (!allGearsMustRotate) return;
  // One missing or still gear is enough to hold the win back.
  for (const auto& gear : gearsScript)
    if (!gear || !gear->isRotating) return;
  GameWon();
}

void KvCogGearController::GameWon() {
  // `canClick` also marks the board as won: several checks may find the gears turning, and only
  // the first goes on. Clearing it ends touches too.
  if (!canClick) return;
  canClick = false;
  if (ClaimFinish()) SetEndFinishOwnMarker();
}

ENGINE_REGISTER_TYPE(KvCogGearController) {
  t.Field("canPlay", &KvCogGearController::canPlay);
  t.Field("canClick", &KvCogGearController::canClick);
  t.Field("gears", &KvCogGearController::gears);
  t.Field("screws", &KvCogGearController::screws);
  t.Field("boundaries", &KvCogGearController::boundaries);
  t.Field("movingSpriteOrder", &KvCogGearController::movingSpriteOrder);
  t.Field("placedSpriteOrder", &KvCogGearController::placedSpriteOrder);
  t.Field("notPlacedSpriteOrder", &KvCogGearController::notPlacedSpriteOrder);
  t.Field("nonPlacedCogsHolder", &KvCogGearController::nonPlacedCogsHolder);
  t.Field("allGearsMustRotate", &KvCogGearController::allGearsMustRotate);
  t.Field("startGear", &KvCogGearController::startGear);
  t.Field("pickCog", &KvCogGearController::pickCog);
  t.Field("dropCog", &KvCogGearController::dropCog);
  t.Field("colliders", &KvCogGearController::colliders);
  t.Field("gearsScript", &KvCogGearController::gearsScript);
  t.Field("spriteRenderer", &KvCogGearController::spriteRenderer);
  t.Field("cam", &KvCogGearController::cam);
  t.Field("isHolding", &KvCogGearController::isHolding);
  t.Field("activeGearIndex", &KvCogGearController::activeGearIndex);
  t.Field("activeDropSpot", &KvCogGearController::activeDropSpot);
  t.Field("startPosition", &KvCogGearController::startPosition);
  t.Field("startSortingOrder", &KvCogGearController::startSortingOrder);
  t.Field("isTakenFromScrew", &KvCogGearController::isTakenFromScrew);
  t.Field("takenParent", &KvCogGearController::takenParent);
  t.Field("startInnerTouch", &KvCogGearController::startInnerTouch);
  t.Field("dragPos", &KvCogGearController::dragPos);
  t.Field("elapsed", &KvCogGearController::elapsed);
  t.Property("CanPlay", &KvCogGearController::CanPlay, &KvCogGearController::SetCanPlay);
  t.Method("CheckForAll", &KvCogGearController::CheckForAll);
  t.Method("CheckAllCogStats", &KvCogGearController::CheckAllCogStats);
  t.Method("ChangeScrewState", &KvCogGearController::ChangeScrewState);
  t.Method("GameWon", &KvCogGearController::GameWon);
}
