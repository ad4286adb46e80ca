/*
 * Handles one connect-the-dots puzzle from press to verdict. Pressed shuts out further presses
 * with both `canClick` and the input lock, then either reopens both (a refused press, or dots
 * still to come) or leaves them shut for JudgeFigure. The figure is never compared as a whole:
 * each press updates `canWin`, and JudgeFigure only reads it after the delay. From there a wrong
 * figure goes to Wipe, which restores the starting state, and a right one goes to the finish and
 * keeps `canClick` false.
 */
#include "puzzles/sequences/kv_sequence_connection.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/render/sprite_renderer.h"
#include "level/events/kv_event_controller.h"

// Restarts a judgement that a deactivation cut short. The lock is taken again first, because
// JudgeFigure ends by releasing it.
void KvSequenceConnection::OnEnable() {
  MiniGameInputController::OnEnable();
  if (!judgement_.TakeKept()) return;
  LockInput();
  judgement_.Start(*this, JudgeFigure());
}

// A skip changes nothing here.
void KvSequenceConnection::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

// Each press that gets past the first test takes the lock, so every return below has to give it
// back or pass it on to the judgement. After a right figure `canClick` is still false, which
// refuses all later presses.
void KvSequenceConnection::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canClick || !canPlay || !hitObject) return;
  canClick = false;
  LockInput();
  const engine::SceneObject* hit = hitObject.gameObject.get();
  // If two entries name the same object, the first one is taken.
  int dot = -1;
  for (size_t i = 0; i < objectToConnect.size(); ++i)
    if (objectToConnect[i].obj.get() == hit) {
      dot = int(i);
      break;
    }
  // The test for -1 must come first, since the last test indexes the list with `dot`.
  if (dot < 0 || dot == currentIndex || objectToConnect[size_t(dot)].isPressed) {
    canClick = true;
    UnlockInput();
    return;
  }
  onClick.InvokeEvents();
  Connection& pressed = objectToConnect[size_t(dot)];
  if (KvSpriteFader* light = pressed.fadeToggle.get()) light->FadeIn(true);
  pressed.isPressed = true;
  if (!pressed.onClick.empty())
    if (KvEventController* runner = KvEventController::Instance()) runner->InvokeEvents(pressed.onClick);
  // The first press of an attempt has no previous dot and draws nothing. The line must be drawn
  // before `currentIndex` moves on, because its start is read from there.
  if (currentIndex >= 0) {
    const engine::SceneObject* from = objectToConnect[size_t(currentIndex)].obj.get();
    if (from && pressed.obj) DrawLine(from->transform().position(), pressed.obj->transform().position());
  }
  currentIndex = dot;
  // With presses 0 1 3 2, the third has dot 3 against count 2, so `canWin` drops to false. Later
  // matching presses do not raise it again; only Wipe does.
  ++currentClick;

  // The k-th press of an attempt (from 0) must be dot k.
  if (currentIndex != currentClick) canWin = false;
  // With four dots the count runs 0 to 3: after the third press 2 + 1 < 4 reopens input, after the
  // fourth 3 + 1 is not below 4 and the figure is judged.
  if (currentClick + 1 < int32_t(objectToConnect.size())) {
    UnlockInput();
    canClick = true;
    return;
  }
  judgement_.Start(*this, JudgeFigure());  // input stays locked
}

// Places, stretches and turns one copy, and turns it on last, so an inactive template shows
// nothing until the line is in place.
engine::SceneObject* KvSequenceConnection::DrawLine(engine::Vector3 from, engine::Vector3 to) {
  if (!line || !linesContainer) {
    engine::Debug::LogError("KvSequenceConnection '" + gameObject().name() + "': no line template or lines container");
    return nullptr;
  }
  engine::SceneObject* copy = engine::Instantiate(*line, linesContainer.get());
  // The midpoint suits a sprite centred on its object: stretching then reaches both dots equally.
  copy->transform().SetPosition((from + to) * 0.5f);
  const engine::Vector3 d = to - from;
  float width = 0;
  // The width is read before the copy is stretched or turned. A sprite 2 units wide between dots
  // 2.83 apart gets an x scale of about 1.41.
  if (auto* sprite = copy->GetComponentInChildren<engine::SpriteRenderer>(true)) width = sprite->bounds().size().x;
  const float length = d.magnitude();
  // A template without a sprite width stretches as if it were one unit long.
  copy->transform().SetLocalScale({width > 0 ? length / width : length, 1, 1});
  // From (1, 1) to (3, -1) the difference is (2, -2), which gives -45 degrees.
  copy->transform().SetEulerAngles({0, 0, std::atan2(d.y, d.x) * engine::kRad2Deg});
  copy->SetActive(true);
  return copy;
}

// Entered with input locked, by Pressed or by OnEnable, and releases it whatever the verdict.
engine::Routine KvSequenceConnection::JudgeFigure() {
  if (winCheckDelay > 0) co_await engine::WaitForSeconds(winCheckDelay);
  // Reported before any event fires, so a list that deactivates the puzzle does not find the
  // judgement still pending.
  judgement_.Ended();
  UnlockInput();
  if (!canWin) {
    Wipe();
    co_return;
  }
  // The claim comes before both the marker and `onFinish`, so a second claim in the same play
  // fires neither.
  if (!ClaimFinish()) co_return;  // dots stay closed
  SetEndFinishOwnMarker();
  onFinish.InvokeEvents();
}

// `onReset` fires first, while the lights and lines of the wrong figure are still there.
void KvSequenceConnection::Wipe() {
  onReset.InvokeEvents();
  for (Connection& c : objectToConnect) {
    c.isPressed = false;
    if (KvSpriteFader* light = c.fadeToggle.get()) light->FadeOut(true);
  }
  if (engine::SceneObject* lines = linesContainer.get()) {
    // Walking from the end keeps the remaining indexes valid if destroying a child shortens the
    // list. Everything under the container goes, not only drawn lines, so nothing else should be
    // kept there.
    const auto& children = lines->transform().children();
    for (size_t i = children.size(); i-- > 0;) engine::Destroy(children[i]);
  }
  // -1 in both makes the next press the first of a new attempt, compared as 0 against 0.
  currentIndex = currentClick = -1;
  canClick = canWin = true;
}

ENGINE_REGISTER_TYPE(KvSequenceConnection::Connection) {
  t.Field("obj", &KvSequenceConnection::Connection::obj);
  t.Field("fadeToggle", &KvSequenceConnection::Connection::fadeToggle);
  t.Field("onClick", &KvSequenceConnection::Connection::onClick);
  t.Field("isPressed", &KvSequenceConnection::Connection::isPressed);
}

// The strings are the names authored data uses, so renaming a member must leave them alone.
// "canPlay" reaches the field directly and "CanPlay" goes through the accessors to the same flag.
ENGINE_REGISTER_TYPE(KvSequenceConnection) {
  t.Field("canPlay", &KvSequenceConnection::canPlay);
  t.Field("winCheckDelay", &KvSequenceConnection::winCheckDelay);
  t.Field("objectToConnect", &KvSequenceConnection::objectToConnect);
  t.Field("line", &KvSequenceConnection::line);
  t.Field("linesContainer", &KvSequenceConnection::linesContainer);
  t.Field("onClick", &KvSequenceConnection::onClick);
  t.Field("onFinish", &KvSequenceConnection::onFinish);
  t.Field("onReset", &KvSequenceConnection::onReset);
  t.Field("currentIndex", &KvSequenceConnection::currentIndex);
  t.Field("currentClick", &KvSequenceConnection::currentClick);
  t.Field("canClick", &KvSequenceConnection::canClick);
  t.Field("canWin", &KvSequenceConnection::canWin);
  t.Property("CanPlay", &KvSequenceConnection::CanPlay, &KvSequenceConnection::SetCanPlay);
}
