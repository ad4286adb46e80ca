/*
 * Runs the presses, turns and merges of the split-symbol lock as frame-stepped routines. A press
 * is matched to a symbol or the merge button, passes the canClick gate, takes the input lock and
 * starts one routine. A turn reopens the lock itself; a merge tests the angles and leaves that to
 * WinCheck, which keeps canClick false once everything is solved. While a move runs, landing_
 * holds the pose each object must take if the routine is stopped, and Land applies it. Start has
 * to run before the first merge, which slides pieces from and to the positions it records.
 */
#include "puzzles/code/kv_puzzle_lock.h"

#include <utility>

#include "engine/core/registration.h"
#include "level/events/kv_event.h"
#include "level/minigame/minigame_helpers.h"

void KvPuzzleLock::Start() {
  // Overwrites any authored startLocalPos; a null piece keeps the value it has.
  for (Symbol& s : symbol)
    for (SymbolPiece& p : s.piece)
      if (p.piece) p.startLocalPos = p.piece->transform().localPosition();
}

// A skip changes nothing here.
void KvPuzzleLock::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// A missing object reads 0, so an unset symbolToRotate or first piece passes the merge test when
// its correctAngle is 0.
int KvPuzzleLock::WholeDegrees(const engine::SceneObject* object) {
  return object ? engine::mathf::RoundToInt(MinigameHelpers::LocalZ(object->transform())) : 0;
}

void KvPuzzleLock::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !hitObject) return;
  const engine::SceneObject* hit = hitObject.gameObject.get();
  const int id = GetSymbolId(hit);
  if (id >= 0) {
    // Fires ahead of the canClick and isCorrect gates in BeginTurn, so the button of a solved
    // symbol still clicks though nothing turns.
    onClick.InvokeEvents();
    hit == symbol[size_t(id)].rotateAroundSelfBtn.get() ? RotateSelf(id) : RotateCircle(id);
    return;
  }
  if (buttonMergeAll && hit == buttonMergeAll.get()) {
    onClick.InvokeEvents();
    Merge();
  }
}

int KvPuzzleLock::GetSymbolId(const engine::SceneObject* object) const {
  if (!object) return -1;
  for (size_t i = 0; i < symbol.size(); ++i)
    if (symbol[i].rotateAroundSelfBtn.get() == object || symbol[i].rotateCircleBtn.get() == object) return int(i);
  return -1;
}

// ---- turns ----

engine::Routine KvPuzzleLock::Step(float duration, std::function<void(float)> apply) {
  // Returns without a single apply call, not even for t = 1; the caller goes straight on to its
  // clean-up.
  if (duration <= 0) co_return;
  engine::Routine blend = MinigameHelpers::Blend(duration, std::move(apply));
  co_await blend;
}

engine::Routine KvPuzzleLock::TurnAll(std::vector<engine::Ref<engine::SceneObject>> objects, float degrees,
                                      float duration) {
  std::vector<std::pair<engine::Quaternion, engine::Quaternion>> turns;
  landing_.clear();
  for (const auto& o : objects) {
    const engine::Quaternion from = o ? o->transform().localRotation() : engine::Quaternion::identity();
    // The end is fixed from the rotation at the start, so frames blend between two set poses and
    // no error adds up over the turn.
    turns.emplace_back(from, from * engine::Quaternion::AngleAxis(degrees, {0, 0, 1}));
    // Without a duration the routine turns nothing, so there must be no landing pose either.
    if (o && duration > 0) landing_.push_back({o, true, turns.back().second, false, {}});
  }
  engine::Routine step = Step(duration, [objects, turns](float t) {
    for (size_t i = 0; i < objects.size(); ++i)
      if (engine::SceneObject* o = objects[i].get())
        o->transform().SetLocalRotation(t >= 1 ? turns[i].second : engine::Quaternion::Lerp(turns[i].first, turns[i].second, t));
  });
  co_await step;
  // Cleared before presses are taken again; a stale entry would let a later Land put the object
  // back in this pose.
  landing_.clear();
  canClick = true;
  UnlockInput();
}

// The gate closes and the lock is taken before the press events fire, so a listener that asks for
// another turn or merge is refused. After a true result the caller must start a routine that ends
// in TurnAll, which undoes both.
bool KvPuzzleLock::BeginTurn(int id, const KvEventSystem& press) {
  if (!canClick || id < 0 || id >= int(symbol.size()) || symbol[size_t(id)].isCorrect) return false;
  canClick = false;
  LockInput();
  press.InvokeEvents();
  return true;
}

void KvPuzzleLock::RotateSelf(int id) {
  if (BeginTurn(id, onRotateSelfPress)) StartRoutine(RotateSelfCo(id));
}

void KvPuzzleLock::RotateCircle(int id) {
  if (BeginTurn(id, onRotateCirclePress)) StartRoutine(RotateCircleCo(id));
}

engine::Routine KvPuzzleLock::RotateSelfCo(int id) {
  std::vector<engine::Ref<engine::SceneObject>> pieces;
  for (const SymbolPiece& p : symbol[size_t(id)].piece) pieces.push_back(p.piece);
  engine::Routine turn = TurnAll(std::move(pieces), angleToRotateSelf, timeToRotateSelf);
  co_await turn;
}

engine::Routine KvPuzzleLock::RotateCircleCo(int id) {
  engine::Routine turn = TurnAll({symbol[size_t(id)].symbolToRotate}, angleToRotateCircle, timeToRotateCircle);
  co_await turn;
}

// ---- the merge ----

void KvPuzzleLock::Merge() {
  if (!canClick) return;
  onMergePress.InvokeEvents();
  canClick = false;
  LockInput();
  StartRoutine(MergeCo());
}

engine::Routine KvPuzzleLock::MergeCo() {
  const engine::Ref<engine::SceneObject> button = buttonMergeAll;
  const engine::Quaternion start = button ? button->transform().localRotation() : engine::Quaternion::identity();
  const engine::Quaternion turned = start * engine::Quaternion::AngleAxis(mergeButtonAngleRotation, {0, 0, 1});
  // The pieces of the symbols unsolved when the merge starts, with their rest places.
  std::vector<std::pair<engine::Ref<engine::SceneObject>, engine::Vector3>> pieces;
  // Runs parallel to `pieces`: owner[k] is the symbol index of pieces[k], needed after the test to
  // tell which pieces stay.
  std::vector<int> owner;
  for (size_t i = 0; i < symbol.size(); ++i) {
    // Solved pieces already sit in the centre; included here, they would jump to their rest places
    // at the start of the slide.
    if (symbol[i].isCorrect) continue;
    for (const SymbolPiece& p : symbol[i].piece) {
      pieces.emplace_back(p.piece, p.startLocalPos);
      owner.push_back(int(i));
    }
  }
  // Until the test has run, a stopped merge puts every moved piece back at rest and the button at
  // its old angle.
  landing_.clear();
  if (button) landing_.push_back({button, true, start, false, {}});
  for (const auto& [piece, rest] : pieces)
    if (piece) landing_.push_back({piece, false, {}, true, rest});

  engine::Routine in = Step(timeToMerge, [button, start, turned, pieces](float t) {
    if (button) button->transform().SetLocalRotation(t >= 1 ? turned : engine::Quaternion::Lerp(start, turned, t));
    for (const auto& [piece, rest] : pieces)
      if (piece) piece->transform().SetLocalPosition(engine::Vector3::Lerp(rest, {}, t));
  });
  co_await in;

  for (Symbol& s : symbol) {
    if (s.isCorrect) continue;
    // Whole degrees are compared exactly with the authored float: 120.4 reads 120 and matches 120,
    // but a correctAngle of 120.4 can never match. A symbol without pieces is judged by its own
    // angle alone.
    const bool first = s.piece.empty() || float(WholeDegrees(s.piece.front().piece.get())) == s.piece.front().correctAngle;
    if (float(WholeDegrees(s.symbolToRotate.get())) != s.correctAngle || !first) continue;
    // Set before the event, so listeners already see the symbol as solved.
    s.isCorrect = true;
    s.onCorrect.InvokeEvents();
  }
  // Solved symbols keep their pieces merged, also when the rest is cut short.
  std::vector<std::pair<engine::Ref<engine::SceneObject>, engine::Vector3>> apart;
  for (size_t k = 0; k < pieces.size(); ++k)
    if (!symbol[size_t(owner[k])].isCorrect) apart.push_back(pieces[k]);
  // Drops the landing entries of newly solved pieces; the button's entry sets no position and
  // stays.
  std::erase_if(landing_, [&](const Landing& l) {
    if (!l.setsPosition) return false;
    for (const auto& [piece, rest] : apart)
      if (piece.get() == l.object.get()) return false;
    return true;
  });

  co_await engine::WaitForSeconds(kMergeHold);

  // Read afresh because a timeToMerge of 0 leaves the button unturned.
  const engine::Quaternion back = button ? button->transform().localRotation() : start;
  engine::Routine out = Step(timeToMerge, [button, back, start, apart](float t) {
    if (button) button->transform().SetLocalRotation(t >= 1 ? start : engine::Quaternion::Lerp(back, start, t));
    for (const auto& [piece, rest] : apart)
      if (piece) piece->transform().SetLocalPosition(engine::Vector3::Lerp({}, rest, t));
  });
  co_await out;
  landing_.clear();
  WinCheck();
}

bool KvPuzzleLock::AllSolved() const {
  for (const Symbol& s : symbol)
    if (!s.isCorrect) return false;
  return true;
}

// With an empty symbol list AllSolved is true, so the first merge finishes the lock.
void KvPuzzleLock::WinCheck() {
  if (!AllSolved()) {
    canClick = true;
    UnlockInput();
    return;
  }
  // Set before the reactions and events, so a zone closed by one of them does not make
  // ClearBusyLatches reopen the lock.
  solvedAll_ = true;
  AnnounceReactions(reactionOnFinish);
  onFinish.InvokeEvents();
  UnlockInput();
}

// ---- moves cut short ----

void KvPuzzleLock::Land() {
  // The list is emptied before it is applied, so each landing is used once.
  for (const Landing& l : std::exchange(landing_, {})) {
    engine::SceneObject* o = l.object.get();
    if (!o) continue;
    if (l.setsRotation) o->transform().SetLocalRotation(l.rotation);
    if (l.setsPosition) o->transform().SetLocalPosition(l.position);
  }
}

void KvPuzzleLock::ClearBusyLatches() {
  Land();
  // If a merge is stopped after the last symbol locks but before WinCheck, solvedAll_ is still
  // false; the next merge moves no pieces and finishes the lock.
  if (!solvedAll_) canClick = true;
}

ENGINE_REGISTER_TYPE(KvPuzzleLock::SymbolPiece) {
  using P = KvPuzzleLock::SymbolPiece;
  t.Field("piece", &P::piece);
  t.Field("startLocalPos", &P::startLocalPos);
  t.Field("correctAngle", &P::correctAngle);
}

ENGINE_REGISTER_TYPE(KvPuzzleLock::Symbol) {
  using S = KvPuzzleLock::Symbol;
  t.Field("rotateAroundSelfBtn", &S::rotateAroundSelfBtn);
  t.Field("rotateCircleBtn", &S::rotateCircleBtn);
  t.Field("symbolToRotate", &S::symbolToRotate);
  t.Field("correctAngle", &S::correctAngle);
  t.Field("piece", &S::piece);
  t.Field("onCorrect", &S::onCorrect);
  // A symbol authored as solved is never turned, merged or tested, and its onCorrect does not
  // fire.
  t.Field("isCorrect", &S::isCorrect);
}

ENGINE_REGISTER_TYPE(KvPuzzleLock) {
  t.Field("canPlay", &KvPuzzleLock::canPlay);
  t.Field("angleToRotateCircle", &KvPuzzleLock::angleToRotateCircle);
  t.Field("timeToRotateCircle", &KvPuzzleLock::timeToRotateCircle);
  t.Field("angleToRotateSelf", &KvPuzzleLock::angleToRotateSelf);
  t.Field("timeToRotateSelf", &KvPuzzleLock::timeToRotateSelf);
  t.Field("buttonMergeAll", &KvPuzzleLock::buttonMergeAll);
  t.Field("timeToMerge", &KvPuzzleLock::timeToMerge);
  t.Field("mergeButtonAngleRotation", &KvPuzzleLock::mergeButtonAngleRotation);
  t.Field("symbol", &KvPuzzleLock::symbol);
  t.Field("reactionOnFinish", &KvPuzzleLock::reactionOnFinish);
  t.Field("onClick", &KvPuzzleLock::onClick);
  t.Field("onMergePress", &KvPuzzleLock::onMergePress);
  t.Field("onRotateCirclePress", &KvPuzzleLock::onRotateCirclePress);
  t.Field("onRotateSelfPress", &KvPuzzleLock::onRotateSelfPress);
  t.Field("onFinish", &KvPuzzleLock::onFinish);
  t.Field("canClick", &KvPuzzleLock::canClick);
  // Wiring sets play through this name, separate from the authored field canPlay.
  t.Property("CanPlay", &KvPuzzleLock::CanPlay, &KvPuzzleLock::SetCanPlay);
}
