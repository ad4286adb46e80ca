/*
 * Carries one piece at a time from press to release and counts the spots it fills. A press looks
 * up the touched object in the piece list, and its index and object stay in `dragId` and `dragObj`
 * for the moves and the release that follow. The release fills at most one spot, sends the piece
 * home and ends in the win check. `canClick` is the latch between these steps: it drops at the
 * press and rises again only when the drag is over and the board is not won.
 */
#include "puzzles/placement/kv_drag_on_drop_spot.h"

#include "engine/core/registration.h"
#include "level/events/kv_event_controller.h"
#include "puzzles/placement/placement_helpers.h"

void KvDragOnDropSpot::DraggableObject::OnDrop() {
  IsCompleted = true;
  KvEventController::Instance()->InvokeEvents(onDrop);
}

void KvDragOnDropSpot::Drag::OnDrop() {
  ++dropAmount;
  // Equality is enough because the release skips spots already done, so the count rises once per
  // spot: with two spots the first drop gives 1 and the second gives 2, which fires the event.
  if (dropAmount == int(dropSpot.size())) onComplete.InvokeEvents();
}

void KvDragOnDropSpot::Start() {
  mainCam = engine::Camera::main();
  for (Drag& piece : draggableObject)
    if (const engine::SceneObject* o = piece.objToDrag.get()) piece.startLocalPos = o->transform().localPosition();
}

int KvDragOnDropSpot::DraggableObjId(engine::SceneObject* obj) const {
  // A null `obj` would otherwise match a piece whose `objToDrag` is unset.
  if (!obj) return -1;
  for (size_t i = 0; i < draggableObject.size(); ++i)
    if (draggableObject[i].objToDrag.get() == obj) return int(i);
  return -1;
}

KvDragOnDropSpot::Drag* KvDragOnDropSpot::Dragged() {
  if (dragId < 0 || dragId >= int(draggableObject.size())) return nullptr;
  return &draggableObject[size_t(dragId)];
}

void KvDragOnDropSpot::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* hit = PlacementHelpers::HitObject(hitObject);
  if (!canPlay || !canClick || !hit) return;
  canClick = false;
  dragId = DraggableObjId(hit);
  if (dragId == -1) {
    // The touched object is no piece, so no release will follow to reopen the latch; it has to be
    // done here.
    canClick = true;
    return;
  }
  draggableObject[size_t(dragId)].onDrag.InvokeEvents();
  dragObj = hit;
  PlacementHelpers::SetColliderEnabled(hit, false);
  PlacementHelpers::AddSortingOrder(hit, addLayerOrderOnDrag);
  isDragging = true;
}

void KvDragOnDropSpot::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (isDragging) PlacementHelpers::FollowFinger(dragObj.get(), mainCam.get(), position);
}

void KvDragOnDropSpot::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  if (!isDragging) return;
  isDragging = false;
  Drag* piece = Dragged();
  if (!piece) return;
  // Runs on every release of a piece, on a spot or not, and before any spot's own events.
  piece->onRelease.InvokeEvents();
  PlacementHelpers::SetColliderEnabled(dragObj.get(), true);
  const engine::SceneObject* hit = PlacementHelpers::HitObject(releasedObject);
  for (DraggableObject& spot : piece->dropSpot) {
    // Done spots are passed over, so if one object is listed twice, the first drop fills the first
    // entry and a second drop the next.
    if (spot.IsCompleted || !hit || spot.dropSpot.get() != hit) continue;
    spot.OnDrop();
    piece->OnDrop();
    break;
  }
  if (engine::SceneObject* o = dragObj.get()) {
    o->transform().SetLocalPosition(piece->startLocalPos);
    // The order is shifted, not stored, so each lift needs exactly one matching drop: with a shift
    // of 5, order 2 becomes 7 and then 2 again.
    PlacementHelpers::AddSortingOrder(o, -addLayerOrderOnDrag);
  }
  // Needed after a miss too, since this call is what lets the next press in.
  WinCheck();
}

void KvDragOnDropSpot::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvDragOnDropSpot::WinCheck() {
  for (const Drag& piece : draggableObject) {
    if (!piece.IsCompleted()) {
      canClick = true;
      return;
    }
  }
  // `canClick` is left false here, which keeps a won board closed to presses.
  FinishSolved(&onComplete);
}

void KvDragOnDropSpot::PutBack(Drag& piece) {
  engine::SceneObject* o = dragObj.get();
  if (!o) return;
  PlacementHelpers::SetColliderEnabled(o, true);
  o->transform().SetLocalPosition(piece.startLocalPos);
  PlacementHelpers::AddSortingOrder(o, -addLayerOrderOnDrag);
}

void KvDragOnDropSpot::ClearBusyLatches() {
  if (isDragging) {
    // Cleared first, so a release arriving later returns early and cannot lower the sorting order
    // twice.
    isDragging = false;
    if (Drag* piece = Dragged()) PutBack(*piece);
  }
  if (!finished()) canClick = true;
}

ENGINE_REGISTER_TYPE(KvDragOnDropSpot::DraggableObject) {
  t.Field("dropSpot", &KvDragOnDropSpot::DraggableObject::dropSpot);
  t.Field("onDrop", &KvDragOnDropSpot::DraggableObject::onDrop);
  t.Field("IsCompleted", &KvDragOnDropSpot::DraggableObject::IsCompleted);
}

ENGINE_REGISTER_TYPE(KvDragOnDropSpot::Drag) {
  t.Field("objToDrag", &KvDragOnDropSpot::Drag::objToDrag);
  t.Field("dropSpot", &KvDragOnDropSpot::Drag::dropSpot);
  t.Field("onDrag", &KvDragOnDropSpot::Drag::onDrag);
  t.Field("onRelease", &KvDragOnDropSpot::Drag::onRelease);
  t.Field("onComplete", &KvDragOnDropSpot::Drag::onComplete);
  t.Field("startLocalPos", &KvDragOnDropSpot::Drag::startLocalPos);
  // Completion is read from this count, not from the spots' `IsCompleted` flags, so data that
  // presets one must preset the other to match.
  t.Field("dropAmount", &KvDragOnDropSpot::Drag::dropAmount);
}

ENGINE_REGISTER_TYPE(KvDragOnDropSpot) {
  t.Field("canPlay", &KvDragOnDropSpot::canPlay);
  t.Field("addLayerOrderOnDrag", &KvDragOnDropSpot::addLayerOrderOnDrag);
  t.Field("draggableObject", &KvDragOnDropSpot::draggableObject);
  t.Field("onComplete", &KvDragOnDropSpot::onComplete);
  t.Field("canClick", &KvDragOnDropSpot::canClick);
  t.Field("isDragging", &KvDragOnDropSpot::isDragging);
  t.Field("dragObj", &KvDragOnDropSpot::dragObj);
  t.Field("dragId", &KvDragOnDropSpot::dragId);
  t.Field("mainCam", &KvDragOnDropSpot::mainCam);
  t.Property("CanPlay", &KvDragOnDropSpot::CanPlay, &KvDragOnDropSpot::SetCanPlay);
  t.Method("DraggableObjId", &KvDragOnDropSpot::DraggableObjId);
  t.Method("WinCheck", &KvDragOnDropSpot::WinCheck);
}
