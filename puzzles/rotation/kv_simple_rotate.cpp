/*
 * Turns one object when its own collider is pressed. An accepted press first starts the delayed
 * events, then either sets the angle outright through SetAngle or runs LerpAngle as a routine.
 * SetAngle and LerpForAngle also serve authored wiring, which skips the useTasks check.
 */
#include "puzzles/rotation/kv_simple_rotate.h"

#include "engine/core/registration.h"
#include "level/minigame/minigame_helpers.h"

void KvSimpleRotate::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  if (useTasks) return;
  MiniGameInputController::Pressed(position, hitObject);
  if (!hitObject || hitObject.gameObject.get() != &gameObject()) return;
  for (const EventToInvoke& e : eventsToInvoke) StartRoutine(InvokeEvent(e.delayTime, e.eventToTrigger));
  if (lerpTime == 0) {
    SetAngle(angle);
  } else {
    StartRoutine(LerpAngle(angle));
  }
}

// A skip changes nothing here.
void KvSimpleRotate::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvSimpleRotate::SetAngle(float an) {
  // x and y are written as zero, so any tilt on those axes is lost; calling this again with the
  // same angle changes nothing.
  if (engine::SceneObject* o = objectToRotate.get()) o->transform().SetLocalEulerAngles({0, 0, an});
}

void KvSimpleRotate::LerpForAngle(float /*an*/) { StartRoutine(LerpAngle(angle)); }

engine::Routine KvSimpleRotate::LerpAngle(float an) {
  LockInputFor(lerpTime);
  engine::Ref<engine::SceneObject> o = objectToRotate;
  if (!o) co_return;
  const engine::Quaternion from = o->transform().localRotation();
  // Multiplying onto the current rotation makes turns add up: with `an` at 90, four presses end at
  // 90, 180, 270 and 0.
  const engine::Quaternion to = from * engine::Quaternion::AngleAxis(an, {0, 0, 1});
  engine::Routine turn = MinigameHelpers::Turn(o, from, to, lerpTime);
  co_await turn;
}

engine::Routine KvSimpleRotate::InvokeEvent(float delayTime, engine::EventList<> ue) {
  // Without a delay there is no wait, so the events fire during the press itself.
  if (delayTime > 0) co_await engine::WaitForSeconds(delayTime);
  ue.Invoke();
}

ENGINE_REGISTER_TYPE(KvSimpleRotate) {
  t.Field("useTasks", &KvSimpleRotate::useTasks);
  t.Field("objectToRotate", &KvSimpleRotate::objectToRotate);
  t.Field("angle", &KvSimpleRotate::angle);
  t.Field("lerpTime", &KvSimpleRotate::lerpTime);
  t.Field("eventsToInvoke", &KvSimpleRotate::eventsToInvoke);
  t.Method("SetAngle", &KvSimpleRotate::SetAngle);
  t.Method("LerpForAngle", &KvSimpleRotate::LerpForAngle);
  t.Method("SetLerpSpeed", &KvSimpleRotate::SetLerpSpeed);
  t.Method("LerpAngle", &KvSimpleRotate::LerpAngle);
}
