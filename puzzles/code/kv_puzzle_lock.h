#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A lock of split symbols. Each symbol is drawn as pieces spread around its centre (the local
// origin of the pieces' parent); one button turns the whole symbol (`symbolToRotate`) by
// `angleToRotateCircle`, another turns every piece about its own centre by `angleToRotateSelf`.
// The merge button slides the pieces of every unsolved symbol into the centre (turning itself by
// `mergeButtonAngleRotation`); a symbol whose angles are right (its own and its first piece's,
// each read in whole degrees, halves to even: 359.6 reads 360, which is not 0) locks in place and
// stays merged; 0.25 s later the others slide back out (the button turns back). When every symbol
// is solved the lock announces `reactionOnFinish`, fires `onFinish` and takes no more turns; it
// does not finish the minigame itself (wire `onFinish` or the reactions to FinishMinigame).
//
// Turns and merges step once per frame under the global input lock and end at the first frame
// that begins with the elapsed time at or past their duration, so a duration of 0 (the default)
// moves nothing: authored durations must be above 0. A turn or merge cut short (its zone closed)
// lands: a turn at its end, a merge back apart, and the lock takes presses again.
class KvPuzzleLock : public MiniGameInputController {
  ENGINE_TYPE(KvPuzzleLock, MiniGameInputController)

 public:
  static constexpr float kMergeHold = 0.25f;

  struct SymbolPiece {
    ENGINE_RECORD(SymbolPiece)

    engine::Ref<engine::SceneObject> piece;
    engine::Vector3 startLocalPos;  // where it rests spread out (taken at start)
    float correctAngle = 0;
  };

  struct Symbol {
    ENGINE_RECORD(Symbol)

    engine::Ref<engine::SceneObject> rotateAroundSelfBtn;
    engine::Ref<engine::SceneObject> rotateCircleBtn;
    engine::Ref<engine::SceneObject> symbolToRotate;
    float correctAngle = 0;
    std::vector<SymbolPiece> piece;  // at least one; the first is tested
    KvEventSystem onCorrect;
    bool isCorrect = false;  // solved: no more turns, stays merged
  };

  bool canPlay = false;
  float angleToRotateCircle = 60;
  float timeToRotateCircle = 0;
  float angleToRotateSelf = 45;
  float timeToRotateSelf = 0;
  engine::Ref<engine::SceneObject> buttonMergeAll;
  float timeToMerge = 0;  // the merge movement, and again the return
  float mergeButtonAngleRotation = 90;
  std::vector<Symbol> symbol;
  std::vector<std::string> reactionOnFinish;
  KvEventSystem onClick;  // every press on a symbol button or the merge button
  KvEventSystem onMergePress;
  KvEventSystem onRotateCirclePress;
  KvEventSystem onRotateSelfPress;
  KvEventSystem onFinish;

  // ---- run time ----
  bool canClick = true;  // false while a turn or merge runs, and for good once solved

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The first symbol whose self or circle button (the self button tested first) is `object`; -1.
  int GetSymbolId(const engine::SceneObject* object) const;
  void RotateSelf(int id);
  void RotateCircle(int id);
  void Merge();
  void WinCheck();
  engine::Routine RotateSelfCo(int id);
  engine::Routine RotateCircleCo(int id);
  engine::Routine MergeCo();

  // An object's local angle about the view axis in whole degrees (halves to even): 0 .. 360.
  static int WholeDegrees(const engine::SceneObject* object);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  void ClearBusyLatches() override;

 private:
  // Where a move cut short lands.
  struct Landing {
    engine::Ref<engine::SceneObject> object;
    bool setsRotation = false;
    engine::Quaternion rotation;
    bool setsPosition = false;
    engine::Vector3 position;
  };

  // The gates and the start of a turn of symbol `id`: false when it may not turn.
  bool BeginTurn(int id, const KvEventSystem& press);
  // Turns `objects` by `degrees` about their own centres over `duration`; then presses are
  // taken again.
  engine::Routine TurnAll(std::vector<engine::Ref<engine::SceneObject>> objects, float degrees, float duration);
  // `apply(t)` per frame as described above; nothing for a duration not above 0.
  static engine::Routine Step(float duration, std::function<void(float)> apply);
  bool AllSolved() const;
  void Land();

  std::vector<Landing> landing_;
  bool solvedAll_ = false;
};
