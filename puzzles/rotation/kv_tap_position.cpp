/*
 * Raises the tapped item by a notch, or sends it back to its start from the top, and closes the
 * board when the notch counters all match. A press is matched to an item and passes through OnTap
 * to MoveObj, which changes the counter at once and leaves the glide to the NotchMover. CheckWin
 * runs when a glide arrives, or directly for an item without an object.
 */
#include "puzzles/rotation/kv_tap_position.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registration.h"

void KvTapPosition::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (finished || !hitObject) return;
  // The search goes on after a match, so entries that share one collider object all step on the
  // same press.
  for (size_t i = 0; i < tapObjects.size(); ++i) {
    const engine::Collider2D* c = tapObjects[i].coll.get();
    if (c && &c->gameObject() == hitObject.gameObject.get()) OnTap(int(i));
  }
}

// A skip changes nothing here.
void KvTapPosition::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvTapPosition::OnTap(int index) {
  // The move comes first, so one with no duration can finish the board before onTap runs.
  MoveObj(index);
  onTap.InvokeEvents();
}

void KvTapPosition::MoveObj(int index) {
  if (index < 0 || index >= int(tapObjects.size())) return;
  TapObject& item = tapObjects[size_t(index)];
  // With 3 segments the counter runs 0, 1, 2, 3 and then 0 again.
  if (item.currSegment >= item.segments) {  // the top (or authored above it)
    item.currSegment = 0;
    MoveObjDown(index);
    return;
  }
  item.currSegment += 1;
  if (!item.obj) {
    CheckWin();
    return;
  }
  // A track from y 0 to y 3 with 3 segments gives a notch of 1. The absolute value makes a step go
  // up even when endPos is the lower one.
  const float notch = item.segments > 0 ? std::fabs(item.startPos.y - item.endPos.y) / float(item.segments) : 0.0f;
  // Counts from where the item will rest, not where it is: a tap half way from 0 to 1 aims at 2,
  // not at 1.5.
  const engine::Vector3 to = moves_.Resting(size_t(index), *item.obj) + engine::Vector3(0, notch, 0);
  // The callback runs later, so it keeps the index and looks the item up again.
  moves_.Move(*this, size_t(index), item.obj, to, item.animationDuration, [this, index] {
    const TapObject& moved = tapObjects[size_t(index)];
    engine::Debug::Log((moved.obj ? moved.obj->name() : std::string()) + " " + std::to_string(moved.currSegment));
    CheckWin();
  });
}

void KvTapPosition::MoveObjDown(int index) {
  if (index < 0 || index >= int(tapObjects.size())) return;
  const TapObject& item = tapObjects[size_t(index)];
  if (!item.obj) {
    CheckWin();
    return;
  }
  moves_.Move(*this, size_t(index), item.obj, item.startPos, item.animationDuration, [this] { CheckWin(); });
}

void KvTapPosition::CheckWin() {
  for (const TapObject& item : tapObjects)
    if (item.currSegment < 0 || uint32_t(item.currSegment) != item.finalSegment) return;
  finished = true;
  CompleteMinigame();
}

void KvTapPosition::CompleteMinigame() {
  // A second win in the same play stops here, without the log line or the marker.
  if (!ClaimFinish()) return;
  engine::Debug::Log(kCompletedLog);
  SetEndFinishOwnMarker();
}

ENGINE_REGISTER_TYPE(KvTapPosition::TapObject) {
  t.Field("coll", &KvTapPosition::TapObject::coll);
  t.Field("obj", &KvTapPosition::TapObject::obj);
  t.Field("startPos", &KvTapPosition::TapObject::startPos);
  t.Field("endPos", &KvTapPosition::TapObject::endPos);
  t.Field("finalSegment", &KvTapPosition::TapObject::finalSegment);
  t.Field("segments", &KvTapPosition::TapObject::segments);
  t.Field("animationDuration", &KvTapPosition::TapObject::animationDuration);
  t.Field("currSegment", &KvTapPosition::TapObject::currSegment);
}

ENGINE_REGISTER_TYPE(KvTapPosition) {
  t.Field("finished", &KvTapPosition::finished);
  t.Field("tapObjects", &KvTapPosition::tapObjects);
  t.Field("onTap", &KvTapPosition::onTap);
}
