/*
 * Runs a drag-and-pour cycle that selectedID, selectedObj and pouring_ describe. Pressed selects
 * an ingredient and raises it, Holding moves it, and OnRelease either sends it home or starts a
 * pour, which WinCheck must end. The pour number clickAmount and the verdict canWin carry over
 * from pour to pour until the attempt is over. Start must have stored the home positions before
 * anything is sent back.
 */
#include "puzzles/placement/kv_cocktail.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "puzzles/placement/placement_helpers.h"

bool KvCocktail::EnablesInput(const KvEventSystem& list) {
  return std::any_of(list.events.begin(), list.events.end(),
                     [](const KvEvent& e) { return e.inputState == KvEvent::InputState::Active; });
}

void KvCocktail::Awake() {
  if (!EnablesInput(onCorrect) && !EnablesInput(onWrong))
    engine::Debug::LogWarning("KvCocktail " + gameObject().name() + kNoUnlockWarning);
}

void KvCocktail::Start() {
  mainCam = engine::Camera::main();
  // Entries without a collider are skipped here and in AllHome.
  for (Obj& o : obj)
    if (const engine::Collider2D* c = o.obj.get()) o.startLocalPosition = c->transform().localPosition();
}

const KvCocktail::Obj* KvCocktail::Selected() const {
  if (selectedID < 0 || selectedID >= int(obj.size())) return nullptr;
  return &obj[size_t(selectedID)];
}

void KvCocktail::AllHome() {
  for (const Obj& o : obj)
    if (engine::Collider2D* c = o.obj.get()) c->transform().SetLocalPosition(o.startLocalPosition);
}

int KvCocktail::ObjectId(engine::Collider2D* collider) const {
  // Without this test a null collider would match the first entry whose reference is unset.
  if (!collider) return -1;
  for (size_t i = 0; i < obj.size(); ++i)
    if (obj[i].obj.get() == collider) return int(i);
  return -1;
}

void KvCocktail::EnableCollider(bool on) {
  if (const Obj* o = Selected())
    if (engine::Collider2D* c = o->obj.get()) c->SetEnabled(on);
}

// Adds instead of setting, so sprites keep their order among themselves: 3 and 5 with 10 added
// become 13 and 15, and the negative amount at the release restores them.
void KvCocktail::AddLayerOrder(int order) { PlacementHelpers::AddSortingOrderInTree(selectedObj.get(), order); }

// ---- touches ----

void KvCocktail::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !canClick || !hitObject) return;
  // Stays false after a successful pick-up, so no second ingredient can be taken until the first
  // is returned or its pour is counted.
  canClick = false;
  selectedID = ObjectId(hitObject.collider.get());
  if (selectedID == -1) {
    canClick = true;
    return;
  }
  onClick.InvokeEvents();
  // Needs selectedID set above. With the collider off, the hit at the release can be the glass
  // beneath the ingredient.
  EnableCollider(false);
  selectedObj = &hitObject.collider->gameObject();
  AddLayerOrder(onDragLayerOrder);
  obj[size_t(selectedID)].onSelect.InvokeEvents();
}

void KvCocktail::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (selectedObj && !pouring_) PlacementHelpers::FollowFinger(selectedObj.get(), mainCam.get(), position);
}

void KvCocktail::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  // The finger of a pour has been lifted already; a touch during the pour was not taken.
  if (pouring_) return;
  OnRelease(PlacementHelpers::HitObject(releasedObject));
}

void KvCocktail::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvCocktail::OnRelease(engine::SceneObject* releasedObj) {
  const Obj* held = Selected();
  if (!canPlay || !selectedObj || !held) return;
  // The return path below unlocks again; the pour path leaves input locked for WinCheck.
  LockInput();
  // A pour has had its drag undone already.
  if (!pouring_) {
    // Undo the drag while the selection still stands: both helpers find the ingredient through it.
    AddLayerOrder(-onDragLayerOrder);
    EnableCollider(true);
    held->onDeselect.InvokeEvents();
  }
  // With pouring_ set, the call comes from OnDisable and the pour is abandoned. The null test
  // keeps an unset bottle from matching a release over nothing.
  if (!releasedObj || releasedObj != bottle.get() || pouring_) {
    if (engine::Collider2D* c = held->obj.get()) c->transform().SetLocalPosition(held->startLocalPosition);
    pouring_ = false;
    selectedObj.reset();
    selectedID = -1;
    canClick = true;
    UnlockInput();
    return;
  }
  // Set before the list fires: if its end calls WinCheck at once, that call clears the flag, and
  // setting it afterwards would leave the board stuck in a pour.
  pouring_ = true;
  held->onFillBottle.InvokeEvents();
  AllHome();
}

void KvCocktail::OnDisable() {
  MiniGameInputController::OnDisable();
  OnRelease(nullptr);
}

// ---- the pours ----

void KvCocktail::WinCheck() {
  const Obj* poured = Selected();
  if (!poured) return;
  // An ingredient with order {0, 2} used at pour 1 spoils the attempt, which still runs to its
  // last pour.
  if (std::find(poured->order.begin(), poured->order.end(), clickAmount) == poured->order.end()) canWin = false;
  pouring_ = false;
  selectedID = -1;
  selectedObj.reset();
  AllHome();
  // With three ingredients, pours 0 and 1 continue here and pour 2 goes on to the verdict.
  if (clickAmount < int(obj.size()) - 1) {
    canClick = true;
    UnlockInput();
    ++clickAmount;
    return;
  }
  if (canWin) {
    // Finished before (by the scene's wiring): no list comes to give input back.
    if (!ClaimFinish()) {
      UnlockInput();
      return;
    }
    SetEndFinishOwnMarker();
    onCorrect.InvokeEvents();
    return;
  }
  // Cleared for the next attempt, which could otherwise never be won.
  canWin = true;
  onWrong.InvokeEvents();
  clickAmount = 0;
  canClick = true;
}

void KvCocktail::ClearBusyLatches() {
  // A finished board keeps refusing presses.
  if (!finished()) canClick = true;
}

ENGINE_REGISTER_TYPE(KvCocktail::Obj) {
  t.Field("obj", &KvCocktail::Obj::obj);
  t.Field("order", &KvCocktail::Obj::order);
  t.Field("onSelect", &KvCocktail::Obj::onSelect);
  t.Field("onDeselect", &KvCocktail::Obj::onDeselect);
  t.Field("onFillBottle", &KvCocktail::Obj::onFillBottle);
  t.Field("startLocalPosition", &KvCocktail::Obj::startLocalPosition);
}

ENGINE_REGISTER_TYPE(KvCocktail) {
  t.Field("canPlay", &KvCocktail::canPlay);
  t.Field("onDragLayerOrder", &KvCocktail::onDragLayerOrder);
  t.Field("obj", &KvCocktail::obj);
  t.Field("bottle", &KvCocktail::bottle);
  t.Field("onClick", &KvCocktail::onClick);
  t.Field("onCorrect", &KvCocktail::onCorrect);
  t.Field("onWrong", &KvCocktail::onWrong);
  t.Field("selectedID", &KvCocktail::selectedID);
  t.Field("selectedObj", &KvCocktail::selectedObj);
  t.Field("clickAmount", &KvCocktail::clickAmount);
  t.Field("canClick", &KvCocktail::canClick);
  t.Field("canWin", &KvCocktail::canWin);
  t.Field("mainCam", &KvCocktail::mainCam);
  t.Property("CanPlay", &KvCocktail::CanPlay, &KvCocktail::SetCanPlay);
  // Registered so that the end of onFillBottle can call it by name.
  t.Method("WinCheck", &KvCocktail::WinCheck);
  t.Method("EnableCollider", &KvCocktail::EnableCollider);
  t.Method("AddLayerOrder", &KvCocktail::AddLayerOrder);
}
