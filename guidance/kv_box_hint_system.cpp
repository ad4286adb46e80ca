/*
 * Leads the player to a wanted side of a box by letting the hint hand tap an arrow.
 * CheckIfOnRightSide stores the target and starts a routine that finds the active side; if that
 * differs, HintAction replaces the current hint with a tap on the arrow picked by ChooseArrow.
 * Side numbers are positions in boxSides counted from 1.
 */
#include "guidance/kv_box_hint_system.h"

#include <stdexcept>
#include <string>

#include "engine/core/registration.h"
#include "guidance/hint_hand_controller.h"

namespace {
// Brings negative values into 0 to n - 1, since % keeps the sign of a: for -1 and 4 it gives 3.
// Needs n above 0.
int Mod(int a, int n) { return ((a % n) + n) % n; }
}  // namespace

// Takes the shorter way round, and RIGHT on a tie. With 4 sides, going from 1 to 4 gives down 1
// and up 3, so LEFT. A lone arrow is returned whatever its direction, and null means that no arrow
// points the wanted way.
engine::SceneObject* KvBoxHintSystem::ChooseArrow(const std::vector<BoxSide>& sides, int current, int target) {
  const int n = int(sides.size());
  if (current < 1 || current > n) throw std::out_of_range("KvBoxHintSystem: side " + std::to_string(current));
  const BoxSide& side = sides[size_t(current - 1)];
  if (side.arrows.empty()) throw std::out_of_range("KvBoxHintSystem: side " + std::to_string(current) + " has no arrow");
  if (side.arrows.size() < 2) return side.arrows.front().arrow.get();
  const int down = Mod(current - target, n);
  const int up = Mod(target - current, n);
  const auto wanted = up > down ? ArrowSides::ArrowDirection::LEFT : ArrowSides::ArrowDirection::RIGHT;
  for (const ArrowSides& arrow : side.arrows)
    if (arrow.arrowDirection == wanted) return arrow.arrow.get();
  return nullptr;
}

void KvBoxHintSystem::CheckIfOnRightSide(int sideID) {
  targetedSideID = sideID;
  StartRoutine(SideCheck(sideID));
}

engine::Routine KvBoxHintSystem::SideCheck(int sideID) {
  co_await engine::WaitForEndOfFrame();
  for (size_t i = 0; i < boxSides.size(); ++i) {
    BoxSide& side = boxSides[i];
    side.isActive = side.boxSide && side.boxSide->activeSelf();
    // If several sides are active the last one wins, and if none is, the previous number stays.
    if (side.isActive) currentSideID = int32_t(i + 1);
  }
  co_await engine::WaitForEndOfFrame();
  if (currentSideID != sideID) StartRoutine("HintAction");
}

engine::Routine KvBoxHintSystem::HintAction() {
  HintHandController* hand = HintHandController::instance.get();
  if (hand) hand->StopHint();
  co_await engine::WaitForEndOfFrame();
  // The target is read after the wait, so a newer request made in the meantime counts.
  engine::SceneObject* arrow = ChooseArrow(boxSides, currentSideID, targetedSideID);
  if (arrow && hand) hand->ShowPointerClickOnPosition(arrow, false, false, false);
}

using Direction = ArrowSides::ArrowDirection;
ENGINE_REGISTER_ENUM(Direction, {"LEFT", Direction::LEFT}, {"RIGHT", Direction::RIGHT})

ENGINE_REGISTER_TYPE(ArrowSides) {
  t.Field("arrowDirection", &ArrowSides::arrowDirection);
  t.Field("arrow", &ArrowSides::arrow);
}

ENGINE_REGISTER_TYPE(BoxSide) {
  t.Field("isActive", &BoxSide::isActive);
  t.Field("sideID", &BoxSide::sideID);
  t.Field("boxSide", &BoxSide::boxSide);
  t.Field("arrows", &BoxSide::arrows);
}

ENGINE_REGISTER_TYPE(KvBoxHintSystem) {
  t.Field("boxSides", &KvBoxHintSystem::boxSides);
  t.Field("currentSideID", &KvBoxHintSystem::currentSideID);
  t.Field("targetedSideID", &KvBoxHintSystem::targetedSideID);
  t.Method("CheckIfOnRightSide", &KvBoxHintSystem::CheckIfOnRightSide);
  t.Method("HintAction", &KvBoxHintSystem::HintAction);
}
