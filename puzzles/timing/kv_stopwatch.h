#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Stopwatches to stop on their target times. At rest a stopwatch shows its target (seconds and
// tenths, one digit object active per place); a press on its button starts it counting up from
// 0.0 in tenths, a second press stops it. Stopped on the target it is done; stopped anywhere else
// every stopwatch is locked for `incorrectWait` and that one goes back to rest. Left running, it
// holds target + 1.0 for `finishedCountWait` and goes back to rest by itself. Solved when every
// stopwatch is done; the puzzle's own minigame marker is then finished, once per play.
//
// Tenths are counted in frame time from the start press (StepTimer): a stop pressed s seconds
// after the start reads s to the tenth below.
class KvStopwatch : public MiniGameInputController {
  ENGINE_TYPE(KvStopwatch, MiniGameInputController)

 public:
  static constexpr const char* kAllFinishedLog = "All Finished";
  static constexpr float kTenth = 0.1f;

  struct Stopwatch {
    ENGINE_RECORD(Stopwatch)

    // Element v shows the value v; `seconds` must reach correctSeconds + 1.
    std::vector<engine::Ref<engine::SceneObject>> seconds;
    std::vector<engine::Ref<engine::SceneObject>> tenths;
    int correctSeconds = 0;
    int correctTenths = 0;
    int currentSeconds = 0;  // run time
    int currentTenths = 0;   // run time
    engine::Ref<engine::SceneObject> startStopButton;
    KvEventSystem onCorrect;
    KvEventSystem onIncorrect;
    KvEventSystem onStart;
    KvEventSystem onButtonClick;
    KvEventSystem onCountFinishNoClick;
    bool isCounting = false;  // run time
    bool isDone = false;      // run time
    engine::RoutineHandle countRoutine;  // run time

    bool AtTarget() const { return currentSeconds == correctSeconds && currentTenths == correctTenths; }
    // One second past the target: the count stops by itself.
    bool PastTarget() const { return currentSeconds == correctSeconds + 1 && currentTenths == correctTenths; }
  };

  std::vector<Stopwatch> stopwatch;
  bool canPlay = false;
  float incorrectWait = 0;
  float finishedCountWait = 0;
  KvEventSystem allCompleted;

  // ---- run time ----
  bool canClick = true;  // false during the lock after a wrong stop, and for good after the win

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Shows (s, t) on stopwatch `index`: every digit object off, then tenths[t] and seconds[s] on.
  // A value past the end of its array shows nothing in that place.
  void Show(int index, int s, int t);
  engine::Routine Count(int index);
  engine::Routine WrongStop(int index);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &allCompleted; }
  // A count or a lock cut short: the stopwatches that were not done are back at rest and presses
  // are taken again (a solved puzzle stays closed).
  void ClearBusyLatches() override;

 private:
  Stopwatch* Watch(int index);
  // Target shown, time 0.0.
  void Rest(int index);
  void Judge(int index);
  void TestWin();
};
