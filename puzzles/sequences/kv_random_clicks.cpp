/*
 * Runs a board of paired blue and red circles whose accepted colour changes on a timer. Start
 * schedules ChangeState by name; each call draws a colour, and Apply stores it, flips the
 * indicator and has Reshuffle choose which circle of each pair shows. Clicks come in separately
 * through CircleClick, which judges them against currentState and either marks the pair or wipes
 * the marks. The list index joins a blue to its red, while the marks and the hiding draw go by
 * sibling index, so the blues' list order and child order must agree.
 */
#include "puzzles/sequences/kv_random_clicks.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/registration.h"
#include "engine/physics/collider_2d.h"

void KvRandomClicks::Start() {
  FillIDs();
  currentState = ColorState::sBLUE;
  InvokeRepeating(kChangeState, kFirstSwitch, switchTime);
}

// A skip changes nothing here.
void KvRandomClicks::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

int KvRandomClicks::IndexIn(const std::vector<engine::Ref<engine::SceneObject>>& list, const engine::SceneObject* o) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == o) return int(i);
  return -1;
}

engine::SceneObject* KvRandomClicks::At(const std::vector<engine::Ref<engine::SceneObject>>& list, int i) {
  return i >= 0 && i < int(list.size()) ? list[size_t(i)].get() : nullptr;
}

void KvRandomClicks::SetDepth(engine::SceneObject* o, float z) {
  if (!o) return;
  engine::Vector3 p = o->transform().localPosition();
  p.z = z;
  o->transform().SetLocalPosition(p);
}

void KvRandomClicks::SetColliders(engine::SceneObject* o, bool on) {
  if (!o) return;
  for (engine::Collider2D* c : o->GetComponents<engine::Collider2D>()) c->SetEnabled(on);
}

void KvRandomClicks::SetChildActive(const engine::SceneObject* parent, int i, bool on) {
  if (!parent || i < 0 || i >= parent->transform().childCount()) return;
  parent->transform().GetChild(i)->gameObject().SetActive(on);
}

void KvRandomClicks::FillIDs() {
  IDs.clear();
  for (const auto& b : blueCircles)
    if (b) IDs.push_back(b->transform().GetSiblingIndex());
}

void KvRandomClicks::ChangeState() {
  // Returning before the draw leaves the colour and the streak count as they were, so a pause uses
  // up no repeat. The test is the object's activity in the hierarchy, not the component's enabled
  // flag.
  if (!gameObject().activeInHierarchy()) return;
  const ColorState drawn = engine::Random::Range(1, 3) == 1 ? ColorState::sRED : ColorState::sBLUE;
  ColorState next = drawn;
  if (drawn != currentState) {
    // The change itself counts as the first showing: two repeats take the count to 2 and 3, and a
    // third would make it 4 and is turned into the other colour.
    repeateNumber = 1;
  } else if (++repeateNumber >= kMaxRepeats) {
    next = drawn == ColorState::sRED ? ColorState::sBLUE : ColorState::sRED;
    // A forced colour counts from 0 instead of 1, so it can show four times running: the forced
    // switch, then repeats at 1, 2 and 3.
    repeateNumber = 0;
  }
  Apply(next);
}

void KvRandomClicks::Apply(ColorState c) {
  currentState = c;
  engine::SceneObject* blue = controlObject.stateBlue.get();
  engine::SceneObject* red = controlObject.stateRed.get();
  if (c == ColorState::sRED && red) {
    if (blue) blue->SetActive(false);
    red->SetActive(true);
  } else if (c == ColorState::sBLUE && blue) {
    blue->SetActive(true);
    if (red) red->SetActive(false);
  }
  Reshuffle(c);
}

void KvRandomClicks::Reshuffle(ColorState c) {
  const int positions = int(std::max(blueCircles.size(), redCircles.size()));
  for (int i = 0; i < positions; ++i)
    for (engine::SceneObject* circle : {At(blueCircles, i), At(redCircles, i)})
      if (circle) {
        // Both circles of a pair are first shown with colliders off, so nothing of the last board
        // or colour carries over into the passes below.
        circle->SetActive(true);
        SetColliders(circle, false);
      }
  for (int i = 0; i < positions; ++i) {
    if (allowWrongClicks || c == ColorState::sBLUE) SetColliders(At(blueCircles, i), true);
    if (allowWrongClicks || c == ColorState::sRED) SetColliders(At(redCircles, i), true);
  }
  FillIDs();
  const int hide = engine::Random::Range(kFewestHidden, kMostHidden + 1);
  // Erasing each pick keeps the draws distinct, and an emptied list ends the loop: with two blues
  // and a draw of 5, both hide and it stops after two rounds.
  for (int n = 0; n < hide && !IDs.empty(); ++n) {
    const int pick = engine::Random::Range(0, int(IDs.size()));
    if (engine::SceneObject* b = At(blueCircles, IDs[size_t(pick)])) b->SetActive(false);
    IDs.erase(IDs.begin() + pick);
  }
  for (int i = 0; i < positions; ++i) {
    // A red stays shown where its blue was hidden or is absent; elsewhere it goes dark.
    const engine::SceneObject* b = At(blueCircles, i);
    if (b && b->activeSelf())
      if (engine::SceneObject* r = At(redCircles, i)) r->SetActive(false);
  }
}

void KvRandomClicks::CircleClick(engine::SceneObject* go) {
  if (!go) return;
  if (const int i = IndexIn(blueCircles, go); i >= 0) {
    if (currentState == ColorState::sRED) {
      wrongClickEvent.Invoke();
      ClearProgress();
    } else {
      correctClickEvent.Invoke();
      SetDepth(go, kPressedDepth);
      // The hidden partner moves too, so the place keeps its pressed depth when a later reshuffle
      // shows the other colour.
      SetDepth(At(redCircles, i), kPressedDepth);
      SetChildActive(pressedBlues.get(), go->transform().GetSiblingIndex(), true);
    }
  }
  if (const int i = IndexIn(redCircles, go); i >= 0) {
    if (currentState != ColorState::sRED) {
      wrongClickEvent.Invoke();
      ClearProgress();
    } else {
      correctClickEvent.Invoke();
      SetDepth(go, kPressedDepth);
      SetDepth(At(blueCircles, i), kPressedDepth);
      SetChildActive(pressedReds.get(), go->transform().GetSiblingIndex(), true);
    }
  }
}

void KvRandomClicks::ClearProgress() {
  for (const auto* list : {&blueCircles, &redCircles})
    for (const auto& circle : *list) SetDepth(circle.get(), kRestingDepth);
  if (const engine::SceneObject* marks = pressedBlues.get())
    for (int i = 0; i < marks->transform().childCount(); ++i) {
      // Both colours' marks are cleared over the blue parent's child count; SetChildActive skips
      // an index that the red parent lacks.
      SetChildActive(marks, i, false);
      SetChildActive(pressedReds.get(), i, false);
    }
}

ENGINE_REGISTER_TYPE(ControlObject) {
  t.Field("stateBlue", &ControlObject::stateBlue);
  t.Field("stateRed", &ControlObject::stateRed);
}

ENGINE_REGISTER_ENUM(KvRandomClicks::ColorState, {"sBLUE", KvRandomClicks::ColorState::sBLUE},
                     {"sRED", KvRandomClicks::ColorState::sRED})

ENGINE_REGISTER_TYPE(KvRandomClicks) {
  t.Field("allowWrongClicks", &KvRandomClicks::allowWrongClicks);
  t.Field("controlObject", &KvRandomClicks::controlObject);
  t.Field("blueCircles", &KvRandomClicks::blueCircles);
  t.Field("pressedBlues", &KvRandomClicks::pressedBlues);
  t.Field("redCircles", &KvRandomClicks::redCircles);
  t.Field("pressedReds", &KvRandomClicks::pressedReds);
  t.Field("switchTime", &KvRandomClicks::switchTime);
  t.Field("correctClickEvent", &KvRandomClicks::correctClickEvent);
  t.Field("wrongClickEvent", &KvRandomClicks::wrongClickEvent);
  t.Field("currentState", &KvRandomClicks::currentState);
  t.Field("repeateNumber", &KvRandomClicks::repeateNumber);
  t.Field("IDs", &KvRandomClicks::IDs);
  t.Method(KvRandomClicks::kChangeState, &KvRandomClicks::ChangeState);
  t.Method("CircleClick", &KvRandomClicks::CircleClick);
  t.Method("CorrectClick", &KvRandomClicks::CorrectClick);
}
