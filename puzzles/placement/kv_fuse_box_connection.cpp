/*
 * Carries a fuse from press to release and settles the board afterwards. `Pressed` takes the fuse
 * out of its holder, `Holding` moves it, and `Released` locks input and starts the glides;
 * `ReturnHome`, which runs after a swap as well as after a failed drop, ends with the sums and
 * `WinCheck`, which unlocks input. `canClick` is false from the lift until `WinCheck` finds a
 * wrong pair, and stays false once solved. `OnEnable` and `ClearBusyLatches` repair a carry or a
 * glide that was cut short.
 */
#include "puzzles/placement/kv_fuse_box_connection.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/placement/placement_helpers.h"

// Read from the hierarchy on each call, so moving a fuse to another parent is all it takes to
// change the sums.
engine::SceneObject* KvFuseBoxConnection::Pair::Fuse1() const { return MinigameHelpers::FirstChild(fuseHolder1.get()); }

engine::SceneObject* KvFuseBoxConnection::Pair::Fuse2() const { return MinigameHelpers::FirstChild(fuseHolder2.get()); }

// Opening can fire `onCorrect` for pairs that are already right, but runs no win test.
void KvFuseBoxConnection::SetCanPlay(bool value) {
  canPlay = value;
  if (value) CalculateValues();
}

void KvFuseBoxConnection::Start() {
  mainCam = engine::Camera::main();
  // The list is rebuilt from the pairs, so entries loaded into this field are dropped.
  fuseHolder.clear();
  // `IsFuseHolder` searches the list while it grows, which keeps out a holder shared by two pairs:
  // three pairs in a row over four holders give four entries, not six.
  for (const Pair& p : pair)
    for (engine::SceneObject* holder : {p.fuseHolder1.get(), p.fuseHolder2.get()})
      if (holder && !IsFuseHolder(holder)) fuseHolder.emplace_back(holder);
}

void KvFuseBoxConnection::OnEnable() {
  MiniGameInputController::OnEnable();
  engine::SceneObject* lifted = pickedFuse.get();
  // A solved board also has `canClick` false, but no lifted fuse, so it is left closed.
  if (canClick || !lifted) return;
  // Works through `pickedFuse`, so it has to come before the reset below.
  EnableGlow(false);
  MinigameHelpers::Reparent(*lifted, pickedFuseParent.get());
  lifted->transform().SetLocalPosition({});
  PlacementHelpers::AddSortingOrder(lifted, -addSortingOrder);
  // Only after the move home, so that the fuse is counted in its holder again.
  CalculateValues();
  pickedFuse.reset();
  pickedFuseParent.reset();
  canClick = true;
}

// ---- the sums ----

void KvFuseBoxConnection::CalculateValues() {
  // Events fire on a change only: with a correct sum of 5, going from 5 to 3 fires `onWrong`, from
  // 3 to 4 nothing, from 4 to 5 `onCorrect`. They fire inside the loop, so a listener sees later
  // pairs with their old sums.
  for (Pair& p : pair) {
    const int old = p.currentSum;
    p.currentSum = GetFuseValue(p.Fuse1()) + GetFuseValue(p.Fuse2());
    if (engine::RichTextBase* label = p.sum.get()) label->SetText(std::to_string(p.currentSum));
    const bool correct = p.currentSum == p.correctSum, wasCorrect = old == p.correctSum;
    if (correct && !wasCorrect) p.onCorrect.InvokeEvents();
    if (!correct && wasCorrect) p.onWrong.InvokeEvents();
  }
}

int KvFuseBoxConnection::GetFuseValue(const engine::SceneObject* fuseObject) const {
  if (!fuseObject) return 0;
  for (const FuseValue& f : fuse)
    if (f.fuse.get() == fuseObject) return f.value;
  return 0;
}

bool KvFuseBoxConnection::IsFuseHolder(engine::SceneObject* holder) const {
  // The null test comes first, as a null `holder` would otherwise match an entry that reads as
  // null.
  return holder && std::any_of(fuseHolder.begin(), fuseHolder.end(), [&](const auto& h) { return h.get() == holder; });
}

void KvFuseBoxConnection::EnableGlow(bool on) {
  const engine::SceneObject* lifted = pickedFuse.get();
  // With no child, or with several, it is not clear which one is the glow, so nothing is switched.
  if (!lifted || lifted->transform().childCount() != 1) return;
  lifted->transform().GetChild(0)->gameObject().SetActive(on);
}

// ---- touches ----

void KvFuseBoxConnection::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !canClick) return;
  // Latched before `onClick` fires; the end of the method puts it back when no filled holder was
  // hit.
  canClick = false;
  engine::SceneObject* hit = PlacementHelpers::HitObject(hitObject);
  for (const auto& h : fuseHolder) {
    engine::SceneObject* holder = h.get();
    // A holder without a fuse is no holder to lift from.
    if (!holder || holder != hit || !MinigameHelpers::FirstChild(holder)) continue;
    onClick.InvokeEvents();
    engine::SceneObject* lifted = MinigameHelpers::FirstChild(holder);
    pickedFuse = lifted;
    // Raised by the same amount that `ReturnHome`, `Released` or `OnEnable` later takes off; a new
    // way to end a carry must take it off too.
    PlacementHelpers::AddSortingOrder(lifted, addSortingOrder);
    pickedFuseParent = holder;
    engine::Transform* above = holder->transform().parent();
    // Out of the holder, the fuse no longer counts: with fuses 1, 2, 3 in a row, lifting the 2
    // drops the second pair from 5 to 3.
    MinigameHelpers::Reparent(*lifted, above ? &above->gameObject() : nullptr);
    EnableGlow(true);
    CalculateValues();
    return;
  }
  canClick = true;
}

void KvFuseBoxConnection::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (pickedFuse) PlacementHelpers::FollowFinger(pickedFuse.get(), mainCam.get(), position);
}

void KvFuseBoxConnection::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  // Released while closed, the fuse stays lifted (the enabling hook brings it back).
  if (!canPlay || !pickedFuse) return;
  // A copy, because `pickedFuse` is reset before the routines take the fuse over.
  engine::Ref<engine::SceneObject> lifted = pickedFuse;
  // Given back by `WinCheck` when `ReturnHome` ends.
  LockInput();
  EnableGlow(false);
  onFuseSlide.InvokeEvents();
  engine::SceneObject* target = PlacementHelpers::HitObject(releasedObject);
  // The lifted fuse's own holder is empty during the carry, so a drop there finds nothing to
  // displace and goes home like a miss.
  engine::SceneObject* displaced = IsFuseHolder(target) ? MinigameHelpers::FirstChild(target) : nullptr;
  if (!displaced || !lifted) {
    pickedFuse.reset();
    StartRoutine(ReturnHome(lifted));
    return;
  }
  // Both moves come before the sums: a holder counts only its first child, so the displaced fuse
  // must be out of the target. Until it reaches its new holder it counts nowhere.
  MinigameHelpers::Reparent(*lifted, target);
  MinigameHelpers::Reparent(*displaced, nullptr);
  CalculateValues();
  StartRoutine(SlideIntoPlace(lifted));
  // The raised order passes from the lifted fuse to the displaced one, which keeps it until
  // `ReturnHome` is done.
  PlacementHelpers::AddSortingOrder(lifted.get(), -addSortingOrder);
  PlacementHelpers::AddSortingOrder(displaced, addSortingOrder);
  // `pickedFuseParent` stays set, since `ReturnHome` takes its destination from it.
  pickedFuse.reset();
  StartRoutine(ReturnHome(displaced));
}

void KvFuseBoxConnection::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// ---- moves ----

engine::Routine KvFuseBoxConnection::SlideIntoPlace(engine::Ref<engine::SceneObject> fuseObject) {
  if (!fuseObject) co_return;
  sliding_ = fuseObject;
  const engine::Vector3 from = fuseObject->transform().localPosition();
  // The fuse is already a child of its holder, so the local zero is the holder's centre and the
  // start's length is the distance: 2.5 units at speed 5 take half a second.
  engine::Routine glide = MinigameHelpers::Glide(fuseObject, from, {}, MinigameHelpers::TravelTime(from.magnitude(), placeSpeed));
  co_await glide;
  // Another slide may have put its own fuse here meanwhile; that entry must survive.
  if (sliding_ == fuseObject) sliding_.reset();
}

engine::Routine KvFuseBoxConnection::ReturnHome(engine::Ref<engine::SceneObject> fuseObject) {
  if (!fuseObject) co_return;
  returning_ = fuseObject;
  MinigameHelpers::Reparent(*fuseObject, pickedFuseParent.get());
  const engine::Vector3 from = fuseObject->transform().localPosition();
  engine::Routine glide = MinigameHelpers::Glide(fuseObject, from, {}, MinigameHelpers::TravelTime(from.magnitude(), placeSpeed));
  co_await glide;
  // Cleared first, so that a `ClearBusyLatches` running from here on does not lower the sorting
  // order a second time.
  returning_.reset();
  CalculateValues();
  PlacementHelpers::AddSortingOrder(fuseObject.get(), -addSortingOrder);
  WinCheck();
}

// Reads the stored sums without working them out, so `CalculateValues` must have run after the
// last move. With no pairs at all the board counts as solved.
void KvFuseBoxConnection::WinCheck() {
  for (const Pair& p : pair) {
    if (p.currentSum != p.correctSum) {
      canClick = true;
      UnlockInput();
      return;
    }
  }
  UnlockInput();
  FinishSolved(&onFinish);
}

void KvFuseBoxConnection::ClearBusyLatches() {
  // Only disabled: the slides run on and settle the board themselves.
  if (gameObject().activeInHierarchy()) return;
  if (engine::SceneObject* f = sliding_.get()) f->transform().SetLocalPosition({});
  // Only this fuse still carries the raised order; `Released` has already lowered the sliding one.
  if (engine::SceneObject* f = returning_.get()) {
    f->transform().SetLocalPosition({});
    PlacementHelpers::AddSortingOrder(f, -addSortingOrder);
    CalculateValues();
  }
  sliding_.reset();
  returning_.reset();
  // A fuse still lifted must leave `canClick` false, because `OnEnable` takes that as the sign
  // that there is one to bring back.
  if (!finished() && !pickedFuse) canClick = true;
}

// The quoted names are the keys used in board data, so they must keep matching it when a member is
// renamed.
ENGINE_REGISTER_TYPE(KvFuseBoxConnection::FuseValue) {
  t.Field("fuse", &KvFuseBoxConnection::FuseValue::fuse);
  t.Field("value", &KvFuseBoxConnection::FuseValue::value);
}

ENGINE_REGISTER_TYPE(KvFuseBoxConnection::Pair) {
  t.Field("fuseHolder1", &KvFuseBoxConnection::Pair::fuseHolder1);
  t.Field("fuseHolder2", &KvFuseBoxConnection::Pair::fuseHolder2);
  t.Field("sum", &KvFuseBoxConnection::Pair::sum);
  t.Field("correctSum", &KvFuseBoxConnection::Pair::correctSum);
  t.Field("onCorrect", &KvFuseBoxConnection::Pair::onCorrect);
  t.Field("onWrong", &KvFuseBoxConnection::Pair::onWrong);
  t.Field("currentSum", &KvFuseBoxConnection::Pair::currentSum);
}

ENGINE_REGISTER_TYPE(KvFuseBoxConnection) {
  t.Field("canPlay", &KvFuseBoxConnection::canPlay);
  t.Field("placeSpeed", &KvFuseBoxConnection::placeSpeed);
  t.Field("addSortingOrder", &KvFuseBoxConnection::addSortingOrder);
  t.Field("fuse", &KvFuseBoxConnection::fuse);
  t.Field("pair", &KvFuseBoxConnection::pair);
  t.Field("onClick", &KvFuseBoxConnection::onClick);
  t.Field("onFuseSlide", &KvFuseBoxConnection::onFuseSlide);
  t.Field("onFinish", &KvFuseBoxConnection::onFinish);
  t.Field("fuseHolder", &KvFuseBoxConnection::fuseHolder);
  t.Field("pickedFuse", &KvFuseBoxConnection::pickedFuse);
  t.Field("canClick", &KvFuseBoxConnection::canClick);
  t.Field("pickedFuseParent", &KvFuseBoxConnection::pickedFuseParent);
  t.Field("mainCam", &KvFuseBoxConnection::mainCam);
  // The property goes through the setter and so refreshes the sums, while the `canPlay` field
  // above is written without that.
  t.Property("CanPlay", &KvFuseBoxConnection::CanPlay, &KvFuseBoxConnection::SetCanPlay);
  t.Method("CalculateValues", &KvFuseBoxConnection::CalculateValues);
  t.Method("EnableGlow", &KvFuseBoxConnection::EnableGlow);
  t.Method("WinCheck", &KvFuseBoxConnection::WinCheck);
}
