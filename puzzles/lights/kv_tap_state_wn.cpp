/*
 * Flips groups of on/off fields on a tap and closes the board once each field matches its target.
 * Start settles what each field switches and records its state; a press then runs through
 * OnButtonClick, Flip, LightLamps and WinCheck in one call. Two members tie these together:
 * correct, a running count that Flip adjusts and CountCorrect rebuilds, and canClick, which stays
 * false after a solve. The lamps follow correct, while the win test reads the fields themselves.
 */
#include "puzzles/lights/kv_tap_state_wn.h"

#include "engine/core/registration.h"
#include "level/events/kv_event.h"
#include "puzzles/lights/light_helpers.h"

void KvTapStateWN::Start() {
  for (Field& f : field) {
    if (activateSelf) {
      if (activateSpriteRenderer) {
        f.renderer = f.button ? f.button->GetComponent<engine::SpriteRenderer>() : nullptr;
      } else {
        f.objToActivate = f.button;
      }
    }
    // Read only after the target above is settled, since State looks at renderer or objToActivate.
    f.startState = State(f);
  }
  CountCorrect();
  LightLamps();
}

void KvTapStateWN::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !hitObject) return;
  OnButtonClick(FieldOf(hitObject.gameObject.get()));
}

// A skip changes nothing here.
void KvTapStateWN::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvTapStateWN::ResetStates() {
  for (Field& f : field) SetState(f, f.startState);
  CountCorrect();
  LightLamps();
  // Lifts the latch a solve leaves behind. The finish claim is not undone here, so solving again
  // in the same play announces nothing.
  canClick = true;
  UnlockInput();
}

void KvTapStateWN::OnButtonClick(Field* f) {
  if (!f || !canClick) return;
  canClick = false;
  onClick.InvokeEvents();
  LockInput();
  Flip(*f);
  // A neighbour listed twice is flipped twice and ends unchanged; one that is no field is skipped.
  // On a free toggle board the objects are switched directly, so correct does not follow them.
  for (const auto& n : f->neighbor) {
    if (canBeFinished) {
      if (Field* other = FieldOf(n.get())) Flip(*other);
    } else if (engine::SceneObject* o = n.get()) {
      o->SetActive(!o->activeSelf());
    }
  }
  LightLamps();
  WinCheck();
}

bool KvTapStateWN::State(const Field& f) const {
  if (activateSpriteRenderer) return f.renderer && f.renderer->enabled();
  return f.objToActivate && f.objToActivate->activeSelf();
}

void KvTapStateWN::SetState(Field& f, bool on) {
  if (activateSpriteRenderer) {
    if (f.renderer) f.renderer->SetEnabled(on);
  } else if (f.objToActivate) {
    f.objToActivate->SetActive(on);
  }
}

void KvTapStateWN::Flip(Field& f) {
  SetState(f, !State(f));
  // For a field meant to be on, off to on adds 1 and on to off takes 1 away, which spares a
  // recount.
  correct += State(f) == f.shouldBeActive ? 1 : -1;
}

KvTapStateWN::Field* KvTapStateWN::FieldOf(const engine::SceneObject* button) {
  if (!button) return nullptr;
  for (Field& f : field)
    if (f.button.get() == button) return &f;
  return nullptr;
}

void KvTapStateWN::CountCorrect() {
  correct = 0;
  for (const Field& f : field)
    if (State(f) == f.shouldBeActive) ++correct;
}

void KvTapStateWN::LightLamps() {
  if (!useLightIndicator) return;
  for (size_t j = 0; j < lampIndicator.size(); ++j) {
    const LampIndicator& lamp = lampIndicator[j];
    // With correct at 1, lamp 0 is lit and lamp 1 is not; a count above the number of lamps lights
    // them all.
    const bool lit = int(j) < correct;
    engine::SceneObject* on = (lit ? lamp.correct : lamp.wrong).get();
    engine::SceneObject* off = (lit ? lamp.wrong : lamp.correct).get();
    // Faded lamps are told by the fader on the lit picture.
    if (lamp.correct && lamp.correct->GetComponent<KvSpriteFader>()) {
      LightHelpers::Fade(on ? on->GetComponent<KvSpriteFader>() : nullptr, true, true);
      LightHelpers::Fade(off ? off->GetComponent<KvSpriteFader>() : nullptr, false, true);
    } else {
      if (on) on->SetActive(true);
      if (off) off->SetActive(false);
    }
  }
}

void KvTapStateWN::WinCheck() {
  // Input is freed ahead of each exit below; only a full match leaves canClick false.
  UnlockInput();
  if (!canBeFinished) {
    canClick = true;
    return;
  }
  for (const Field& f : field)
    if (State(f) != f.shouldBeActive) {
      canClick = true;
      return;
    }
  if (!ClaimFinish()) return;
  AnnounceReactions(reactionIdOnFinish);
  SetEndFinishOwnMarker();
  onFinish.InvokeEvents();
}

ENGINE_REGISTER_TYPE(KvTapStateWN::Field) {
  t.Field("activateSelf", &KvTapStateWN::Field::activateSelf);
  t.Field("cantBeCorrect", &KvTapStateWN::Field::cantBeCorrect);
  t.Field("button", &KvTapStateWN::Field::button);
  t.Field("objToActivate", &KvTapStateWN::Field::objToActivate);
  t.Field("neighbor", &KvTapStateWN::Field::neighbor);
  t.Field("shouldBeActive", &KvTapStateWN::Field::shouldBeActive);
  t.Field("renderer", &KvTapStateWN::Field::renderer);
  t.Field("startState", &KvTapStateWN::Field::startState);
}

ENGINE_REGISTER_TYPE(KvTapStateWN::LampIndicator) {
  t.Field("correct", &KvTapStateWN::LampIndicator::correct);
  t.Field("wrong", &KvTapStateWN::LampIndicator::wrong);
}

// Board data and wiring find members by these strings, so renaming one breaks boards that use it.
ENGINE_REGISTER_TYPE(KvTapStateWN) {
  t.Field("canPlay", &KvTapStateWN::canPlay);
  t.Field("canBeFinished", &KvTapStateWN::canBeFinished);
  t.Field("activateSelf", &KvTapStateWN::activateSelf);
  t.Field("activateSpriteRenderer", &KvTapStateWN::activateSpriteRenderer);
  t.Field("field", &KvTapStateWN::field);
  t.Field("onFinish", &KvTapStateWN::onFinish);
  t.Field("reactionIdOnFinish", &KvTapStateWN::reactionIdOnFinish);
  t.Field("useLightIndicator", &KvTapStateWN::useLightIndicator);
  t.Field("lampIndicator", &KvTapStateWN::lampIndicator);
  t.Field("onClick", &KvTapStateWN::onClick);
  t.Field("canClick", &KvTapStateWN::canClick);
  t.Field("correct", &KvTapStateWN::correct);
  t.Property("CanPlay", &KvTapStateWN::CanPlay, &KvTapStateWN::SetCanPlay);
  t.Method("ResetStates", &KvTapStateWN::ResetStates);
}
