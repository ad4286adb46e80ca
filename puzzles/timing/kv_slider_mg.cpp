/*
 * Drives a board of knobs dragged along straight tracks, where moving one can also move linked
 * neighbours, and finishes the puzzle once a judgement finds every slider correct. A slider's
 * value is derived from its knob's position as a fraction of the track, so `minMaxDist` has to be
 * measured before values are read. `Awake` measures and places, `Start` resolves the links and
 * records the first verdicts, and then each drag goes through `Pressed`, `Holding` and `Released`,
 * which judges. `StartValue` is the moving baseline of a drag, unlike `startValue`, the authored
 * position.
 */
#include "puzzles/timing/kv_slider_mg.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"

namespace {

engine::Vector3 LocalOf(const engine::Ref<engine::SceneObject>& o) {
  return o ? o->transform().localPosition() : engine::Vector3();
}

}  // namespace

// ---- values and places ----

float KvSliderMg::TrackLength(const Slider& s) {
  // A missing end gives length 0, which `Value` and `Holding` both treat as an unusable track.
  if (!s.minPosition || !s.maxPosition) return 0;
  return engine::Vector3::Distance(LocalOf(s.minPosition), LocalOf(s.maxPosition));
}

float KvSliderMg::Value(const Slider& s) const {
  if (!s.slider || !s.minPosition || s.minMaxDist <= 0) return 0;
  // With a track 4 long and the knob 3 from the minimum end this gives 0.75. It is a plain
  // distance, so it carries no sign and is not clamped.
  return engine::Vector3::Distance(LocalOf(s.slider), LocalOf(s.minPosition)) / s.minMaxDist;
}

void KvSliderMg::Place(Slider& s, float t) {
  engine::SceneObject* knob = s.slider.get();
  if (!knob || !s.minPosition || !s.maxPosition) return;
  const engine::Vector3 lo = LocalOf(s.minPosition), hi = LocalOf(s.maxPosition);
  // The ends are copied rather than interpolated, so that `Value` can give exactly 0 or 1, which
  // the drag code tests with ==.
  knob->transform().SetLocalPosition(t <= 0 ? lo : t >= 1 ? hi : engine::Vector3::Lerp(lo, hi, t));
}

bool KvSliderMg::IsCorrect(const Slider& s) const {
  // Stepped sliders are judged by their stored step and not by the knob's position; the others use
  // a range that includes both bounds.
  if (s.isInt) return s.currentIntValue == s.correctVal;
  const float v = Value(s);
  return s.correctValue.min <= v && v <= s.correctValue.max;
}

// ---- set-up ----

void KvSliderMg::OnValidate() {
  for (Slider& s : slider) {
    s.isInt = isInt;
    s.maxVal = maxValue;
    // The mode and maximum are already copied by now, so a slider lacking a knob or an end still
    // gets them.
    if (!s.slider || !s.minPosition || !s.maxPosition) continue;
    s.minMaxDist = TrackLength(s);
    // `startValue` is a fraction of the track: 0.5 with 4 steps gives step 2.
    s.currentIntValue = engine::mathf::RoundToInt(s.startValue * float(Steps()));
    Place(s, s.startValue);
  }
}

void KvSliderMg::Awake() { OnValidate(); }

void KvSliderMg::Start() {
  camera = engine::Camera::main();
  if (isInt && maxValue < 2)
    engine::Debug::LogError("KV: KvSliderMg " + gameObject().name() + " is stepped but has maxValue " +
                            std::to_string(maxValue) + " (at least 2); its knobs stay on their minimum ends");
  for (Slider& s : slider) {
    s.minMaxDist = TrackLength(s);
    s.previousValue = Value(s);
    // Recording the verdict on the opening layout means a slider that begins correct fires no
    // `onCorrectEvent` at the first release, as nothing has changed.
    s.previousCorrect = IsCorrect(s);
    for (Neighbor& n : s.neighbor) {
      // -1 marks a link that matches no slider on this board; `MoveNeighbours` and `Rebase` skip
      // it. If several sliders share the knob, the first one is taken.
      n.listIndex = -1;
      for (int i = 0; i < int(slider.size()) && n.listIndex < 0; ++i)
        if (n.neighbor && slider[size_t(i)].slider.get() == n.neighbor.get()) n.listIndex = i;
    }
  }
}

// Puts displaced knobs back and then judges like a release, so sliders that leave their correct
// range fire `onWrongEvent`, and a start layout that is correct throughout would finish the
// puzzle.
void KvSliderMg::ResetSliders() {
  for (Slider& s : slider) {
    if (!s.slider || !s.minPosition || !s.maxPosition || Value(s) == s.startValue) continue;
    s.currentIntValue = engine::mathf::RoundToInt(s.startValue * float(Steps()));
    Place(s, s.startValue);
  }
  Judge();
}

void KvSliderMg::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// ---- dragging ----

void KvSliderMg::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* hit = hitObject.gameObject.get();
  // Refusing a press while `isDragging` is set keeps the selected slider from changing in the
  // middle of a drag.
  if (!canPlay || !canDrag || isDragging || !hitObject.collider || !hit) return;
  selectedSliderId = -1;
  for (int i = 0; i < int(slider.size()) && selectedSliderId < 0; ++i)
    if (slider[size_t(i)].slider.get() == hit) selectedSliderId = i;
  if (selectedSliderId < 0) return;
  onSliderClick.InvokeEvents();
  isDragging = true;
  // Neighbours move by the change since this moment, so the baselines must be fresh before the
  // first `Holding`.
  Rebase(slider[size_t(selectedSliderId)]);
}

void KvSliderMg::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (!isDragging || !canDrag || selectedSliderId < 0 || selectedSliderId >= int(slider.size())) return;
  Slider& s = slider[size_t(selectedSliderId)];
  engine::SceneObject* knob = s.slider.get();
  const engine::Camera* cam = camera ? camera.get() : engine::Camera::main();
  if (!knob || !cam || !s.minPosition || !s.maxPosition || s.minMaxDist <= 0) return;

  pos = cam->ScreenToWorldPoint(position);
  // Puts the pointer at the knob's depth, so the camera's own z does not enter the projection
  // below.
  pos.z = knob->transform().position().z;
  const engine::Transform* parent = knob->transform().parent();
  // The pointer is converted into the space of the knob's parent and then compared with the local
  // positions of the ends, so knob and ends need to share that space.
  const engine::Vector3 local = parent ? parent->InverseTransformPoint(pos) : pos;
  const engine::Vector3 origin = LocalOf(s.minPosition);
  const engine::Vector3 along = (LocalOf(s.maxPosition) - origin).normalized();
  const engine::Vector3 toPointer = local - origin;

  if (engine::Vector3::Dot(along, toPointer.normalized()) < 0) {
    // Behind the minimum end.
    if (Value(s) <= 0) return;
    // Done once on reaching the end; while the pointer stays behind it, later calls leave at the
    // check above.
    s.currentIntValue = 0;
    Place(s, 0);
    MoveNeighbours(s);
    Rebase(s);
    return;
  }
  // Projects the pointer onto the track and drops any sideways offset: on a track 4 long, a
  // pointer 3 along and 2 aside gives 0.75. Beyond the maximum end it is held at 1.
  const float t = engine::mathf::Clamp01(engine::Vector3::Dot(toPointer, along) / s.minMaxDist);
  if (isInt) {
    const int steps = Steps();
    // With 4 steps, t = 0.6 becomes 2.4, rounds to step 2 and places the knob at 0.5. With no
    // steps the knob stays on its minimum end.
    const int step = steps > 0 ? engine::mathf::RoundToInt(t * float(steps)) : 0;
    if (step != s.currentIntValue) onValueChange.InvokeEvents();
    numInt = step;
    s.currentIntValue = step;
    Place(s, steps > 0 ? float(step) / float(steps) : 0.0f);
  } else {
    const engine::Vector3 before = knob->transform().localPosition();
    Place(s, t);
    if (knob->transform().localPosition() != before) onValueChange.InvokeEvents();
  }
  MoveNeighbours(s);
  // From the maximum end the way back is measured anew, as it is after reaching the minimum.
  if (Value(s) == 1) Rebase(s);
}

void KvSliderMg::MoveNeighbours(Slider& s) {
  // The change is the total since the baseline, not since the last frame, so rounding does not
  // build up. From 0.25 to 0.5 it is 0.25, which takes a neighbour based at 0.5 to 0.75, or to
  // 0.25 when reversed.
  const float change = Value(s) - s.StartValue;
  bool atAnEnd = false;
  for (const Neighbor& n : s.neighbor) {
    if (n.listIndex < 0 || n.listIndex >= int(slider.size())) continue;
    Slider& other = slider[size_t(n.listIndex)];
    const float target = n.reverseDirection ? other.StartValue - change : other.StartValue + change;
    Place(other, engine::mathf::Clamp01(target));
    const float v = Value(other);
    atAnEnd = atAnEnd || v == 0 || v == 1;
  }
  // Drops the travel a clamped neighbour could not follow. If this knob goes from 0 to 0.5 with a
  // neighbour based at 0.8, the neighbour stops at 1; after the rebase, dragging back to 0.4 takes
  // it to 0.9 at once. With the old baseline it would be 1.2, still held at 1.
  if (atAnEnd) Rebase(s);
}

// Makes the present positions of the slider and its direct neighbours the zero point for later
// changes; no knob moves.
void KvSliderMg::Rebase(Slider& s) {
  s.StartValue = Value(s);
  for (const Neighbor& n : s.neighbor)
    if (n.listIndex >= 0 && n.listIndex < int(slider.size())) {
      Slider& other = slider[size_t(n.listIndex)];
      other.StartValue = Value(other);
    }
}

void KvSliderMg::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  // After the win no drag runs (isDragging stays set, canDrag not).
  if (!isDragging || !canDrag) return;
  // `Judge` releases this lock, on its solved and unsolved paths alike.
  LockInput();
  Judge();
  if (canDrag) isDragging = false;
}

// ---- judging ----

void KvSliderMg::Judge() {
  bool all = true;
  for (Slider& s : slider) {
    const bool correct = IsCorrect(s);
    all = all && correct;
    // Events fire only when the verdict changes. Stepped sliders compare with the stored verdict,
    // while the others test the previous value against the range as it is now.
    const bool was = s.isInt ? s.previousCorrect
                             : s.correctValue.min <= s.previousValue && s.previousValue <= s.correctValue.max;
    if (correct && !was) s.onCorrectEvent.InvokeEvents();
    if (!correct && was) s.onWrongEvent.InvokeEvents();
    s.previousValue = Value(s);
    s.previousCorrect = correct;
  }
  // Comes before the early return, so that a wrong layout gives input back too.
  UnlockInput();
  if (!all) return;
  // The claim decides whether this call may announce the finish; dragging ends either way, so a
  // repeated solve fires no second `onFinish`.
  const bool claimed = ClaimFinish();
  if (claimed) onFinish.InvokeEvents();
  canDrag = false;
  if (claimed) SetEndFinishOwnMarker();
}

ENGINE_REGISTER_TYPE(KvSliderMg::CorrectRange) {
  t.Field("max", &KvSliderMg::CorrectRange::max);
  t.Field("min", &KvSliderMg::CorrectRange::min);
}

ENGINE_REGISTER_TYPE(KvSliderMg::Neighbor) {
  t.Field("neighbor", &KvSliderMg::Neighbor::neighbor);
  t.Field("reverseDirection", &KvSliderMg::Neighbor::reverseDirection);
  t.Field("listIndex", &KvSliderMg::Neighbor::listIndex);
}

ENGINE_REGISTER_TYPE(KvSliderMg::Slider) {
  t.Field("isInt", &KvSliderMg::Slider::isInt);
  t.Field("slider", &KvSliderMg::Slider::slider);
  t.Field("startValue", &KvSliderMg::Slider::startValue);
  t.Field("neighbor", &KvSliderMg::Slider::neighbor);
  t.Field("maxPosition", &KvSliderMg::Slider::maxPosition);
  t.Field("minPosition", &KvSliderMg::Slider::minPosition);
  t.Field("correctValue", &KvSliderMg::Slider::correctValue);
  t.Field("correctVal", &KvSliderMg::Slider::correctVal);
  t.Field("onCorrectEvent", &KvSliderMg::Slider::onCorrectEvent);
  t.Field("onWrongEvent", &KvSliderMg::Slider::onWrongEvent);
  t.Field("currentIntValue", &KvSliderMg::Slider::currentIntValue);
  t.Field("minMaxDist", &KvSliderMg::Slider::minMaxDist);
  t.Field("previousValue", &KvSliderMg::Slider::previousValue);
  t.Field("maxVal", &KvSliderMg::Slider::maxVal);
  // This key differs from `startValue` only in case, and the two hold different things, so names
  // must be matched with case.
  t.Field("StartValue", &KvSliderMg::Slider::StartValue);
  t.Field("previousCorrect", &KvSliderMg::Slider::previousCorrect);
}

ENGINE_REGISTER_TYPE(KvSliderMg) {
  t.Field("canPlay", &KvSliderMg::canPlay);
  t.Field("isInt", &KvSliderMg::isInt);
  t.Field("maxValue", &KvSliderMg::maxValue);
  t.Field("slider", &KvSliderMg::slider);
  t.Field("onSliderClick", &KvSliderMg::onSliderClick);
  t.Field("onValueChange", &KvSliderMg::onValueChange);
  t.Field("onFinish", &KvSliderMg::onFinish);
  t.Field("numInt", &KvSliderMg::numInt);
  t.Field("isDragging", &KvSliderMg::isDragging);
  t.Field("canDrag", &KvSliderMg::canDrag);
  t.Field("selectedSliderId", &KvSliderMg::selectedSliderId);
  t.Field("camera", &KvSliderMg::camera);
  t.Field("pos", &KvSliderMg::pos);
  t.Property("CanPlay", &KvSliderMg::CanPlay, &KvSliderMg::SetCanPlay);
  t.Method("ResetSliders", &KvSliderMg::ResetSliders);
  // Calling this by name puts complete sliders back on `startValue` without judging them, unlike
  // `ResetSliders`.
  t.Method("OnValidate", &KvSliderMg::OnValidate);
}
