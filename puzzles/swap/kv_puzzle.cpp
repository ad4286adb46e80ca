/*
 * Turns presses into a pick or an exchange of two pieces, and ends the board when the first child
 * of each slot bears the slot's piece name. Pressed takes the input lock: a pick gives it back at
 * once, while a swap keeps it until CheckWin, reached directly or through WaitSwapToFinish after
 * the flights. The growth and wobble routines run as long as selectedPiece is set and then put the
 * piece back. The saved flags and pick_ settle who writes the pose back when the board is disabled
 * in between. canSwap closes the board during a swap and stays false after a win.
 */
#include "puzzles/swap/kv_puzzle.h"

#include <utility>

#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/placement/placement_helpers.h"

namespace {

engine::SpriteRenderer* SpriteOf(engine::SceneObject* o) { return o ? o->GetComponent<engine::SpriteRenderer>() : nullptr; }

}  // namespace

// Goes by the direct parent, so a hit on a piece's own child does not count. A true result also
// means the piece has a parent, which Swap dereferences without a test.
bool KvPuzzle::IsPiece(const engine::SceneObject* o) const {
  if (!o || !o->transform().parent()) return false;
  const engine::SceneObject* parent = &o->transform().parent()->gameObject();
  for (const PuzzleSlot& s : puzzleSlot)
    if (s.slot.get() == parent) return true;
  return false;
}

void KvPuzzle::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !canSwap) return;
  engine::SceneObject* hit = hitObject.gameObject.get();
  // Taken after the guards, so an ignored press leaves no lock behind. Each path below must
  // release it once: the two branches here do so themselves, and Swap does it in its early exit or
  // through CheckWin.
  LockInput();
  if (!IsPiece(hit)) {
    Deselect(true);
    UnlockInput();
    return;
  }
  if (selectedPiece) {
    onClick.InvokeEvents();
    Swap(hit);
    return;
  }
  onClick.InvokeEvents();
  onSelect.InvokeEvents();
  selectedPiece = hit;
  ++pick_;
  // Cleared before the routines start, since each sets its flag when it saves. A flag left from an
  // earlier pick would write that piece's pose onto this one.
  rotationSaved_ = scaleSaved_ = layerOrderSaved_ = false;
  if (useScaleAnimation) StartRoutine(ScaleAnimation(hit));
  if (useRotateAnimation) StartRoutine(RotateAnimation(hit));
  if (useHighlight) {
    // Deselect makes the same choice by child count, so the count must not change while the piece
    // is picked.
    if (hit->transform().childCount() == 0) {
      if (engine::SpriteRenderer* sprite = SpriteOf(hit)) {
        selectedPieceColor = sprite->color;
        // Deselect doubles the alpha again (1 to 0.5 and back to 1), so each halving needs exactly
        // one undo.
        selectedPieceColor.a *= 0.5f;
        sprite->color = selectedPieceColor;
      }
    } else {
      MinigameHelpers::FirstChild(hit)->SetActive(true);
    }
  }
  UnlockInput();
}

// A skip changes nothing here.
void KvPuzzle::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

engine::Routine KvPuzzle::ScaleAnimation(engine::Ref<engine::SceneObject> piece) {
  if (!piece) co_return;
  const int pick = pick_;
  const engine::Vector3 start = piece->transform().localScale();
  originalPieceScale = start;
  scaleSaved_ = true;
  engine::SpriteRenderer* sprite = SpriteOf(piece.get());
  const bool raised = sprite != nullptr;
  if (sprite) {
    originalPieceLayerOrder = sprite->sortingOrder;
    layerOrderSaved_ = true;
    sprite->sortingOrder += additionalLayerOrder;
  }
  float elapsed = 0;
  bool grown = false;
  while (selectedPiece && piece) {
    if (!grown) {
      elapsed += engine::Time::deltaTime();
      const float t = MinigameHelpers::Fraction(elapsed, scaleTime);
      piece->transform().SetLocalScale(t >= 1 ? maxScale : engine::Vector3::Lerp(start, maxScale, t));
      grown = t >= 1;
    }
    co_await engine::WaitForFrame();
  }
  // OnDisable has already written the order back and counted pick_ up. Lowering it here as well
  // would take the raise off twice: 5, 55, back to 5, then -45.
  if (!piece || pick != pick_) co_return;
  // Subtracts the raise instead of writing the saved order, because a swap may have added its own
  // by now: 5 to 55 by the growth, 105 by the flight, 55 here and 5 on landing.
  if (raised) PlacementHelpers::AddSortingOrder(piece.get(), -additionalLayerOrder);
  piece->transform().SetLocalScale(start);
}

engine::Routine KvPuzzle::RotateAnimation(engine::Ref<engine::SceneObject> piece) {
  if (!piece || rotateTime <= 0) co_return;  // no swing length: no wobble
  const engine::Quaternion original = piece->transform().localRotation();
  originalPieceRotation = original;
  rotationSaved_ = true;
  // The swing lies evenly about the original rotation: a rotateAngle of 40 goes from -20 to +20
  // degrees around z.
  engine::Quaternion from = original * engine::Quaternion::AngleAxis(-rotateAngle / 2, {0, 0, 1});
  engine::Quaternion to = original * engine::Quaternion::AngleAxis(rotateAngle / 2, {0, 0, 1});
  // With a rotateTime of 1 the first swing begins at its middle, which is the original rotation,
  // so the piece does not jump to one end.
  float elapsed = 0.5f;
  while (selectedPiece && piece) {
    if (elapsed < rotateTime) {
      elapsed += engine::Time::deltaTime();
      piece->transform().SetLocalRotation(engine::Quaternion::Lerp(from, to, MinigameHelpers::Fraction(elapsed, rotateTime)));
      co_await engine::WaitForFrame();
    } else {
      // This branch turns the swing round without waiting a frame. The next pass waits because 0
      // is below rotateTime; with a rotateTime of 0 the loop would never yield, hence the test at
      // the top.
      elapsed = 0;
      std::swap(from, to);
    }
  }
  if (piece) piece->transform().SetLocalRotation(original);
}

// Does nothing without a pick, so it may be called again. Scale and sorting order are not its
// task: the growth routine puts them back once the pick is cleared.
void KvPuzzle::Deselect(bool clear) {
  engine::SceneObject* piece = selectedPiece.get();
  if (!piece) return;
  if (useHighlight) {
    if (piece->transform().childCount() == 0) {
      if (engine::SpriteRenderer* sprite = SpriteOf(piece)) sprite->color.a *= 2;
    } else {
      MinigameHelpers::FirstChild(piece)->SetActive(false);
    }
  }
  // The wobble notices a lost pick only when it next runs, so the rotation is put back here,
  // before a swap starts moving the piece.
  if (rotationSaved_) piece->transform().SetLocalRotation(originalPieceRotation);
  if (clear) selectedPiece = nullptr;
}

// Expects the input lock to be held by Pressed. The highlight goes first, with the pick kept so
// that it can still be read; tapping the picked piece again ends in the early exit as a plain
// deselect.
void KvPuzzle::Swap(engine::SceneObject* g) {
  Deselect(false);
  engine::Ref<engine::SceneObject> picked = selectedPiece;
  if (!g || g == picked.get() || !canSwap || !picked) {
    selectedPiece = nullptr;
    UnlockInput();
    return;
  }
  canSwap = false;
  onSwap.InvokeEvents();
  PlacementHelpers::AddSortingOrder(g, secondAdditionalLayerOrder);
  // Offsets and slots are all read before the first reparenting; afterwards the picked piece's
  // parent would already be the other slot.
  const engine::Vector3 pickedLocal = picked->transform().localPosition();
  const engine::Vector3 otherLocal = g->transform().localPosition();
  engine::SceneObject* pickedSlot = &picked->transform().parent()->gameObject();
  engine::SceneObject* otherSlot = &g->transform().parent()->gameObject();
  MinigameHelpers::Reparent(*picked, otherSlot);
  MinigameHelpers::Reparent(*g, pickedSlot);

  if (instantSwap) {
    // Each piece keeps its own offset here, whereas after a flight it takes the offset of the
    // piece it replaced.
    picked->transform().SetLocalPosition(pickedLocal);
    g->transform().SetLocalPosition(otherLocal);
    PlacementHelpers::AddSortingOrder(g, -secondAdditionalLayerOrder);
    selectedPiece = nullptr;
    UpdateMinipanel();
    CheckWin();
    return;
  }
  using Bezier::BezierAnimation::BezierCurveTransformAnimation;
  const engine::Vector3 back{0, 0, 1};
  flights_.clear();
  // The other piece's path is shifted by -1 in z at both ends, so the two paths differ in depth
  // where they cross. The landing writes the final position.
  flights_.emplace_back(BezierCurveTransformAnimation::CreateRandomBezier(
      g, g->transform().position() - back, picked->transform().position() - back, startTangentConstraints,
      endTangentConstraints, swapDuration));
  flights_.emplace_back(BezierCurveTransformAnimation::CreateRandomBezier(
      picked.get(), picked->transform().position(), g->transform().position(), startTangentConstraints,
      endTangentConstraints, swapDuration));
  StartRoutine(WaitSwapToFinish(picked, g, pickedLocal, otherLocal));
}

engine::Routine KvPuzzle::WaitSwapToFinish(engine::Ref<engine::SceneObject> picked, engine::Ref<engine::SceneObject> other,
                                           engine::Vector3 pickedLocal, engine::Vector3 otherLocal) {
  // Clearing the pick ends the growth and the wobble while the flights run; `picked` keeps the
  // piece reachable.
  selectedPiece = nullptr;
  PlacementHelpers::AddSortingOrder(picked.get(), additionalLayerOrder);
  co_await engine::WaitForSeconds(swapDuration);
  // The landing is the slot's: a flight still on its last step must not move the piece again.
  for (auto& flight : flights_)
    if (flight) flight->Stop();
  flights_.clear();
  PlacementHelpers::AddSortingOrder(picked.get(), -additionalLayerOrder);
  PlacementHelpers::AddSortingOrder(other.get(), -secondAdditionalLayerOrder);
  if (picked) picked->transform().SetLocalPosition(otherLocal);
  if (other) other->transform().SetLocalPosition(pickedLocal);
  // The panel is brought up to date before the win test, so it already shows the final board when
  // `completed` fires.
  UpdateMinipanel();
  CheckWin();
}

// Closes each swap and gives back the lock taken in Pressed. An empty slot counts as wrong.
void KvPuzzle::CheckWin() {
  UnlockInput();
  for (const PuzzleSlot& s : puzzleSlot) {
    const engine::SceneObject* piece = MinigameHelpers::FirstChild(s.slot.get());
    if (!piece || piece->name() != s.pieceName) {
      canSwap = true;
      return;
    }
  }
  // Set before finishing, because OnDisable and ClearBusyLatches read it and would otherwise
  // reopen the board.
  win = true;
  FinishSolved(&completed);
}

void KvPuzzle::UpdateMinipanel() {
  if (!hasMinipanel) return;
  for (size_t i = 0; i < minipanelSlots.size(); ++i) {
    engine::SceneObject* mini = minipanelSlots[i].get();
    engine::SceneObject* piece = i < puzzleSlot.size() ? MinigameHelpers::FirstChild(puzzleSlot[i].slot.get()) : nullptr;
    if (!mini || !(mini->transform().childCount() > 0 || piece)) continue;
    // The old copy is taken off first. After A and B change places, slot 0 loses B_small and pulls
    // A_small out of mini slot 1; mini slot 1, now empty, then finds B_small at the scene root.
    if (mini->transform().childCount() == 1) {
      engine::SceneObject* shown = MinigameHelpers::FirstChild(mini);
      MinigameHelpers::Reparent(*shown, nullptr);
      shown->SetActive(false);
    }
    if (!piece) continue;
    const std::string name = piece->name() + suffix;
    for (const auto& small : minipanelPieces) {
      if (!small || small->name() != name) continue;
      MinigameHelpers::Reparent(*small, mini);
      small->transform().SetLocalPosition({0, 0, -0.1f});
      small->SetActive(true);
      break;
    }
  }
}

void KvPuzzle::RestoreSavedPose(engine::SceneObject& piece) {
  if (rotationSaved_) piece.transform().SetLocalRotation(originalPieceRotation);
  if (scaleSaved_) piece.transform().SetLocalScale(originalPieceScale);
  if (layerOrderSaved_)
    if (engine::SpriteRenderer* sprite = SpriteOf(&piece)) sprite->sortingOrder = originalPieceLayerOrder;
}

// The pose is written back while the pick is still known, and pick_ is counted up so that the
// growth routine leaves it alone. Deselect then removes the highlight and drops the pick.
void KvPuzzle::OnDisable() {
  MiniGameInputController::OnDisable();
  if (!win) canSwap = true;
  if (engine::SceneObject* piece = selectedPiece.get()) {
    RestoreSavedPose(*piece);
    ++pick_;
  }
  Deselect(true);
}

ENGINE_REGISTER_TYPE(KvPuzzle::PuzzleSlot) {
  t.Field("slot", &KvPuzzle::PuzzleSlot::slot);
  t.Field("pieceName", &KvPuzzle::PuzzleSlot::pieceName);
}

// Authored boards set these members by the quoted names, so renaming one breaks the boards that
// use it. The property CanPlay and the field canPlay differ only in case and reach the same flag.
ENGINE_REGISTER_TYPE(KvPuzzle) {
  t.Field("canPlay", &KvPuzzle::canPlay);
  t.Field("additionalLayerOrder", &KvPuzzle::additionalLayerOrder);
  t.Field("secondAdditionalLayerOrder", &KvPuzzle::secondAdditionalLayerOrder);
  t.Field("instantSwap", &KvPuzzle::instantSwap);
  t.Field("swapDuration", &KvPuzzle::swapDuration);
  t.Field("startTangentConstraints", &KvPuzzle::startTangentConstraints);
  t.Field("endTangentConstraints", &KvPuzzle::endTangentConstraints);
  t.Field("useHighlight", &KvPuzzle::useHighlight);
  t.Field("useScaleAnimation", &KvPuzzle::useScaleAnimation);
  t.Field("scaleTime", &KvPuzzle::scaleTime);
  t.Field("maxScale", &KvPuzzle::maxScale);
  t.Field("useRotateAnimation", &KvPuzzle::useRotateAnimation);
  t.Field("rotateTime", &KvPuzzle::rotateTime);
  t.Field("rotateAngle", &KvPuzzle::rotateAngle);
  t.Field("puzzleSlot", &KvPuzzle::puzzleSlot);
  t.Field("completed", &KvPuzzle::completed);
  t.Field("onClick", &KvPuzzle::onClick);
  t.Field("onSelect", &KvPuzzle::onSelect);
  t.Field("onSwap", &KvPuzzle::onSwap);
  t.Field("hasMinipanel", &KvPuzzle::hasMinipanel);
  t.Field("suffix", &KvPuzzle::suffix);
  t.Field("minipanelSlots", &KvPuzzle::minipanelSlots);
  t.Field("minipanelPieces", &KvPuzzle::minipanelPieces);
  t.Field("selectedPiece", &KvPuzzle::selectedPiece);
  t.Field("canSwap", &KvPuzzle::canSwap);
  t.Field("win", &KvPuzzle::win);
  t.Property("CanPlay", &KvPuzzle::CanPlay, &KvPuzzle::SetCanPlay);
}
