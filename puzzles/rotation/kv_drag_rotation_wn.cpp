/*
 * Follows a finger around one of several linked pieces and tests the whole board when it lets go.
 * Pressed finds the entry whose object was hit and stores its index, rotation and finger angle;
 * Drag sets the held piece from those stored values and passes the change of each step on to its
 * neighbours. Released ends the hold before it runs WinCheck, which either reopens the input or
 * starts one easing for each targeted piece and a routine that waits for the slowest. `canRotate`
 * guards both the drag and the check, so a closed board takes no further turns.
 */
#include "puzzles/rotation/kv_drag_rotation_wn.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "puzzles/common/dial_helpers.h"

float KvDragRotationWN::ObjRotation::GetCurrentRot() const {
  return obj ? obj->transform().eulerAngles().z : 0.0f;
}

void KvDragRotationWN::Start() {
  cam = engine::Camera::main();
  camZ = cam ? cam->transform().position().z : 0.0f;
  canRotate = true;
  for (ObjRotation& o : obj) {
    // fmod keeps the sign, so 450 becomes 90 and -450 becomes -90.
    o.correctAngle = std::fmod(o.correctAngle, 360.0f);
    o.allowedAngleOffset = std::fmod(o.allowedAngleOffset, 360.0f);
    if (!o.obj) engine::Debug::LogError("KvDragRotationWN " + gameObject().name() + ": a piece entry has no object; it is passed over");
  }
}

int KvDragRotationWN::IndexOf(const engine::SceneObject* o) const {
  // Without this test a null object would match the first entry that has no piece.
  if (!o) return -1;
  for (size_t i = 0; i < obj.size(); ++i)
    if (obj[i].obj.get() == o) return int(i);
  return -1;
}

float KvDragRotationWN::PointerAngle(engine::Vector3 mousePos, const engine::SceneObject& piece) const {
  return DialHelpers::Angle(cam.get(), camZ, mousePos, piece.transform().position());
}

// ---- touches ----

void KvDragRotationWN::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !canRotate || !hitObject) return;
  // Objects that belong to no entry give -1, so touching them starts no drag and fires no events.
  const int index = IndexOf(hitObject.gameObject.get());
  if (index < 0) return;
  isRotating = true;
  onClick.InvokeEvents();
  SetRotationObject(index, position);
  onStartDrag.InvokeEvents();
}

void KvDragRotationWN::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (isRotating) Drag(position);
}

void KvDragRotationWN::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  if (!isRotating) return;
  // Cleared before the events and the check, so the hold is already over when onEndDrag's
  // listeners run.
  isRotating = false;
  onEndDrag.InvokeEvents();
  WinCheck();
}

// A skip changes nothing here.
void KvDragRotationWN::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// ---- the drag ----

void KvDragRotationWN::SetRotationObject(int index, engine::Vector3 mousePos) {
  // A refused call keeps the former selection and press values as they were.
  if (!canRotate || index < 0 || index >= int(obj.size()) || !obj[size_t(index)].obj) return;
  selectedObjIndex = index;
  selectedObj = obj[size_t(index)].obj;
  startPos = mousePos;
  startRot = selectedObj->transform().rotation();
  toMouseRot = DialHelpers::AboutZ(PointerAngle(mousePos, *selectedObj));
}

void KvDragRotationWN::Drag(engine::Vector3 mousePos) {
  engine::SceneObject* piece = selectedObj.get();
  if (!canRotate || !piece || mousePos == startPos) return;
  const engine::Quaternion now = DialHelpers::AboutZ(PointerAngle(mousePos, *piece));
  // Read before the piece is turned, because neighbours move by the change of this step alone.
  // From 350 to 10 that change comes out as -20, not 340: an ordinary neighbour turns by -20 and a
  // `goReverse` one by 20.
  const float before = piece->transform().eulerAngles().z;
  // Computed from the press each time, so rounding does not build up over a long drag: a piece at
  // 30, pressed at finger angle 80 and dragged to 100, stands at 30 + 100 - 80 = 50.
  piece->transform().SetRotation(startRot * now * engine::Quaternion::Inverse(toMouseRot));
  const ObjRotation& held = obj[size_t(selectedObjIndex)];
  if (engine::SceneObject* panel = held.minipanelObj.get()) panel->transform().SetRotation(piece->transform().rotation());
  // The same turn as before - after, taken the short way round.
  RotateNeighbours(engine::mathf::DeltaAngle(piece->transform().eulerAngles().z, before));
}

void KvDragRotationWN::RotateNeighbours(float zAngle) {
  if (selectedObjIndex < 0 || selectedObjIndex >= int(obj.size())) return;
  for (const Neighbor& n : obj[size_t(selectedObjIndex)].neighbor) {
    // A link counts only if its object is also the piece of an entry, as that entry supplies the
    // mini panel. Null and unlisted links are passed over. Their own links are not followed, so
    // two pieces that name each other cannot loop.
    const int j = IndexOf(n.neighbor.get());
    if (j < 0) continue;
    const ObjRotation& linked = obj[size_t(j)];
    linked.obj->transform().Rotate({0, 0, n.goReverse ? -zAngle : zAngle});
    if (engine::SceneObject* panel = linked.minipanelObj.get())
      panel->transform().SetRotation(linked.obj->transform().rotation());
  }
}

// ---- the check and the win ----

bool KvDragRotationWN::AllHaveSameRot(int index) const {
  if (index < 0 || index >= int(obj.size())) return false;
  const ObjRotation& centre = obj[size_t(index)];
  // The one angle and offset of this entry serve for the whole comparison; the other pieces'
  // offsets play no part. With this piece at 100 and an offset of 5, one at 103 fits and one at
  // 110 does not.
  const float angle = centre.GetCurrentRot();
  return std::all_of(obj.begin(), obj.end(), [&](const ObjRotation& o) {
    // Entries without a piece pass, since their angle would read as 0 and could fail the board.
    return !o.obj || DialHelpers::InWindow(o.GetCurrentRot(), angle, centre.allowedAngleOffset);
  });
}

void KvDragRotationWN::WinCheck() {
  if (!canRotate) return;
  // A failed check gives this lock back before returning; a passed one keeps it through the
  // easings until WaitToFinish releases it.
  LockInput();
  for (size_t i = 0; i < obj.size(); ++i) {
    const ObjRotation& o = obj[i];
    if (!o.obj) continue;
    const bool holds = o.allNeighborsSameRot ? AllHaveSameRot(int(i))
                                             : DialHelpers::InWindow(o.GetCurrentRot(), o.correctAngle, o.allowedAngleOffset);
    if (!holds) {
      UnlockInput();
      return;
    }
  }
  canRotate = false;
  // Drag needs a selected piece, so dropping it here also lets go of the finger's target.
  selectedObj = {};
  float longest = 0;
  for (const ObjRotation& o : obj) {
    // Pieces that only have to match the others have no angle to ease onto and stay where they
    // were left.
    if (o.allNeighborsSameRot || !o.obj) continue;
    StartRoutine(RotateFinish(o.obj, o.correctAngle, o.rotationTime));
    // The easings run side by side, so the wait is the largest time and not the sum: 0.2 and 0.5
    // seconds give 0.5. Without targeted pieces it stays 0.
    longest = std::max(longest, o.rotationTime);
  }
  StartRoutine(WaitToFinish(longest));
}

engine::Routine KvDragRotationWN::RotateFinish(engine::Ref<engine::SceneObject> piece, float newAngle, float time) {
  engine::Routine ease = DialHelpers::EaseTo(std::move(piece), newAngle, time);
  co_await ease;
}

engine::Routine KvDragRotationWN::WaitToFinish(float time) {
  co_await engine::WaitForSeconds(time);
  // The input is unlocked first, so onFinish's listeners run after this board has given its lock
  // back.
  UnlockInput();
  FinishSolved(&onFinish);
}

void KvDragRotationWN::ClearBusyLatches() {
  isRotating = false;
  // A win cut off during its easings has cleared `canRotate` without finishing; setting it again
  // lets the board be solved. A finished board stays closed.
  if (!finished()) canRotate = true;
}

ENGINE_REGISTER_TYPE(KvDragRotationWN::Neighbor) {
  t.Field("neighbor", &KvDragRotationWN::Neighbor::neighbor);
  t.Field("goReverse", &KvDragRotationWN::Neighbor::goReverse);
}

ENGINE_REGISTER_TYPE(KvDragRotationWN::ObjRotation) {
  t.Field("obj", &KvDragRotationWN::ObjRotation::obj);
  t.Field("minipanelObj", &KvDragRotationWN::ObjRotation::minipanelObj);
  t.Field("allowedAngleOffset", &KvDragRotationWN::ObjRotation::allowedAngleOffset);
  t.Field("correctAngle", &KvDragRotationWN::ObjRotation::correctAngle);
  t.Field("rotationTime", &KvDragRotationWN::ObjRotation::rotationTime);
  t.Field("allNeighborsSameRot", &KvDragRotationWN::ObjRotation::allNeighborsSameRot);
  t.Field("neighbor", &KvDragRotationWN::ObjRotation::neighbor);
}

ENGINE_REGISTER_TYPE(KvDragRotationWN) {
  t.Field("canPlay", &KvDragRotationWN::canPlay);
  t.Field("obj", &KvDragRotationWN::obj);
  t.Field("onClick", &KvDragRotationWN::onClick);
  t.Field("onStartDrag", &KvDragRotationWN::onStartDrag);
  t.Field("onEndDrag", &KvDragRotationWN::onEndDrag);
  t.Field("onFinish", &KvDragRotationWN::onFinish);
  t.Field("selectedObj", &KvDragRotationWN::selectedObj);
  t.Field("selectedObjIndex", &KvDragRotationWN::selectedObjIndex);
  t.Field("camZ", &KvDragRotationWN::camZ);
  t.Field("canRotate", &KvDragRotationWN::canRotate);
  t.Field("isRotating", &KvDragRotationWN::isRotating);
  t.Property("CanPlay", &KvDragRotationWN::CanPlay, &KvDragRotationWN::SetCanPlay);
  // Registered by name as well, so the check can run without a release; its own `canRotate` test
  // then keeps a closed board from winning twice.
  t.Method("WinCheck", &KvDragRotationWN::WinCheck);
  t.Method("AllHaveSameRot", &KvDragRotationWN::AllHaveSameRot);
}
