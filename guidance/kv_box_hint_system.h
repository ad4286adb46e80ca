#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

// A turning arrow of one side of a box.
struct ArrowSides {
  ENGINE_RECORD(ArrowSides)

  enum class ArrowDirection : int32_t { LEFT = 0, RIGHT = 1 };

  ArrowDirection arrowDirection = ArrowDirection::LEFT;
  engine::Ref<engine::SceneObject> arrow;
};

// One side of a box; its object's own active flag tells whether it is showing.
struct BoxSide {
  ENGINE_RECORD(BoxSide)

  bool isActive = false;
  int32_t sideID = 0;  // not read: a side's number is its list position plus one
  engine::Ref<engine::SceneObject> boxSide;
  std::vector<ArrowSides> arrows;
};

// Points the hand at the turning arrow of a box that reaches the wanted side in fewer turns.
class KvBoxHintSystem : public engine::Component {
  ENGINE_TYPE(KvBoxHintSystem, engine::Component)

 public:
  // In turning order; side numbers run from 1.
  std::vector<BoxSide> boxSides;
  int32_t currentSideID = 0;
  int32_t targetedSideID = 0;

  // The arrow to tap on side `current` to head for side `target`: a side's only arrow, else
  // LEFT when that way is shorter, RIGHT otherwise (a tie too); none when the side lacks it.
  // Throws std::out_of_range for a side number outside 1..n or a side without arrows.
  static engine::SceneObject* ChooseArrow(const std::vector<BoxSide>& sides, int current, int target);

  // Once the turn has settled: when the showing side is not `sideID`, the hand taps the arrow.
  void CheckIfOnRightSide(int sideID);

 private:
  engine::Routine SideCheck(int sideID);
  engine::Routine HintAction();
};
