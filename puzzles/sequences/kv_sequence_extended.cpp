/*
 * Judges touches by the positions each entry allows. Presses and authored calls meet in
 * SequenceCheck, which filters the object, records it, counts it, and then judges in one of two
 * ways. In OnCLICK mode a wrong touch drops the record at once through WrongAnswer; in OnEND mode
 * a full record is scored as a whole, and a wrong one stays until LateClear. Both modes reach the
 * finish through Win, while FinishMinigame is a separate way there that shares the same one-time
 * claim.
 */
#include "puzzles/sequences/kv_sequence_extended.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "level/minigame/minigame_controller.h"

void KvSequence_Extended::Start() {
  numberOfCorrectPieces = 0;
  clickedSequence.clear();
}

void KvSequence_Extended::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (useTasks || !canPlay || !hitObject) return;
  SequenceCheck(hitObject.gameObject.get());
}

// A skip changes nothing here.
void KvSequence_Extended::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

// The claim is tested last because it can be made only once per play: a call refused for want of
// an active minigame must not use it up.
void KvSequence_Extended::FinishMinigame(bool includeEvents) {
  MinigameController* host = MinigameController::instance.get();
  if (!host || !host->IsMiniGameActive() || !ClaimFinish()) return;
  if (includeEvents) KvEvent::InvokeAll(*this, onFinish);
  host->Finish();
}

// With repeats, entries allowing {0, 2}, {1} and {} need 2 + 1 + 0 = 3 touches. Without repeats
// they also need 3, but as one touch per entry, however many positions each allows.
int KvSequence_Extended::RequiredLength() const {
  if (!allowObjectsRepeating) return int(sequenceList.size());
  int total = 0;
  for (const SequenceObject& e : sequenceList) total += int(e.correctPositionInSequence.size());
  return total;
}

// Returns the first match as a pointer into `list`, valid only while that list is not changed.
const SequenceObject* KvSequence_Extended::EntryOf(const std::vector<SequenceObject>& list,
                                                   const engine::SceneObject* o) {
  for (const SequenceObject& e : list)
    if (e.sequenceObject.get() == o) return &e;
  return nullptr;
}

// An entry with no positions is right nowhere.
bool KvSequence_Extended::Allows(const SequenceObject& entry, int position) {
  const auto& p = entry.correctPositionInSequence;
  return std::find(p.begin(), p.end(), position) != p.end();
}

bool KvSequence_Extended::Recorded(const engine::SceneObject* o) const {
  return std::any_of(clickedSequence.begin(), clickedSequence.end(), [o](const auto& r) { return r.get() == o; });
}

void KvSequence_Extended::SequenceCheck(engine::SceneObject* piece) {
  if (!piece) return;
  const bool onClickMode = checkIfCorrect == CheckSequence::OnCLICK;
  // Membership.
  if (onClickMode) {
    // Decoys are looked up first, so an object in both lists counts as wrong in this mode.
    if (EntryOf(wrongObjects, piece)) {
      WrongAnswer();
      return;
    }
    if (!EntryOf(sequenceList, piece)) return;
  } else {
    // Feedback starts before the recording step, so at the end mode a repeated touch still shows
    // it although it is not recorded.
    const SequenceObject* entry = EntryOf(sequenceList, piece);
    const SequenceObject* decoy = EntryOf(wrongObjects, piece);
    if (entry) StartRoutine(entry->onCorrectClickEvent.InvokeDelayed(nullptr));
    if (decoy) StartRoutine(decoy->onCorrectClickEvent.InvokeDelayed(nullptr));
    if (!entry && !decoy) return;
  }
  // Recording.
  if (allowObjectsRepeating) {
    clickedSequence.emplace_back(piece);
  } else if (clickedSequence.size() < sequenceList.size()) {
    // A repeated touch stops here uncounted, but only while the record has room. Once it is full,
    // any listed object or decoy passes on unrecorded and is counted, and in OnEND mode the same
    // record is judged again.
    if (Recorded(piece)) return;
    clickedSequence.emplace_back(piece);
  }
  // Counting.
  ++clickCount;
  for (const KvEvent& e : onClick.events) AnnounceReactions(e.reactionId);

  if (onClickMode) {
    if (clickedSequence.empty()) return;
    // Positions count from 0, so the third recorded touch is judged as position 2.
    const int position = int(clickedSequence.size()) - 1;
    const engine::SceneObject* last = clickedSequence.back().get();
    // By index: an entry's event of no delay runs inside this loop.
    for (size_t i = 0; i < sequenceList.size(); ++i) {
      // There is no break after a match: an object listed in several entries must be allowed at
      // this position by each of them.
      if (sequenceList[i].sequenceObject.get() != last) continue;
      if (!Allows(sequenceList[i], position)) {
        WrongAnswer();
        return;
      }
      StartRoutine(sequenceList[i].onCorrectClickEvent.InvokeDelayed(nullptr));
      // WrongAnswer zeroes the count together with the record, so with three touches required the
      // count reaches 3 only after three right ones in a row.
      if (clickCount == RequiredLength()) Win();
    }
    return;
  }

  const int required = RequiredLength();
  // The lengths must be equal. With repeats, a touch made before the late clear takes the record
  // past the required length, and nothing is judged.
  if (int(clickedSequence.size()) != required) return;
  // A recorded decoy matches no entry and adds nothing. For O1, D, O2 with positions 0, 1, 2 only
  // O1 scores, and 1 is not 3.
  for (size_t k = 0; k < clickedSequence.size(); ++k)
    for (const SequenceObject& entry : sequenceList)
      if (entry.sequenceObject.get() == clickedSequence[k].get() && Allows(entry, int(k))) ++numberOfCorrectPieces;
  if (numberOfCorrectPieces == required) {
    numberOfCorrectPieces = 0;
    Win();
    return;
  }
  KvEvent::InvokeAll(*this, onWrong);
  numberOfCorrectPieces = 0;
  // Started by name, so it depends on the "LateClear" registration at the end of the file.
  StartRoutine(kLateClear);
}

// The state is dropped before the events, so an `onWrong` entry without delay already finds an
// empty sequence.
void KvSequence_Extended::WrongAnswer() {
  clickCount = 0;
  clickedSequence.clear();
  KvEvent::InvokeAll(*this, onWrong);
}

// Input is opened before the claim, so a win in a play already finished still leaves it open.
void KvSequence_Extended::Win() {
  UnlockInput();
  if (!ClaimFinish()) return;
  KvEvent::InvokeAll(*this, onFinish);
  SetEndFinishOwnMarker();
}

// Forgets whatever is recorded when the wait ends, including touches made during it. `clickCount`
// is left alone, as the end mode does not judge by it.
engine::Routine KvSequence_Extended::LateClear() {
  co_await engine::WaitForSeconds(kLateClearDelay);
  clickedSequence.clear();
  numberOfCorrectPieces = 0;
}

void KvSequence_Extended::BlockOnWrong(float duration) {
  UnlockInput();
  StartRoutine(LockAtEndOfFrame(duration));
}

// A routine of its own, because BlockOnWrong is a plain call and cannot wait for the end of the
// frame.
engine::Routine KvSequence_Extended::LockAtEndOfFrame(float duration) {
  co_await engine::WaitForEndOfFrame();
  LockInputFor(duration);
}

// The names are what authored data writes for the mode, so they must stay even if the enumerators
// change.
ENGINE_REGISTER_ENUM(KvSequence_Extended::CheckSequence, {"OnCLICK", KvSequence_Extended::CheckSequence::OnCLICK},
                     {"OnEND", KvSequence_Extended::CheckSequence::OnEND})

ENGINE_REGISTER_TYPE(KvSequence_Extended) {
  t.Field("canPlay", &KvSequence_Extended::canPlay);
  t.Field("useTasks", &KvSequence_Extended::useTasks);
  t.Field("allowObjectsRepeating", &KvSequence_Extended::allowObjectsRepeating);
  t.Field("checkIfCorrect", &KvSequence_Extended::checkIfCorrect);
  t.Field("sequenceList", &KvSequence_Extended::sequenceList);
  t.Field("wrongObjects", &KvSequence_Extended::wrongObjects);
  t.Field("onWrong", &KvSequence_Extended::onWrong);
  t.Field("onFinish", &KvSequence_Extended::onFinish);
  t.Field("onClick", &KvSequence_Extended::onClick);
  t.Field("clickedSequence", &KvSequence_Extended::clickedSequence);
  t.Field("numberOfCorrectPieces", &KvSequence_Extended::numberOfCorrectPieces);
  t.Field("clickCount", &KvSequence_Extended::clickCount);
  // Wiring calls these methods by their strings, which therefore have to survive any renaming.
  t.Method("SequenceCheck", &KvSequence_Extended::SequenceCheck);
  t.Method("SetActive", &KvSequence_Extended::SetActive);
  t.Method("BlockOnWrong", &KvSequence_Extended::BlockOnWrong);
  t.Method("BlockClickForDuration", &KvSequence_Extended::BlockClickForDuration);
  t.Method(KvSequence_Extended::kLateClear, &KvSequence_Extended::LateClear);
}
