#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/ui/text.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Whack-a-mole. After the start button, moles rise and sink one at a time, each in a slot drawn
// at random that differs from the previous one (a board of one slot keeps slot 0). A press on the
// risen mole adds `hitPoints` and locks input for `blockClickAfterHitDuration`; a press on
// anything else takes them away (never below 0). The score shows as text and on a row of digit
// places (the lowest places of a longer score). Solved when the score equals `maxPoints` exactly;
// the puzzle's own minigame marker is then finished, once per play.
//
// Every mole's rest position is taken before the first frame; the chosen mole's is what a hit or a
// disable puts it back to, whenever they come.
class KvWhacMole : public MiniGameInputController {
  ENGINE_TYPE(KvWhacMole, MiniGameInputController)

 public:
  static constexpr const char* kStartLog = "Start button clicked";
  static constexpr float kMaxRiseDelay = 0.5f;

  struct WhackSlot {
    ENGINE_RECORD(WhackSlot)

    engine::Ref<engine::SceneObject> moleObject;
    KvEventSystem moleClicked;
  };

  engine::Ref<engine::SceneObject> startButton;
  float moveTime = 0;
  float moveLength = 0;
  int hitPoints = 0;
  int maxPoints = 0;
  engine::Ref<engine::Text> scoreTextBox;
  KvEventSystem completed;
  KvEventSystem startClicked;
  KvEventSystem missedClick;
  std::vector<WhackSlot> whackSlot;
  // The digit places, most significant first; child v of each shows the digit v.
  std::vector<engine::Ref<engine::SceneObject>> numbersFont;
  float blockClickAfterHitDuration = 0;

  // ---- run time ----
  engine::Ref<engine::Collider2D> startButtonCol;
  int pointsCounter = 0;
  bool won = false;
  bool canPlay = false;
  int lastActiveNum = -1;
  int randomNum = 0;
  engine::Vector3 activeMoleStartPosition;
  WhackSlot activeMoleSlot;

  void Start() override;
  void OnDisable() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Authored wiring: the game waits for its start button (slot 0's mole is the current one).
  void EnableGameplay();
  // Authored wiring: the moles start without the start button.
  void StartGame();

  // The next slot: any at first, then any but the previous one.
  int ChooseSlot();
  void ChooseMole();
  engine::Routine MoleRoutine();
  void UpdateScore();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }

 private:
  // Every mole's rest position, once.
  void TakeRestPositions();
  engine::Vector3 RestPosition(int slot);
  void ShowScoreOfTarget();
  engine::Routine HitLock(float seconds);
  void TestWin();

  std::vector<engine::Vector3> restPositions_;
  bool restTaken_ = false;
  engine::RoutineHandle moleRoutine_;
};
