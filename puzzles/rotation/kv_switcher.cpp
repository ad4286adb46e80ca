/*
 * Moves switch handles one notch per tap on tracks that share a single up/down flag. A press that
 * hits a switch's object announces the click reactions, then picks the direction, advances the
 * notch index, fires that notch's events and starts the slide. The index changes at the tap while
 * the handle follows over time, and the win test runs from the slide's arrival callback.
 */
#include "puzzles/rotation/kv_switcher.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/events/kv_event.h"

void KvSwitcher::Start() {
  for (const Switcher& s : switchers)
    if (s.segments < 2)
      engine::Debug::LogWarning("KvSwitcher " + gameObject().name() + ": a switch needs at least 2 segments, it has " +
                                std::to_string(s.segments));
}

void KvSwitcher::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !hitObject) return;
  // The loop does not stop at a match, so switches whose colliders sit on the same object all move
  // on one tap.
  for (size_t i = 0; i < switchers.size(); ++i) {
    const engine::Collider2D* c = switchers[i].coll.get();
    if (c && &c->gameObject() == hitObject.gameObject.get()) OnTap(int(i));
  }
}

// A skip changes nothing here.
void KvSwitcher::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvSwitcher::OnTap(int index) {
  CallReactionOnClick();
  MoveObj(index);
}

void KvSwitcher::CallReactionOnClick() {
  for (const KvEvent& e : onClick.events) AnnounceReactions(e.reactionId);
}

void KvSwitcher::MoveObj(int index) {
  if (index < 0 || index >= int(switchers.size())) return;
  Switcher& s = switchers[size_t(index)];
  // The turn is decided before the step: with 4 segments, a switch at notch 3 flips the flag to
  // down and goes to 2, and one at 0 with the flag down flips it up and goes to 1.
  if (s.currSegment + 1 == s.segments) direction = false;
  if (s.currSegment == 0 && !direction) direction = true;
  s.currSegment += direction ? 1 : -1;
  if (s.currSegment >= 0 && s.currSegment < int(s.eventsOnSegment.size()))
    s.eventsOnSegment[size_t(s.currSegment)].InvokeEvents();
  // With no handle to slide there is no arrival to wait for, so the win test runs at once.
  if (!s.obj) {
    CheckWin();
    return;
  }
  // A track from y 0 to 4 with 4 segments gives a notch of 1; zero segments give 0 instead of a
  // division by zero.
  const float notch = s.segments > 0 ? std::fabs(s.startPos.y - s.endPos.y) / float(s.segments) : 0.0f;
  const engine::Vector3 to = moves_.Resting(size_t(index), *s.obj) + engine::Vector3(0, direction ? notch : -notch, 0);
  moves_.Move(*this, size_t(index), s.obj, to, s.animationDuration, [this] { CheckWin(); });
}

void KvSwitcher::CheckWin() {
  // The sign test comes first because a negative index cast to unsigned would become a huge notch
  // number.
  for (const Switcher& s : switchers)
    if (s.currSegment < 0 || uint32_t(s.currSegment) != s.finalSegment) return;
  CompleteMinigame();
}

void KvSwitcher::CompleteMinigame() { FinishSolved(); }

ENGINE_REGISTER_TYPE(KvSwitcher::Switcher) {
  t.Field("coll", &KvSwitcher::Switcher::coll);
  t.Field("obj", &KvSwitcher::Switcher::obj);
  t.Field("startPos", &KvSwitcher::Switcher::startPos);
  t.Field("endPos", &KvSwitcher::Switcher::endPos);
  t.Field("finalSegment", &KvSwitcher::Switcher::finalSegment);
  t.Field("segments", &KvSwitcher::Switcher::segments);
  t.Field("animationDuration", &KvSwitcher::Switcher::animationDuration);
  t.Field("eventsOnSegment", &KvSwitcher::Switcher::eventsOnSegment);
  t.Field("currSegment", &KvSwitcher::Switcher::currSegment);
}

ENGINE_REGISTER_TYPE(KvSwitcher) {
  t.Field("canPlay", &KvSwitcher::canPlay);
  t.Field("switchers", &KvSwitcher::switchers);
  t.Field("onClick", &KvSwitcher::onClick);
  t.Field("direction", &KvSwitcher::direction);
  t.Method("CanPlay", &KvSwitcher::CanPlay);
}
