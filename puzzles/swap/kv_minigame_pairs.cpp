/*
 * Runs a pair-matching board: two picked parts are removed when they are listed as a pair and
 * reset otherwise. SelectPart fills the two picks and calls Check, which starts Removal or
 * Deselect; Removal ends in FinishRemoval, whose WinTest fires the found event and completes the
 * board once firstPairs is empty. The two lists are matched by index, so partners must leave them
 * together. Flags record which wait is under way, so that ClearBusyLatches can finish the work of
 * a routine that was cut off.
 */
#include "puzzles/swap/kv_minigame_pairs.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "level/minigame/minigame_class_state.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_helpers.h"
#include "level/minigame/minigame_object.h"

// The picks belong to the class, not to one board, so they outlast a board object unless they are
// cleared here or in Awake.
MINIGAME_CLASS_STATE(KvMinigamePairs, [] {
  KvMinigamePairs::firstClicked = nullptr;
  KvMinigamePairs::secondClicked = nullptr;
});

namespace {

void Animate(engine::SceneObject* part, bool on) {
  if (!part) return;
  if (auto* animator = part->GetComponent<engine::Animator>()) animator->SetEnabled(on);
}

// A null object gives -1 even if the list has an empty reference, because the loop does not start.
int IndexOf(const std::vector<engine::Ref<engine::SceneObject>>& list, const engine::SceneObject* o) {
  for (size_t i = 0; o && i < list.size(); ++i)
    if (list[i].get() == o) return int(i);
  return -1;
}

void RemoveFirst(std::vector<engine::Ref<engine::SceneObject>>& list, const engine::SceneObject* o) {
  const int i = IndexOf(list, o);
  if (i >= 0) list.erase(list.begin() + i);
}

}  // namespace

void KvMinigamePairs::Awake() {
  firstClicked = nullptr;
  secondClicked = nullptr;
  // The routine is started by its text name, so it depends on the registration at the end of the
  // file.
  if (inScene && !MakeCurrent()) StartRoutine("LateInitializeGame");
}

// False means there is no controller yet; Awake then tries once more at the end of the frame.
bool KvMinigamePairs::MakeCurrent() {
  MinigameController* host = MinigameController::instance.get();
  if (!host) return false;
  host->SetMinigame(GetComponent<MinigameObject>());
  return true;
}

engine::Routine KvMinigamePairs::LateInitializeGame() {
  co_await engine::WaitForEndOfFrame();
  MakeCurrent();
}

// A skip changes nothing here.
void KvMinigamePairs::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvMinigamePairs::SelectPart(engine::SceneObject* part) {
  onClick.InvokeEvents();
  if (!part) return;
  // A second tap on the picked part takes the pick back instead of pairing the part with itself.
  if (part == firstClicked.get()) {
    StartRoutine(Deselect());
    return;
  }
  Animate(part, true);
  if (!firstClicked) {
    firstClicked = part;
    return;
  }
  secondClicked = part;
  Check();
}

// Partners match in either order. With firstPairs {A, B} and secondPairs {C, D}, C then A gives a
// = b = 0, a pair; A then D gives c = 0 and d = 1, no pair. The tests against -1 keep two unlisted
// parts from passing as equal.
bool KvMinigamePairs::IsPair(const engine::SceneObject* first, const engine::SceneObject* second) const {
  const int a = IndexOf(firstPairs, second), b = IndexOf(secondPairs, first);
  if (a == b && a != -1) return true;
  const int c = IndexOf(firstPairs, first), d = IndexOf(secondPairs, second);
  return c == d && c != -1;
}

void KvMinigamePairs::Check() {
  engine::SceneObject* first = firstClicked.get();
  engine::SceneObject* second = secondClicked.get();
  // A trace of every pick of two, found pair or not: an info line, so a played board leaves no
  // warning.
  engine::Debug::Log("KV: First :" + (first ? first->name() : std::string()) +
                     " second: " + (second ? second->name() : std::string()));
  if (first && second && IsPair(first, second)) {
    StartRoutine(Removal(first, second));
    return;
  }
  engine::Debug::LogWarning(kWrongPairLog);
  StartRoutine(Deselect());
}

// Scale and rotation go to fixed values, not to saved ones, so parts are expected to rest at scale
// 1 without rotation.
void KvMinigamePairs::ResetPicks() {
  for (engine::SceneObject* part : {firstClicked.get(), secondClicked.get()}) {
    if (!part) continue;  // destroyed meanwhile
    part->transform().SetLocalScale({1, 1, 1});
    part->transform().SetLocalRotation(engine::Quaternion::identity());
    Animate(part, false);
  }
  firstClicked = nullptr;
  secondClicked = nullptr;
}

engine::Routine KvMinigamePairs::Deselect() {
  // Marks the wait, so that ClearBusyLatches can do the reset if the routine is stopped before it
  // resumes.
  deselecting_ = true;
  co_await engine::WaitForEndOfFrame();
  deselecting_ = false;
  ResetPicks();
}

// The list that holds the first pick decides which partner is erased from which list.
void KvMinigamePairs::RemoveFromLists(const engine::SceneObject* first, const engine::SceneObject* second) {
  // The two lists stay aligned.
  if (IndexOf(firstPairs, first) >= 0) {
    RemoveFirst(firstPairs, first);
    RemoveFirst(secondPairs, second);
  } else {
    RemoveFirst(secondPairs, first);
    RemoveFirst(firstPairs, second);
  }
}

engine::Routine KvMinigamePairs::Removal(engine::Ref<engine::SceneObject> first, engine::Ref<engine::SceneObject> second) {
  removingFirst_ = first;
  removingSecond_ = second;
  removing_ = true;
  // True until the pair has left the lists; if the wait is cut, FinishRemoval sees it and takes
  // the pair out.
  listed_ = true;
  co_await engine::WaitForEndOfFrame();
  RemoveFromLists(first.get(), second.get());
  listed_ = false;
  // Separate routines let both parts shrink side by side while this one waits the same duration
  // before destroying them.
  StartRoutine(Shrink(first));
  StartRoutine(Shrink(second));
  co_await engine::WaitForSeconds(destroyAnimationDuration);
  FinishRemoval(false);
}

void KvMinigamePairs::FinishRemoval(bool cutShort) {
  removing_ = false;
  if (listed_) RemoveFromLists(removingFirst_.get(), removingSecond_.get());
  listed_ = false;
  for (engine::Ref<engine::SceneObject>* part : {&removingFirst_, &removingSecond_}) {
    if (*part) gameObject().scene().Destroy(part->get());
    *part = nullptr;
  }
  // Cleared before WinTest, so handlers of the found event meet an empty selection.
  firstClicked = nullptr;
  secondClicked = nullptr;
  WinTest(cutShort);
}

engine::Routine KvMinigamePairs::Shrink(engine::Ref<engine::SceneObject> part) {
  if (!part) co_return;
  Animate(part.get(), false);
  const engine::Vector3 from = part->transform().localScale();
  const engine::Vector3 to{0.01f, 0.01f, 1};
  // From scale 1, halfway gives 0.505 in x and y; the last step sets the end size exactly. A part
  // destroyed meanwhile is skipped.
  engine::Routine blend = MinigameHelpers::Blend(destroyAnimationDuration, [part, from, to](float t) {
    if (part) part->transform().SetLocalScale(t >= 1 ? to : engine::Vector3::Lerp(from, to, t));
  });
  co_await blend;
}

engine::Routine KvMinigamePairs::FoundPairEvent() {
  co_await engine::WaitForSeconds(onFoundPairEvent.delayTime);
  onFoundPairEvent.eventToTrigger.Invoke();
}

void KvMinigamePairs::WinTest(bool now) {
  if (!firstPairs.empty()) {
    // A removal cut short invokes the event at once, whatever the delay, instead of starting
    // another routine.
    if (onFoundPairEvent.delayTime > 0 && !now)
      StartRoutine(FoundPairEvent());
    else
      onFoundPairEvent.eventToTrigger.Invoke();
    return;
  }
  // The last pair: its found event comes before the finish, not after it.
  onFoundPairEvent.eventToTrigger.Invoke();
  CompleteMinigame();
}

// Also callable by name from wiring, without a test for pairs still listed.
void KvMinigamePairs::CompleteMinigame() { FinishCurrent(kFinishedLog); }

void KvMinigamePairs::ClearBusyLatches() {
  if (deselecting_) {
    deselecting_ = false;
    ResetPicks();
  }
  if (removing_) {
    // The shrink may have been stopped midway, so the parts jump to its end size before they are
    // destroyed.
    for (auto* part : {removingFirst_.get(), removingSecond_.get()})
      if (part) part->transform().SetLocalScale({0.01f, 0.01f, 1});
    FinishRemoval(true);
  }
}

ENGINE_REGISTER_TYPE(KvMinigamePairs) {
  t.Field("inScene", &KvMinigamePairs::inScene);
  t.Field("destroyAnimationDuration", &KvMinigamePairs::destroyAnimationDuration);
  t.Field("firstPairs", &KvMinigamePairs::firstPairs);
  t.Field("secondPairs", &KvMinigamePairs::secondPairs);
  t.Field("onFoundPairEvent", &KvMinigamePairs::onFoundPairEvent);
  t.Field("onClick", &KvMinigamePairs::onClick);
  t.Method("SelectPart", &KvMinigamePairs::SelectPart);
  t.Method("Check", &KvMinigamePairs::Check);
  t.Method("CompleteMinigame", &KvMinigamePairs::CompleteMinigame);
  t.Method("LateInitializeGame", &KvMinigamePairs::LateInitializeGame);
}
