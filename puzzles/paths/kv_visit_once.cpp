/*
 * Runs each move as a chain: Pressed filters the tap and locks input, OnClick accepts or refuses
 * the move, and a routine waits out the motion before WinCheck unlocks and decides between win,
 * reset and next tap. Progress lives in tokenIndex, the isVisited flags and the active state of
 * the line objects; OnClick updates them before the wait, so Stuck and Done judge the new
 * position. canClick gates taps and canReset gates resets. Start has to run before the first tap,
 * as it opens canClick and records the position that ResetMgF restores.
 */
#include "puzzles/paths/kv_visit_once.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "presentation/kv_sprite_fader.h"

namespace {

// An empty reference gives null here, so the callers' single null test also covers a line or glow
// that was not assigned.
KvSpriteFader* FaderOf(const engine::Ref<engine::SceneObject>& o) { return o ? o->GetComponent<KvSpriteFader>() : nullptr; }

}  // namespace

void KvVisitOnce::Start() {
  // A token standing on a listed dot overrides the authored tokenIndex; otherwise the authored
  // value stays.
  if (!dontUseToken && token) {
    engine::Transform* parent = token->transform().parent();
    for (size_t i = 0; i < neighbor.size(); ++i)
      if (parent && neighbor[i].dot.get() == &parent->gameObject()) {
        tokenIndex = int(i);
        break;
      }
  }
  canClick = true;
  // Taken after the search above, so a reset returns to the dot the token stands on, even where
  // the authored index differed.
  tokenDefaultIndex = tokenIndex;
  if (!dontUseToken && token) {
    engine::Transform* parent = token->transform().parent();
    tokenDefaultParent = parent ? &parent->gameObject() : nullptr;
  }
  // The starting dot counts as entered. Without this, dot mode would let the walk enter it again
  // and could not win until it did.
  if (visitType == VisitType::Visit_Dot_Once && tokenIndex >= 0 && tokenIndex < int(neighbor.size()))
    neighbor[size_t(tokenIndex)].isVisited = true;
}

void KvVisitOnce::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// Gives -1 for null or for an object that is not a dot; a dot listed twice resolves to its first
// slot.
int KvVisitOnce::GetClickDotId(const engine::SceneObject* dot) const {
  if (!dot) return -1;
  for (size_t i = 0; i < neighbor.size(); ++i)
    if (neighbor[i].dot.get() == dot) return int(i);
  return -1;
}

void KvVisitOnce::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !canClick) return;
  const int index = GetClickDotId(hitObject.gameObject.get());
  if (index == -1 || index == tokenIndex) return;
  // Fires for refused taps too, since OnClick judges the move later; onStartMove marks the
  // accepted ones.
  onClick.InvokeEvents();
  resetBeforeTap_ = canReset;
  // Closed before OnClick because a move without travel time runs WinCheck inside that call;
  // closing afterwards would undo what WinCheck opened.
  canClick = false;
  canReset = false;
  LockInput();
  OnClick(index);
}

// Expects an index that OnClick has range-checked. The result points into the current slot's list,
// so it holds only while that list is not resized.
KvVisitOnce::NeighborState* KvVisitOnce::EntryTo(int index) {
  if (tokenIndex < 0 || tokenIndex >= int(neighbor.size())) return nullptr;
  const engine::SceneObject* target = neighbor[size_t(index)].dot.get();
  for (NeighborState& entry : neighbor[size_t(tokenIndex)].neighbor)
    if (target && entry.neighbor.get() == target) return &entry;
  return nullptr;
}

void KvVisitOnce::OnClick(int index) {
  if (index < 0 || index >= int(neighbor.size())) return;
  NeighborState* entry = EntryTo(index);
  bool refuse = entry == nullptr;
  // An active line is one already walked. An entry without a line is not refused here, and Stuck
  // likewise treats it as a way on.
  if (entry && visitType == VisitType::Visit_Line_Once)
    refuse = entry->connectingLine && entry->connectingLine->activeSelf();
  if (entry && visitType == VisitType::Visit_Dot_Once) refuse = neighbor[size_t(index)].isVisited;
  if (refuse) {
    // A refused tap gives back what it took: no reset is allowed before the first move's check.
    UnlockInput();
    canClick = true;
    canReset = resetBeforeTap_;
    return;
  }
  onStartMove.InvokeEvents();
  engine::Ref<engine::SceneObject> line = entry->connectingLine;
  // The walk's state is up to date before the move's end is checked, also when the move lands at
  // once.
  Slot& target = neighbor[size_t(index)];
  target.isVisited = true;
  if (visitType == VisitType::Visit_Dot_Once)
    if (KvSpriteFader* glow = FaderOf(target.dotGlow)) glow->FadeIn(true);
  // Stays 0 without a line or fader, which leaves the bare 0.25 s wait below.
  float lineFade = 0;
  if (line) {
    // Activation, not the fade, records the line as walked: Stuck, Done and the refusal above read
    // activeSelf.
    line->SetActive(true);
    if (KvSpriteFader* fader = FaderOf(line)) {
      fader->FadeIn(true);
      lineFade = fader->fadeInDuration;
    }
  }
  tokenIndex = index;
  if (!dontUseToken && token) {
    StartRoutine(MoveToken(index));
  } else {
    // A line that fades in over 0.25 s gives a wait of 0.5 s.
    StartRoutine(WinCheckCo(lineFade + 0.25f));
  }
}

engine::Routine KvVisitOnce::MoveToken(int index) {
  engine::Ref<engine::SceneObject> t = token;
  engine::SceneObject* dot = neighbor[size_t(index)].dot.get();
  if (t) {
    t->transform().SetParent(dot ? &dot->transform() : nullptr);
    // Read after the re-parenting, so it is the offset from the new dot, and moving it to zero
    // ends centred on that dot.
    const engine::Vector3 start = t->transform().localPosition();
    float elapsed = 0;
    // With movementTime 0 the loop is skipped, which avoids the division and lets the check run
    // without suspending. The clamp stops overshoot: for 0.25 s and 0.1 s frames the fractions are
    // 0.4, 0.8, 1.
    while (elapsed < movementTime) {
      elapsed += engine::Time::deltaTime();
      if (t) t->transform().SetLocalPosition(engine::Vector3::Lerp(start, {}, std::min(elapsed / movementTime, 1.0f)));
      co_await engine::WaitForEndOfFrame();
    }
    if (t) t->transform().SetLocalPosition({});
  }
  onEndMove.InvokeEvents();
  WinCheck();
}

engine::Routine KvVisitOnce::WinCheckCo(float time) {
  if (time > 0) co_await engine::WaitForSeconds(time);
  onEndMove.InvokeEvents();
  WinCheck();
}

// A position outside the list counts as stuck. In dot mode, entries whose object is not a listed
// dot offer no way on.
bool KvVisitOnce::Stuck() const {
  if (tokenIndex < 0 || tokenIndex >= int(neighbor.size())) return true;
  const Slot& at = neighbor[size_t(tokenIndex)];
  if (visitType == VisitType::Visit_Line_Once) {
    for (const NeighborState& entry : at.neighbor)
      if (!entry.connectingLine || !entry.connectingLine->activeSelf()) return false;
    return true;
  }
  for (const NeighborState& entry : at.neighbor) {
    const int n = GetClickDotId(entry.neighbor.get());
    if (n != -1 && !neighbor[size_t(n)].isVisited) return false;
  }
  return true;
}

bool KvVisitOnce::Done() const {
  for (const Slot& dot : neighbor) {
    if (visitType == VisitType::Visit_Dot_Once) {
      if (!dot.isVisited) return false;
      continue;
    }
    for (const NeighborState& entry : dot.neighbor)
      if (entry.connectingLine && !entry.connectingLine->activeSelf()) return false;
  }
  return true;
}

void KvVisitOnce::WinCheck() {
  const bool stuck = Stuck();
  UnlockInput();
  // Tested before stuck, because the winning move often leaves no way on and a reset would wipe
  // the win. canClick stays false from the tap, which closes the board.
  if (Done()) {
    canReset = false;
    if (ClaimFinish()) {
      SetEndFinishOwnMarker();
      onFinish.InvokeEvents();
    }
    return;
  }
  // Must come before ResetMgF, which returns at once while this is false.
  canReset = true;
  if (stuck) {
    ResetMgF();
  } else {
    canClick = true;
  }
}

// State and token snap back at once; only the lines take time. Clearing canReset makes a second
// call do nothing until another move has been checked.
void KvVisitOnce::ResetMgF() {
  if (!canReset) return;
  canReset = false;
  for (Slot& dot : neighbor) {
    dot.isVisited = false;
    if (visitType == VisitType::Visit_Dot_Once)
      if (KvSpriteFader* glow = FaderOf(dot.dotGlow)) glow->FadeOut(true);
  }
  if (visitType == VisitType::Visit_Dot_Once && tokenDefaultIndex >= 0 && tokenDefaultIndex < int(neighbor.size()))
    neighbor[size_t(tokenDefaultIndex)].isVisited = true;
  tokenIndex = tokenDefaultIndex;
  if (!dontUseToken && token) {
    token->transform().SetParent(tokenDefaultParent ? &tokenDefaultParent->transform() : nullptr);
    token->transform().SetLocalPosition({});
  }
  onReset.InvokeEvents();
  // Lines fade together, so the longest fade sets the wait. A line met twice, once from each of
  // its dots, does not change the maximum.
  float longest = 0;
  for (Slot& dot : neighbor)
    for (NeighborState& entry : dot.neighbor) {
      if (!entry.connectingLine || !entry.connectingLine->activeSelf()) continue;
      if (KvSpriteFader* fader = FaderOf(entry.connectingLine)) {
        fader->FadeOut(true);
        longest = std::max(longest, fader->fadeOutDuration);
      }
    }
  StartRoutine(DeactivateLines(longest));
}

engine::Routine KvVisitOnce::DeactivateLines(float time) {
  if (time > 0) co_await engine::WaitForSeconds(time);
  for (Slot& dot : neighbor)
    for (NeighborState& entry : dot.neighbor)
      if (entry.connectingLine) entry.connectingLine->SetActive(false);
  // After a stuck walk this is where taps open again; until then the active lines would still
  // count as walked.
  canClick = true;
}

// Board data selects the mode by these strings, so renaming one breaks boards that use it.
ENGINE_REGISTER_ENUM(KvVisitOnce::VisitType, {"Visit_Line_Once", KvVisitOnce::VisitType::Visit_Line_Once},
                     {"Visit_Dot_Once", KvVisitOnce::VisitType::Visit_Dot_Once})

ENGINE_REGISTER_TYPE(KvVisitOnce::NeighborState) {
  t.Field("neighbor", &KvVisitOnce::NeighborState::neighbor);
  t.Field("connectingLine", &KvVisitOnce::NeighborState::connectingLine);
}

ENGINE_REGISTER_TYPE(KvVisitOnce::Slot) {
  t.Field("dot", &KvVisitOnce::Slot::dot);
  t.Field("dotGlow", &KvVisitOnce::Slot::dotGlow);
  t.Field("neighbor", &KvVisitOnce::Slot::neighbor);
  t.Field("isVisited", &KvVisitOnce::Slot::isVisited);
}

// Board data and event wiring reach these members by the quoted names, for example ResetMg through
// FindMethod with no arguments.
ENGINE_REGISTER_TYPE(KvVisitOnce) {
  t.Field("canPlay", &KvVisitOnce::canPlay);
  t.Field("visitType", &KvVisitOnce::visitType);
  t.Field("dontUseToken", &KvVisitOnce::dontUseToken);
  t.Field("movementTime", &KvVisitOnce::movementTime);
  t.Field("token", &KvVisitOnce::token);
  t.Field("tokenIndex", &KvVisitOnce::tokenIndex);
  t.Field("neighbor", &KvVisitOnce::neighbor);
  t.Field("onClick", &KvVisitOnce::onClick);
  t.Field("onFinish", &KvVisitOnce::onFinish);
  t.Field("onReset", &KvVisitOnce::onReset);
  t.Field("onStartMove", &KvVisitOnce::onStartMove);
  t.Field("onEndMove", &KvVisitOnce::onEndMove);
  t.Field("tokenDefaultIndex", &KvVisitOnce::tokenDefaultIndex);
  t.Field("tokenDefaultParent", &KvVisitOnce::tokenDefaultParent);
  t.Field("canClick", &KvVisitOnce::canClick);
  t.Field("canReset", &KvVisitOnce::canReset);
  t.Method("CanPlay", &KvVisitOnce::CanPlay);
  t.Method("ResetMg", &KvVisitOnce::ResetMg);
  t.Method("ResetMgF", &KvVisitOnce::ResetMgF);
}
