/*
 * Judges whether pieces are clicked in the order of sequenceList. SequenceCheck takes each click
 * and works in one of two modes: OnCLICK compares the piece at once with correctObject, while
 * OnEND collects clicks until there are as many as entries and then compares position by position.
 * Either way the outcome is a list of delayed events, onFinish or onWrong, started through Fire.
 * SequenceCheck does not call FinishMinigame, which is a separate entry that also tells the host.
 */
#include "puzzles/sequences/kv_sequence.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/minigame/minigame_controller.h"

void KvSequence::Start() {
  numberOfCorrectPieces = 0;
  clickedSequence.clear();
  ExpectFirst();
  if (sequenceList.empty())
    engine::Debug::LogError("KvSequence '" + gameObject().name() + "': the sequence list is empty");
}

// A skip changes nothing here.
void KvSequence::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvSequence::FinishMinigame(bool includeEvents) {
  MinigameController* host = MinigameController::instance.get();
  // ClaimFinish stands last so that the claim is not attempted when there is no host or no active
  // minigame.
  if (!host || !host->IsMiniGameActive() || !ClaimFinish()) return;
  if (includeEvents) Fire(onFinish);
  host->Finish();
}

void KvSequence::ExpectFirst() {
  correctObjectPositionInList = 0;
  correctObject = sequenceList.empty() ? engine::Ref<engine::SceneObject>() : sequenceList.front().sequenceObject;
}

void KvSequence::ResetSequence() {
  clickedSequence.clear();
  numberOfCorrectPieces = 0;
  ExpectFirst();
}

bool KvSequence::Clicked(const engine::SceneObject* piece) const {
  return std::any_of(clickedSequence.begin(), clickedSequence.end(),
                     [piece](const auto& o) { return o.get() == piece; });
}

void KvSequence::SequenceCheck(engine::SceneObject* piece) {
  if (!canPlay || !isActiveAndEnabled() || !piece || sequenceList.empty()) return;
  // The second child is switched on before any judging, so a wrong or repeated piece shows it too.
  if (piece->transform().childCount() >= 2) piece->transform().GetChild(1)->gameObject().SetActive(true);
  const size_t entries = sequenceList.size();
  if (clickedSequence.size() < entries) {
    if (Clicked(piece)) {
      engine::Debug::Log(kSameObjectLog);
      return;
    }
    engine::Debug::Log(kAddedLog + piece->name());
    clickedSequence.emplace_back(piece);
  }

  if (checkIfCorrect == CheckSequence::OnCLICK) {
    if (piece == correctObject.get()) {
      // With three entries the position goes 0, 1, 2 on the first two right clicks, and the third
      // fires onFinish.
      if (correctObjectPositionInList < int32_t(entries) - 1) {
        ++correctObjectPositionInList;
        correctObject = sequenceList[size_t(correctObjectPositionInList)].sequenceObject;
      } else {
        Fire(onFinish);
      }
      return;
    }
    Fire(onWrong);
    ExpectFirst();
    return;
  }

  if (clickedSequence.size() != entries) return;
  // For A, B, C clicked as A, C, B only the first place matches, so 1 of 3 counts as wrong and
  // collecting starts afresh.
  for (size_t i = 0; i < entries; ++i)
    if (clickedSequence[i].get() == sequenceList[i].sequenceObject.get()) ++numberOfCorrectPieces;
  if (numberOfCorrectPieces == int32_t(entries)) {
    Fire(onFinish);
    return;
  }
  Fire(onWrong);
  numberOfCorrectPieces = 0;
  clickedSequence.clear();
}

void KvSequence::Fire(const std::vector<KvEvent>& list) {
  // Each entry gets its own routine, so the delays run side by side and a long one does not hold
  // up the next.
  for (const KvEvent& e : list) StartRoutine(InvokeAfterDelay(e));
}

// The entry is taken by value because the coroutine outlives the loop in Fire; its own copy stays
// valid through the wait.
engine::Routine KvSequence::InvokeAfterDelay(KvEvent entry) {
  bool dropped = false;
  co_await KvEvent::WaitDelay(entry.delayTime, {}, dropped);
  entry.eventToInvoke.Invoke();
}

ENGINE_REGISTER_ENUM(KvSequence::CheckSequence, {"OnCLICK", KvSequence::CheckSequence::OnCLICK},
                     {"OnEND", KvSequence::CheckSequence::OnEND})

ENGINE_REGISTER_TYPE(KvSequence) {
  t.Field("canPlay", &KvSequence::canPlay);
  t.Field("checkIfCorrect", &KvSequence::checkIfCorrect);
  t.Field("sequenceList", &KvSequence::sequenceList);
  t.Field("onWrong", &KvSequence::onWrong);
  t.Field("onFinish", &KvSequence::onFinish);
  t.Field("clickedSequence", &KvSequence::clickedSequence);
  t.Field("correctObjectPositionInList", &KvSequence::correctObjectPositionInList);
  t.Field("correctObject", &KvSequence::correctObject);
  t.Field("numberOfCorrectPieces", &KvSequence::numberOfCorrectPieces);
  t.Method("SequenceCheck", &KvSequence::SequenceCheck);
  t.Method("CanPlay", &KvSequence::CanPlay);
  t.Method("ResetSequence", &KvSequence::ResetSequence);
}
