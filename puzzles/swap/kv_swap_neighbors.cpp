/*
 * Shifts pieces between slots when a button is pressed and finishes the minigame once each listed
 * slot holds its own piece. The board's state is the scene hierarchy itself: a slot's piece is its
 * first child. Swap moves the pieces to their new parents at once, Move then glides them into
 * place, and CheckWin reports the changes and either reopens `canClick` or finishes.
 */
#include "puzzles/swap/kv_swap_neighbors.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_helpers.h"

void KvSwapNeighbors::Start() {
  // Records the starting state without firing events, so CheckWin later reports only changes.
  for (SlotSolution& s : solution) s.isCorrect = MinigameHelpers::FirstChild(s.slot.get()) == s.correctChild.get();
  // Until this is set, ClearBusyLatches leaves `canClick` alone.
  started_ = true;
  canClick = true;
}

// A skip changes nothing here.
void KvSwapNeighbors::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvSwapNeighbors::Swap(engine::SceneObject* btn) {
  if (!canPlay || !canClick) return;
  const Button* pressed = nullptr;
  for (const Button& b : button)
    if (btn && b.button.get() == btn) {
      pressed = &b;
      break;
    }
  // A null or unlisted button ends here, before `canClick` is cleared, so the board stays
  // playable.
  if (!pressed) {
    engine::Debug::LogError("KvSwapNeighbors " + gameObject().name() + ": " + (btn ? btn->name() : std::string("none")) +
                            " is not a button of the board");
    return;
  }
  canClick = false;
  onClick.InvokeEvents();
  onSwapStart.InvokeEvents();
  // Each connection takes the piece its slot held before the press: a moved piece goes behind
  // the receiving slot's own one.
  for (const SlotConnection& c : pressed->slot) {
    engine::SceneObject* piece = MinigameHelpers::FirstChild(c.slot.get());
    if (piece && c.neighborSlot) MinigameHelpers::Reparent(*piece, c.neighborSlot.get());
  }
  std::vector<engine::Ref<engine::SceneObject>> arrived;
  // Read only after all moves: in a closed cycle each slot has by then given its old piece away,
  // so its first child is the arrival.
  for (const SlotConnection& c : pressed->slot) arrived.emplace_back(MinigameHelpers::FirstChild(c.slot.get()));
  StartRoutine(Move(std::move(arrived)));
}

// Takes the list by value so that it lives as long as the routine; the blend refers to it and to
// `from` across frames.
engine::Routine KvSwapNeighbors::Move(std::vector<engine::Ref<engine::SceneObject>> pieces) {
  std::vector<engine::Vector3> from;
  // Positions are relative to the new slot, so each glide ends at zero. An empty entry still gets
  // a value, which keeps the two lists aligned.
  for (const auto& p : pieces) from.push_back(p ? p->transform().localPosition() : engine::Vector3());
  engine::Routine blend = MinigameHelpers::Blend(swapTime, [&](float t) {
    for (size_t i = 0; i < pieces.size(); ++i)
      if (pieces[i])
        pieces[i]->transform().SetLocalPosition(t >= 1 ? engine::Vector3() : engine::Vector3::Lerp(from[i], {}, t));
  });
  co_await blend;
  CheckWin();
}

void KvSwapNeighbors::CheckWin() {
  onSwapEnd.InvokeEvents();
  // The loop does not stop at the first wrong slot, because each slot has to update `isCorrect`
  // and fire its own event.
  bool all = true;
  for (SlotSolution& s : solution) {
    const bool correct = MinigameHelpers::FirstChild(s.slot.get()) == s.correctChild.get();
    if (!correct && s.isCorrect) {
      s.isCorrect = false;
      s.onWrong.InvokeEvents();
    } else if (correct && !s.isCorrect) {
      s.isCorrect = true;
      s.onCorrect.InvokeEvents();
    }
    all = all && correct;
  }
  // Presses open again only on an unsolved board; after a win `canClick` stays false.
  if (!all) {
    canClick = true;
    return;
  }
  if (!ClaimFinish()) return;
  if (MinigameController* host = MinigameController::instance.get()) host->Finish();
}

ENGINE_REGISTER_TYPE(KvSwapNeighbors::SlotConnection) {
  t.Field("slot", &KvSwapNeighbors::SlotConnection::slot);
  t.Field("neighborSlot", &KvSwapNeighbors::SlotConnection::neighborSlot);
}

ENGINE_REGISTER_TYPE(KvSwapNeighbors::Button) {
  t.Field("button", &KvSwapNeighbors::Button::button);
  t.Field("slot", &KvSwapNeighbors::Button::slot);
}

ENGINE_REGISTER_TYPE(KvSwapNeighbors::SlotSolution) {
  t.Field("slot", &KvSwapNeighbors::SlotSolution::slot);
  t.Field("correctChild", &KvSwapNeighbors::SlotSolution::correctChild);
  t.Field("onCorrect", &KvSwapNeighbors::SlotSolution::onCorrect);
  t.Field("onWrong", &KvSwapNeighbors::SlotSolution::onWrong);
  t.Field("isCorrect", &KvSwapNeighbors::SlotSolution::isCorrect);
}

// The names are the keys that board documents use. An authored `canClick` does not last, since
// Start overwrites it.
ENGINE_REGISTER_TYPE(KvSwapNeighbors) {
  t.Field("canPlay", &KvSwapNeighbors::canPlay);
  t.Field("swapTime", &KvSwapNeighbors::swapTime);
  t.Field("solution", &KvSwapNeighbors::solution);
  t.Field("button", &KvSwapNeighbors::button);
  t.Field("onClick", &KvSwapNeighbors::onClick);
  t.Field("onSwapStart", &KvSwapNeighbors::onSwapStart);
  t.Field("onSwapEnd", &KvSwapNeighbors::onSwapEnd);
  t.Field("canClick", &KvSwapNeighbors::canClick);
  t.Property("CanPlay", &KvSwapNeighbors::CanPlay, &KvSwapNeighbors::SetCanPlay);
  t.Method("Swap", &KvSwapNeighbors::Swap);
}
