/*
 * Runs a whack-a-mole round as a chain: each draw starts a routine that raises and lowers one mole
 * and then draws the next, until a hit cuts the chain and starts a new one. Presses count only
 * once the wiring has set `canPlay`, and no longer once `won` is set. The drawn slot and its rest
 * position are stored as a pair, which hits, disables and the routine all read.
 */
#include "puzzles/timing/kv_whac_mole.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registration.h"
#include "level/minigame/minigame_helpers.h"

void KvWhacMole::Start() { TakeRestPositions(); }

void KvWhacMole::TakeRestPositions() {
  // Taken once only: a later reading could catch a mole in mid-rise and record the raised point as
  // its rest.
  if (restTaken_) return;
  restTaken_ = true;
  restPositions_.clear();
  for (const WhackSlot& slot : whackSlot) {
    const engine::SceneObject* mole = slot.moleObject.get();
    // An empty slot still gets an entry, so indices here match those of `whackSlot`.
    restPositions_.push_back(mole ? mole->transform().localPosition() : engine::Vector3());
  }
}

engine::Vector3 KvWhacMole::RestPosition(int slot) {
  TakeRestPositions();
  return slot >= 0 && slot < int(restPositions_.size()) ? restPositions_[size_t(slot)] : engine::Vector3();
}

void KvWhacMole::OnDisable() {
  MiniGameInputController::OnDisable();
  // A mole caught in mid-rise would otherwise stay raised. `canPlay` and the score are kept, so
  // the start button can resume the round.
  if (engine::SceneObject* mole = activeMoleSlot.moleObject.get())
    mole->transform().SetLocalPosition(activeMoleStartPosition);
  if (engine::Collider2D* col = startButtonCol.get()) col->SetEnabled(true);
}

void KvWhacMole::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// ---- wiring ----

void KvWhacMole::EnableGameplay() {
  canPlay = true;
  startButtonCol = startButton ? startButton->GetComponent<engine::Collider2D>() : nullptr;
  // Gives a disable before the first draw a matching mole and rest position to work with.
  if (!whackSlot.empty()) {
    activeMoleSlot.moleObject = whackSlot[0].moleObject;
    activeMoleStartPosition = RestPosition(0);
  }
}

void KvWhacMole::StartGame() {
  EnableGameplay();
  ChooseMole();
  ShowScoreOfTarget();
}

void KvWhacMole::ShowScoreOfTarget() {
  if (engine::Text* text = scoreTextBox.get()) text->SetText(std::to_string(pointsCounter) + " / " + std::to_string(maxPoints));
}

// ---- moles ----

int KvWhacMole::ChooseSlot() {
  const int count = int(whackSlot.size());
  if (count == 0) {
    engine::Debug::LogError("KV: KvWhacMole " + gameObject().name() + " has no slots; no mole rises");
    return -1;
  }
  int draw = engine::Random::Range(0, count);
  // A single slot can only repeat itself.
  if (lastActiveNum != -1 && count > 1)
    while (draw == lastActiveNum) draw = engine::Random::Range(0, count);
  randomNum = draw;
  lastActiveNum = draw;
  return draw;
}

void KvWhacMole::ChooseMole() {
  const int slot = ChooseSlot();
  if (slot < 0) return;
  activeMoleSlot = whackSlot[size_t(slot)];
  activeMoleStartPosition = RestPosition(slot);
  // The handle is kept so that a hit can stop this mole.
  moleRoutine_ = StartRoutine(MoleRoutine());
}

engine::Routine KvWhacMole::MoleRoutine() {
  co_await engine::WaitForSeconds(engine::Random::Range(0.0f, kMaxRiseDelay));
  // Local copies keep rise and fall on the same mole and points, even if the active slot changes
  // meanwhile.
  const engine::Ref<engine::SceneObject> mole = activeMoleSlot.moleObject;
  const engine::Vector3 rest = activeMoleStartPosition;
  const engine::Vector3 up = rest + engine::Vector3(0, moveLength, 0);
  engine::Routine rise = MinigameHelpers::Glide(mole, rest, up, moveTime);
  co_await rise;
  engine::Routine fall = MinigameHelpers::Glide(mole, up, rest, moveTime);
  co_await fall;
  ChooseMole();
}

// ---- presses ----

void KvWhacMole::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* hit = hitObject.gameObject.get();
  // A press that lands on no collider is neither hit nor miss.
  if (!canPlay || won || !hitObject.collider || !hit) return;
  if (hit == startButton.get()) {
    engine::Debug::Log(kStartLog);
    ChooseMole();
    ShowScoreOfTarget();
    startClicked.InvokeEvents();
    // Keeps a second press from starting another chain beside the running one.
    if (engine::Collider2D* col = startButtonCol.get()) col->SetEnabled(false);
    return;
  }
  engine::SceneObject* mole = activeMoleSlot.moleObject.get();
  if (hit != mole) {
    missedClick.InvokeEvents();
    // With `hitPoints` 100, a score of 300 drops to 200 and one of 50 to 0.
    if (pointsCounter != 0) pointsCounter = std::max(pointsCounter - hitPoints, 0);
    UpdateScore();
    return;
  }
  // Must come before the reset below: a running glide would move the mole again and later draw a
  // second one.
  StopRoutine(moleRoutine_);
  LockInput();
  // Runs apart from `moleRoutine_`, so stopping a mole never cancels the unlock.
  StartRoutine(HitLock(blockClickAfterHitDuration));
  // Fired before the next draw replaces `activeMoleSlot`.
  activeMoleSlot.moleClicked.InvokeEvents();
  if (mole) mole->transform().SetLocalPosition(activeMoleStartPosition);
  pointsCounter += hitPoints;
  UpdateScore();
  TestWin();
  if (!won) ChooseMole();
}

engine::Routine KvWhacMole::HitLock(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  UnlockInput();
}

void KvWhacMole::UpdateScore() {
  if (engine::Text* text = scoreTextBox.get()) text->SetText(std::to_string(pointsCounter));
  const size_t places = numbersFont.size();
  for (const auto& place : numbersFont)
    if (const engine::SceneObject* p = place.get())
      for (int v = 0; v < 10 && v < p->transform().childCount(); ++v) p->transform().GetChild(v)->gameObject().SetActive(false);
  // Clamped so that no minus sign reaches the digit arithmetic below.
  std::string digits = std::to_string(std::max(pointsCounter, 0));
  // On four places, 200 becomes "0200" and 12400 is cut to "2400".
  if (digits.size() < places) digits.insert(0, places - digits.size(), '0');
  // A score longer than the display shows its lowest places.
  digits = digits.substr(digits.size() - places);
  for (size_t i = 0; i < places; ++i) {
    const engine::SceneObject* p = numbersFont[i].get();
    const int v = digits[i] - '0';
    if (p && v < p->transform().childCount()) p->transform().GetChild(v)->gameObject().SetActive(true);
  }
}

void KvWhacMole::TestWin() {
  // `maxPoints` must be reachable in steps of `hitPoints`: 100s land on 1000, but 150s pass from
  // 900 to 1050 without winning.
  if (pointsCounter != maxPoints) return;
  won = true;
  FinishSolved(&completed);
}

ENGINE_REGISTER_TYPE(KvWhacMole::WhackSlot) {
  t.Field("moleObject", &KvWhacMole::WhackSlot::moleObject);
  t.Field("moleClicked", &KvWhacMole::WhackSlot::moleClicked);
}

ENGINE_REGISTER_TYPE(KvWhacMole) {
  t.Field("startButton", &KvWhacMole::startButton);
  t.Field("moveTime", &KvWhacMole::moveTime);
  t.Field("moveLength", &KvWhacMole::moveLength);
  t.Field("hitPoints", &KvWhacMole::hitPoints);
  t.Field("maxPoints", &KvWhacMole::maxPoints);
  t.Field("scoreTextBox", &KvWhacMole::scoreTextBox);
  t.Field("completed", &KvWhacMole::completed);
  t.Field("startClicked", &KvWhacMole::startClicked);
  t.Field("missedClick", &KvWhacMole::missedClick);
  t.Field("whackSlot", &KvWhacMole::whackSlot);
  t.Field("numbersFont", &KvWhacMole::numbersFont);
  t.Field("blockClickAfterHitDuration", &KvWhacMole::blockClickAfterHitDuration);
  t.Field("startButtonCol", &KvWhacMole::startButtonCol);
  // Run-time state is registered too, so a board can be authored with a starting score.
  t.Field("pointsCounter", &KvWhacMole::pointsCounter);
  t.Field("won", &KvWhacMole::won);
  t.Field("canPlay", &KvWhacMole::canPlay);
  t.Field("lastActiveNum", &KvWhacMole::lastActiveNum);
  t.Field("randomNum", &KvWhacMole::randomNum);
  t.Field("activeMoleStartPosition", &KvWhacMole::activeMoleStartPosition);
  t.Field("activeMoleSlot", &KvWhacMole::activeMoleSlot);
  // Wiring calls these two by their string names, so renaming one breaks boards that use it.
  t.Method("EnableGameplay", &KvWhacMole::EnableGameplay);
  t.Method("StartGame", &KvWhacMole::StartGame);
}
