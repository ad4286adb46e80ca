/*
 * Takes hooks off one tap at a time and answers a tap on a locked one with a timed penalty that
 * puts them back. Pressed decides between the two, using the `clicked` flags that IsLocked reads
 * and `currentClick`, which counts toward the win. ResetAllClicked undoes both over several
 * frames, and ClearBusyLatches completes that work if it is interrupted.
 */
#include "puzzles/code/kv_hook_mg.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"

// A skip changes nothing here.
void KvHookMg::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvHookMg::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !canClick) return;
  // Ignores presses that arrive while the events below run. The winning path returns without
  // setting it back; after a wrong pick it is set again at once, and the input lock alone covers
  // the penalty.
  canClick = false;
  const int id = HookId(hitObject ? hitObject.gameObject.get() : nullptr);
  if (id >= 0 && !hook[size_t(id)].clicked) {
    onClick.InvokeEvents();
    if (IsLocked(id)) {
      LockInput();
      StartRoutine(ResetAllClicked());
    } else {
      Hook& h = hook[size_t(id)];
      h.onCorrect.InvokeEvents();
      h.clicked = true;
      ++currentClick;
      if (currentClick == int(hook.size())) {
        solved_ = true;
        engine::Debug::Log(kFinishedLog);
        FinishSolved(&onFinish);
        return;
      }
    }
  }
  canClick = true;
}

int KvHookMg::HookId(const engine::SceneObject* obj) const {
  if (!obj) return -1;
  for (size_t i = 0; i < hook.size(); ++i)
    if (hook[i].obj.get() == obj) return int(i);
  return -1;
}

// Looks only at direct lockers, and one that is not in `hook` holds nothing. A hook locked by 0
// and 1 stays locked while either is on.
bool KvHookMg::IsLocked(int id) const {
  for (const auto& locker : hook[size_t(id)].lockedBy) {
    const int l = HookId(locker.get());
    if (l >= 0 && !hook[size_t(l)].clicked) return true;
  }
  return false;
}

engine::Routine KvHookMg::ResetAllClicked() {
  resetting_ = true;
  currentClick = 0;
  LockInput();
  onWrong.InvokeEvents();
  float t = 0;
  for (int i = int(hook.size()) - 1; i >= 0; --i) {
    Hook& h = hook[size_t(i)];
    if (!h.clicked) continue;
    // Cleared before the wait, so an interruption leaves `clicked` set only on hooks whose
    // `onWrong` has not fired yet.
    h.clicked = false;
    h.onWrong.InvokeEvents();
    if (h.resetTime > 0) co_await engine::WaitForSeconds(h.resetTime);
    t += h.resetTime;
  }
  // Fills up to the minimum: two hooks of 0.5 s give 1.0, so a minimum of 1.2 adds about 0.2 s,
  // while three give 1.5 and add nothing.
  while (t < inactiveTimeOnReset) {
    t += engine::Time::deltaTime();
    co_await engine::WaitForFrame();
  }
  resetting_ = false;
  UnlockInput();
}

void KvHookMg::ClearBusyLatches() {
  // After the win `canClick` has to stay false, so nothing is reopened.
  if (solved_) return;
  canClick = true;
  if (!resetting_) return;
  resetting_ = false;
  currentClick = 0;
  for (int i = int(hook.size()) - 1; i >= 0; --i) {
    Hook& h = hook[size_t(i)];
    if (!h.clicked) continue;
    h.clicked = false;
    h.onWrong.InvokeEvents();
  }
}

ENGINE_REGISTER_TYPE(KvHookMg::Hook) {
  t.Field("obj", &KvHookMg::Hook::obj);
  t.Field("lockedBy", &KvHookMg::Hook::lockedBy);
  t.Field("resetTime", &KvHookMg::Hook::resetTime);
  t.Field("onCorrect", &KvHookMg::Hook::onCorrect);
  t.Field("onWrong", &KvHookMg::Hook::onWrong);
  t.Field("clicked", &KvHookMg::Hook::clicked);
}

ENGINE_REGISTER_TYPE(KvHookMg) {
  t.Field("canPlay", &KvHookMg::canPlay);
  t.Field("hook", &KvHookMg::hook);
  t.Field("inactiveTimeOnReset", &KvHookMg::inactiveTimeOnReset);
  t.Field("onClick", &KvHookMg::onClick);
  t.Field("onFinish", &KvHookMg::onFinish);
  t.Field("onWrong", &KvHookMg::onWrong);
  t.Field("canClick", &KvHookMg::canClick);
  t.Field("currentClick", &KvHookMg::currentClick);
  t.Property("CanPlay", &KvHookMg::CanPlay, &KvHookMg::SetCanPlay);
}
