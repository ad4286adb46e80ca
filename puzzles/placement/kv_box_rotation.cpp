/*
 * Keeps the faces in a ring addressed modulo their number and runs the drag of one object at a
 * time. A press either turns the box or goes to CheckObject, which saves the object's position and
 * sorting order; Holding then moves it, and Released passes it to CheckIfCorrectObject over the
 * drop spot or to ReturnSelected elsewhere. The flag isHolding links these touches. Turns and
 * accepted drops start BlockClickFor, and a drop on the spot ends in CheckWin.
 */
#include "puzzles/placement/kv_box_rotation.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "puzzles/placement/placement_helpers.h"

void KvBoxRotation::Start() { cam = engine::Camera::main(); }

int KvBoxRotation::FaceIndex(int a, int by) const {
  const int n = int(slots.size());
  // Avoids a division by zero. The 0 is no valid index into an empty list, so callers test for
  // emptiness before they use it.
  if (n == 0) return 0;
  // In C++ the remainder takes the sign of the dividend, hence the second step: with 4 faces, a =
  // 0 and by = -1 give -1, then 3. Going forward, 3 + 1 wraps to 0.
  return (((a + by) % n) + n) % n;
}

void KvBoxRotation::ShowViews(bool on) {
  if (slots.empty()) return;
  // An authored index outside the list is wrapped first: 5 with four faces means face 1.
  const int a = FaceIndex(activeSlotIndex, 0);
  // With four faces and face 0 in front these are the front view of 0, the left view of 3 and the
  // right view of 1. With two faces both side views belong to the same neighbour.
  for (engine::SceneObject* view : {slots[size_t(a)].frontView.get(), slots[size_t(FaceIndex(a, -1))].leftView.get(),
                                    slots[size_t(FaceIndex(a, 1))].rightView.get()})
    if (view) view->SetActive(on);
}

void KvBoxRotation::TurnOffSlots() { ShowViews(false); }

void KvBoxRotation::TurnOnSlots() { ShowViews(true); }

void KvBoxRotation::MoveLeft() {
  // Hide before the index changes: ShowViews works out the three views from activeSlotIndex, so
  // afterwards it would miss the old ones and leave them on screen.
  TurnOffSlots();
  activeSlotIndex = FaceIndex(activeSlotIndex, 1);
  TurnOnSlots();
  canClick = true;
}

void KvBoxRotation::MoveRight() {
  TurnOffSlots();
  // From face 0 of four this wraps to face 3.
  activeSlotIndex = FaceIndex(activeSlotIndex, -1);
  TurnOnSlots();
  canClick = true;
}

// ---- touches ----

void KvBoxRotation::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* hit = PlacementHelpers::HitObject(hitObject);
  if (!canPlay || !canClick || !hit) return;
  canClick = false;
  if (hit == leftArrow.get()) {
    MoveLeft();
    StartRoutine(BlockClickFor(ArrowClickEventDuration));
    leftButtonClick.InvokeEvents();
  }
  if (hit == rightArrow.get()) {
    MoveRight();
    StartRoutine(BlockClickFor(ArrowClickEventDuration));
    rightButtonClick.InvokeEvents();
  }
  // An arrow gets here too; it is ignored unless a face also lists it as its object.
  CheckObject(hit);
  canClick = true;
}

// Picks up the object of any face, not just the front one; whether it fits is decided at the drop.
void KvBoxRotation::CheckObject(engine::SceneObject* object) {
  if (!object) return;
  for (const Slots& face : slots) {
    if (face.correctObject.get() != object) continue;
    selectedObject = object;
    selectObjectStartPos = object->transform().position();
    // Read before the drag order is set, or ReturnSelected would restore the drag order.
    selectedObjectRenderOrder = PlacementHelpers::SortingOrder(object);
    PlacementHelpers::SetSortingOrder(object, spriteOrderOnDrag);
    isHolding = true;
    PlacementHelpers::SetColliderEnabled(object, false);
  }
}

void KvBoxRotation::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (isHolding) MoveObjectToPoint(position);
}

void KvBoxRotation::MoveObjectToPoint(engine::Vector3 screenPosition) {
  pos = PlacementHelpers::WorldPoint(cam.get(), screenPosition);
  if (engine::SceneObject* o = selectedObject.get()) {
    // Keeps the object's own depth, so the drag moves it in x and y alone.
    pos.z = o->transform().position().z;
    o->transform().SetPosition(pos);
  }
}

void KvBoxRotation::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  if (!isHolding) return;
  const engine::SceneObject* hit = PlacementHelpers::HitObject(releasedObject);
  engine::Debug::Log(std::string(kReleasedLog) + (hit ? hit->name() : std::string()));
  // The null test matters when dropSpot is unset: without it, a release over nothing would equal
  // the empty reference and count as a drop.
  if (hit && hit == dropSpot.get()) {
    CheckIfCorrectObject();
    // Tells where the release happened, not whether the object was accepted; a wrong one logs this
    // as well.
    engine::Debug::Log(kInSpotLog);
  } else {
    ReturnSelected();
    engine::Debug::Log(kNotInSpotLog);
  }
  isHolding = false;
}

void KvBoxRotation::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvBoxRotation::ReturnSelected() {
  if (engine::SceneObject* o = selectedObject.get()) {
    o->transform().SetPosition(selectObjectStartPos);
    PlacementHelpers::SetSortingOrder(o, selectedObjectRenderOrder);
    PlacementHelpers::SetColliderEnabled(o, true);
  }
  selectedObject.reset();
}

void KvBoxRotation::CheckIfCorrectObject() {
  engine::SceneObject* dropped = selectedObject.get();
  Slots* front = slots.empty() ? nullptr : &slots[size_t(FaceIndex(activeSlotIndex, 0))];
  if (dropped && front && dropped == front->correctObject.get()) {
    // Has to be set before CheckWin below, which reads it for the last face.
    front->isPlaced = true;
    front->placedEvent.InvokeEvents();
    StartRoutine(BlockClickFor(front->placeEventDuration));
    dropped->SetActive(false);
    engine::Debug::Log("Dropovan objekat je " + dropped->name() + " a potreban je " + front->correctObject->name());
  } else {
    ReturnSelected();
  }
  CheckWin();
}

void KvBoxRotation::CheckWin() {
  for (const Slots& face : slots)
    if (!face.isPlaced) return;
  // Closing canPlay is what keeps a won board shut: the lock of the last placement still sets
  // canClick to true when it ends.
  canPlay = false;
  canClick = false;
  FinishSolved(&complete);
}

engine::Routine KvBoxRotation::BlockClickFor(float seconds) {
  canClick = false;
  LockInput();
  // With zero or negative seconds there is no wait, and the lock is lifted in the same run.
  if (seconds > 0) co_await engine::WaitForSeconds(seconds);
  UnlockInput();
  canClick = true;
}

void KvBoxRotation::ClearBusyLatches() {
  if (isHolding) {
    ReturnSelected();
    isHolding = false;
  }
  canClick = true;
}

// The strings are the keys by which an authored board sets these fields, so renaming one means
// changing the boards that use it.
ENGINE_REGISTER_TYPE(KvBoxRotation::Slots) {
  t.Field("correctObject", &KvBoxRotation::Slots::correctObject);
  t.Field("leftView", &KvBoxRotation::Slots::leftView);
  t.Field("frontView", &KvBoxRotation::Slots::frontView);
  t.Field("rightView", &KvBoxRotation::Slots::rightView);
  t.Field("isPlaced", &KvBoxRotation::Slots::isPlaced);
  t.Field("placedEvent", &KvBoxRotation::Slots::placedEvent);
  t.Field("placeEventDuration", &KvBoxRotation::Slots::placeEventDuration);
}

ENGINE_REGISTER_TYPE(KvBoxRotation) {
  t.Field("canPlay", &KvBoxRotation::canPlay);
  t.Field("canClick", &KvBoxRotation::canClick);
  t.Field("dropSpot", &KvBoxRotation::dropSpot);
  t.Field("leftArrow", &KvBoxRotation::leftArrow);
  t.Field("rightArrow", &KvBoxRotation::rightArrow);
  t.Field("slots", &KvBoxRotation::slots);
  t.Field("activeSlotIndex", &KvBoxRotation::activeSlotIndex);
  t.Field("spriteOrderOnDrag", &KvBoxRotation::spriteOrderOnDrag);
  t.Field("leftButtonClick", &KvBoxRotation::leftButtonClick);
  t.Field("rightButtonClick", &KvBoxRotation::rightButtonClick);
  t.Field("ArrowClickEventDuration", &KvBoxRotation::ArrowClickEventDuration);
  t.Field("complete", &KvBoxRotation::complete);
  t.Field("selectedObject", &KvBoxRotation::selectedObject);
  t.Field("selectObjectStartPos", &KvBoxRotation::selectObjectStartPos);
  t.Field("selectedObjectRenderOrder", &KvBoxRotation::selectedObjectRenderOrder);
  t.Field("isHolding", &KvBoxRotation::isHolding);
  t.Field("cam", &KvBoxRotation::cam);
  t.Field("pos", &KvBoxRotation::pos);
  // Goes through the setter, so wiring can open or close the board by this name.
  t.Property("CanPlay", &KvBoxRotation::CanPlay, &KvBoxRotation::SetCanPlay);
  t.Method("MoveLeft", &KvBoxRotation::MoveLeft);
  t.Method("MoveRight", &KvBoxRotation::MoveRight);
  t.Method("TurnOffSlots", &KvBoxRotation::TurnOffSlots);
  t.Method("TurnOnSlots", &KvBoxRotation::TurnOnSlots);
  t.Method("CheckWin", &KvBoxRotation::CheckWin);
  t.Method("BlockClickFor", &KvBoxRotation::BlockClickFor);
}
