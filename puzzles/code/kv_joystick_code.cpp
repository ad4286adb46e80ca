/*
 * Turns presses on four direction buttons into lit markers, two per slot, and judges the code
 * after the last slot. Pressed filters the hit and starts the WaitTime pause, then CodeChange
 * lights and counts; CheckIfWin leads to IsWon or to the DisableAllCodes reset. canClick closes
 * the pad during the pause, and activeCodeObject standing past the last slot closes it during a
 * reset. One direction number indexes the buttons, the click events and a slot's children, so
 * their orders must agree.
 */
#include "puzzles/code/kv_joystick_code.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/registration.h"

// A skip changes nothing here.
void KvJoystickCode::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

int KvJoystickCode::Direction(const engine::SceneObject* hit) const {
  if (!hit) return -1;
  const engine::Ref<engine::SceneObject>* buttons[] = {&leftButton, &rightButton, &upButton, &downButton};
  for (int d = 0; d < 4; ++d)
    if (buttons[d]->get() == hit) return d;
  return -1;
}

void KvJoystickCode::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  // Past the last slot the wrong-code reset is pending: nothing is lit until it has run.
  if (!canClick || isWon || activeCodeObject >= int(codeObjects.size())) return;
  engine::Debug::Log("It's clicked!");
  canClick = false;
  const int side = Direction(hitObject ? hitObject.gameObject.get() : nullptr);
  if (side < 0) {
    canClick = true;
    return;
  }
  const engine::Ref<engine::SceneObject>* buttons[] = {&leftButton, &rightButton, &upButton, &downButton};
  const engine::Ref<engine::SceneObject>& button = *buttons[side];
  if (lastClicked && lastClicked.get() == button.get()) {
    canClick = true;
    return;
  }
  lastClicked = button;
  KvEventSystem* lists[] = {&leftClicked, &rightClicked, &upClicked, &downClicked};
  lists[side]->InvokeEvents();
  // The pause takes its input lock before the code is judged, so that a win inside CodeChange can
  // release it.
  StartRoutine(WaitTime(joypadAnimationDuration));
  CodeChange(side);
}

engine::Routine KvJoystickCode::WaitTime(float waitSeconds) {
  engine::Debug::Log("It has started waiting");
  LockInput();
  if (waitSeconds > 0) co_await engine::WaitForSeconds(waitSeconds);
  engine::Debug::Log("It has ended waiting");
  // This reopens the pad even after a win or during a reset, which is why Pressed also tests isWon
  // and the slot index.
  canClick = true;
  UnlockInput();
}

void KvJoystickCode::CodeChange(int side) {
  if (activeCodeObject < 0 || activeCodeObject >= int(codeObjects.size())) return;
  if (engine::SceneObject* slot = codeObjects[size_t(activeCodeObject)].get())
    if (side < slot->transform().childCount()) slot->transform().children()[size_t(side)]->SetActive(true);
  engine::Debug::Log("Promenio je cod!");
  ++clickAmount;
  // Judging comes before the advance. With a reset time of 0, DisableAllCodes finishes inside this
  // call and zeroes clickAmount, so the test below fails and slot 0 stays current. With 1 s,
  // clickAmount is still 2 and, with two slots, the index goes from 1 to 2, which blocks presses
  // until the reset ends.
  if (clickAmount == 2 && activeCodeObject == int(codeObjects.size()) - 1) CheckIfWin();
  if (clickAmount == 2) {
    lastClicked = {};
    clickAmount = 0;
    ++activeCodeObject;
  }
}

// Counts the listed markers that are lit: with four listed, one wrong press leaves 3 of 4 and the
// code fails. A null entry is not counted, so it fails the code, as does an empty list.
void KvJoystickCode::CheckIfWin() {
  int count = 0;
  for (size_t i = 0; i < correctActiveOnes.size(); ++i) {
    const engine::SceneObject* marker = correctActiveOnes[i].get();
    if (!marker || !marker->activeSelf()) continue;
    engine::Debug::Log("Correct at " + std::to_string(i));
    ++count;
  }
  if (count != 0 && count == int(correctActiveOnes.size()))
    IsWon();
  else
    StartRoutine(DisableAllCodes());
}

void KvJoystickCode::IsWon() {
  UnlockInput();
  isWon = true;
  engine::Debug::Log("won!");
  FinishSolved(&completed);
}

engine::Routine KvJoystickCode::DisableAllCodes() {
  resetting_ = true;
  wrongCode.InvokeEvents();
  for (const auto& slot : codeObjects) {
    if (!slot) continue;
    for (int d = 0; d < 4 && d < slot->transform().childCount(); ++d) slot->transform().children()[size_t(d)]->SetActive(false);
  }
  if (wrongCodeAnimationDuration > 0) co_await engine::WaitForSeconds(wrongCodeAnimationDuration);
  resetting_ = false;
  lastClicked = {};
  activeCodeObject = 0;
  clickAmount = 0;
  canClick = true;
}

// Does what the end of DisableAllCodes would have done when its wait is cut off; otherwise
// activeCodeObject would stay past the last slot and keep the pad closed.
void KvJoystickCode::ClearBusyLatches() {
  if (resetting_) {
    resetting_ = false;
    lastClicked = {};
    activeCodeObject = 0;
    clickAmount = 0;
  }
  if (!isWon) canClick = true;
}

// The strings are the keys by which board data sets these members, so both must change together.
ENGINE_REGISTER_TYPE(KvJoystickCode) {
  t.Field("leftButton", &KvJoystickCode::leftButton);
  t.Field("rightButton", &KvJoystickCode::rightButton);
  t.Field("upButton", &KvJoystickCode::upButton);
  t.Field("downButton", &KvJoystickCode::downButton);
  t.Field("codeObjects", &KvJoystickCode::codeObjects);
  t.Field("correctActiveOnes", &KvJoystickCode::correctActiveOnes);
  t.Field("completed", &KvJoystickCode::completed);
  t.Field("upClicked", &KvJoystickCode::upClicked);
  t.Field("downClicked", &KvJoystickCode::downClicked);
  t.Field("leftClicked", &KvJoystickCode::leftClicked);
  t.Field("rightClicked", &KvJoystickCode::rightClicked);
  t.Field("wrongCode", &KvJoystickCode::wrongCode);
  t.Field("joypadAnimationDuration", &KvJoystickCode::joypadAnimationDuration);
  t.Field("wrongCodeAnimationDuration", &KvJoystickCode::wrongCodeAnimationDuration);
  t.Field("lastClicked", &KvJoystickCode::lastClicked);
  t.Field("activeCodeObject", &KvJoystickCode::activeCodeObject);
  t.Field("clickAmount", &KvJoystickCode::clickAmount);
  t.Field("canClick", &KvJoystickCode::canClick);
  t.Field("isWon", &KvJoystickCode::isWon);
}
