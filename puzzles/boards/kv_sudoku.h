#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A Latin-square board of n x n slots. On waking it generates a random Latin square (each number
// 0 .. n-1 once per row and column) as the target, shows some of its numbers as fixed givens and
// scatters the others over the remaining slots. Dragging a number onto another slot swaps the two;
// lamps by every row and column light while that line is right. Solved when the board equals the
// target (exact mode) or when no row and no column repeats a number (`multipleSolutions`).
// Number d is drawn by a copy of child d of `numbersContainer`; slot i is row i / n, column i % n.
class KvSudoku : public MiniGameInputController {
  ENGINE_TYPE(KvSudoku, MiniGameInputController)

 public:
  struct Index {
    ENGINE_RECORD(Index)

    bool canMove = false;  // a preset that keeps its collider and can be dragged
    int number = 0;
    int row = 0;
    int col = 0;
  };

  struct FixedSlots {
    ENGINE_RECORD(FixedSlots)

    std::vector<Index> index;
  };

  struct Lamp {
    ENGINE_RECORD(Lamp)

    engine::Ref<engine::SceneObject> lamp1;
    engine::Ref<engine::SceneObject> lamp2;

    void SetState(bool active) const;
  };

  bool canPlay = true;
  bool multipleSolutions = false;
  engine::Ref<engine::SceneObject> numbersContainer;
  engine::Ref<engine::SceneObject> slotsContainer;
  int addLayerOrder = 50;
  bool useRandomFixedSlots = true;
  int numOfFixed = 5;
  FixedSlots fixedSlots;
  bool showAllRandomized = false;
  float travelBackSpeed = 5;
  engine::Ref<engine::SceneObject> inactive;
  engine::Ref<engine::SceneObject> add;
  engine::Ref<engine::SceneObject> covered;
  std::vector<Lamp> lampsHorizontal;  // by column
  std::vector<Lamp> lampsVertical;    // by row
  bool haveMinipanel = false;
  engine::Ref<engine::SpriteRenderer> bigBoard;
  engine::Ref<engine::SpriteRenderer> minipanelBoard;
  engine::Ref<engine::SceneObject> mpNumbersContainer;
  engine::Ref<engine::SceneObject> mpSlotsContainer;
  engine::Ref<engine::SceneObject> mpInactive;
  std::vector<Lamp> mpLampsHorizontal;
  std::vector<Lamp> mpLampsVertical;
  KvEventSystem onClick;
  KvEventSystem onBeginDrag;
  KvEventSystem onEndDrag;
  KvEventSystem onFinish;

  // ---- run time ----
  std::vector<engine::Ref<engine::SceneObject>> numbersList;
  int row = 0;
  int coll = 0;
  std::vector<int> allNumbers;
  std::vector<int> availableNumbers;
  std::vector<std::vector<std::vector<int>>> triedNumbers;
  std::vector<std::vector<int>> correctNumbersOrder;  // the target; -1 where not generated
  std::vector<std::vector<int>> currentNumbersOrder;  // the board; -1 for an empty slot
  bool backTrack = false;
  bool canSwap = true;
  std::vector<engine::Ref<engine::SceneObject>> slots;
  std::vector<engine::Ref<engine::SceneObject>> mpSlots;
  engine::Ref<engine::SceneObject> selectedSlot;
  engine::Ref<engine::SceneObject> emptySlot;
  engine::Ref<engine::SceneObject> coveredChild;
  engine::Ref<engine::SceneObject> selectedChild;
  engine::Ref<engine::SceneObject> mpSelectedChild;
  engine::Vector3 startLocalPos;
  bool selected = false;
  engine::Ref<engine::Camera> cam;
  float aspect = 1;
  int selectedIndex = -1;
  int newIndex = -1;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Awake() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Builds the target, the givens and the scattered numbers; false (logged) when the presets
  // admit no Latin square.
  bool SetMatrix();
  // The candidates of a target cell: `availableNumbers` less the numbers of its row and column.
  void SetAvailableNumbers(int r, int c);
  void BackTrack(int r, int c);
  // The `fixedSlots` entry of the cell, or -1.
  int LockedIndex(int r, int c) const;
  // A copy of the number template under the slot, resting at its origin.
  engine::SceneObject* SetNumber(engine::SceneObject* numberTemplate, engine::SceneObject* slot);
  // The slot's index, or -1.
  int GetIndex(const engine::SceneObject* obj) const;
  void BeginDrag(engine::SceneObject* obj);
  void Drag(engine::Vector3 position);
  void EndDrag(engine::RaycastHit2D releasedObject);
  engine::Routine TravelToParent(engine::Ref<engine::SceneObject> obj, engine::Ref<engine::SceneObject> mpChild,
                                 engine::Vector3 localPos, bool winCheck, bool destroyEmpty);
  void WinCheck();
  void WinCheckMulti();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }

 private:
  void RunWinCheck();
  // The moved slots' lines: lamps set, the states kept; true when all of them are right.
  bool UpdateLamps(bool (KvSudoku::*lineRight)(bool isRow, int line) const);
  bool MatchesTarget(bool isRow, int line) const;
  bool HasNoRepeat(bool isRow, int line) const;
  // Lit: the lamp's first object is active, or, without one, the line was last found right.
  bool LampLit(const Lamp& lamp, bool lineState) const;
  void Solved();
  void MakeGiven(int r, int c);
  static void RaiseOrder(engine::SceneObject* number, int by);

  std::vector<bool> rowRight_, colRight_;
};
