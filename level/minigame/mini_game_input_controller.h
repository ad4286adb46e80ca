#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/physics/physics_2d.h"

struct KvEventSystem;

// Base of every minigame: while enabled it is registered with the input hub and receives every
// touch (press and release with the 2D hit, hold with the position) before the interactables.
//
// What every minigame shares lives here:
//   - the finish latch: the first finish of a play, by a solve (FinishSolved, FinishCurrent,
//     ClaimFinish) or by the scene-wired FinishMinigame, is reported; later ones of the same play
//     report nothing;
//   - the input lock it holds: LockInput / UnlockInput switch the global lock and remember that
//     this minigame holds it; a minigame disabled, deactivated or whose routines are stopped
//     (StopAllRoutines) while it holds the lock gives it back at once;
//   - moves cut short: when its routines stop (deactivation, StopAllRoutines) or a held lock is
//     given back, ClearBusyLatches puts the class's busy flags back to idle.
class MiniGameInputController : public engine::Component {
  ENGINE_TYPE(MiniGameInputController, engine::Component)

 public:
  // Registration; an override calls the base.
  void OnEnable() override;
  // Unregisters and gives back a lock it holds; its moves were cut short when it held one or its
  // object is going inactive (its routines stop). An override calls the base.
  void OnDisable() override;

  // The touch's screen position and the 2D hit at its world point (which may hold no collider).
  virtual void Pressed(engine::Vector3 /*position*/, engine::RaycastHit2D /*hitObject*/) {}
  virtual void Holding(engine::Vector3 /*position*/) {}
  // `isClick` is the input hub's click verdict.
  virtual void Released(engine::Vector3 /*position*/, bool /*isClick*/, engine::RaycastHit2D /*releasedObject*/) {}
  // The id is the interactable name of the minigame that was skipped.
  virtual void MiniGameSkipped(std::string /*miniGameId*/) {}

  // The scene-wired finish hook: nothing while no current minigame is active or when this play
  // has finished; otherwise the play finishes: with `includeEvents` the completion list fires
  // (without one, NoFinishEventsLog() is written), then the host finishes the current minigame.
  virtual void FinishMinigame(bool includeEvents);

  // A finish of this play has been reported.
  bool finished() const { return finished_; }
  // This minigame holds the global input lock (taken by LockInput, not yet given back).
  bool holdsInputLock() const { return holdsLock_; }

  // Stops every routine of this component; a lock it holds is given back and ClearBusyLatches runs.
  void StopAllRoutines();

 protected:
  // ---- finishing ----
  // The completion list FinishMinigame fires; none by default.
  virtual const KvEventSystem* CompletionEvents() const { return nullptr; }
  // Written by FinishMinigame(true) when there is no completion list.
  virtual std::string_view NoFinishEventsLog() const;
  // Takes the finish of this play: false when it was already taken (the caller reports nothing).
  bool ClaimFinish();
  // A new play: the next finish is reported again.
  void ResetFinish() { finished_ = false; }
  // A solve: once per play, fires `completion` (when given), then reports through the minigame
  // marker on this object. False when the play had already finished.
  bool FinishSolved(const KvEventSystem* completion = nullptr);
  // A solve reported to the current minigame: once per play, writes `logLine` and calls the host's
  // Finish. False when the play had already finished.
  bool FinishCurrent(std::string_view logLine);
  // The host's SetEndFinish with the minigame marker on this object; nothing when the object has
  // no marker or there is no host. Does not look at the latch (ClaimFinish does).
  void SetEndFinishOwnMarker();

  // ---- the global input lock ----
  // InputManager.DisableInputs; this minigame now holds the lock. Nothing without an input hub.
  void LockInput();
  // InputManager.EnableInputs; the hold ends.
  void UnlockInput();
  // InputManager.DisableInputsForDuration: the hub gives the lock back itself, so this minigame
  // does not hold it.
  static void LockInputFor(float seconds);
  // Puts the class's busy flags back to idle after its moves were cut short (see above); runs
  // after a held lock was given back. It also runs when a solved board's zone closes: a board
  // that stays closed after its solve keeps its flags when finished(). Empty by default.
  virtual void ClearBusyLatches() {}

 private:
  void ReleaseHeldLock();

  bool finished_ = false;
  bool holdsLock_ = false;
};
