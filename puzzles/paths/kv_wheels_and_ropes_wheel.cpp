/*
 * Grows, cuts and joins the coloured ropes of a wheel grid as the pointer enters wheels.
 * OnPointerEnter passes a world position to Enter, which picks one of Connect, StepBack, GrowOnto
 * or Join from the wheel's kind, colour and links. Those relink wheels through nextWheel and
 * previousWheel, then call the segment methods to make the sprites match. The drag's state lives
 * on the shared board: startWheel, lastSelectedWheel, currentWheel and the selected colour.
 * DrawRope stretches the segment of currentWheel, not of the wheel it is called on, so
 * currentWheel must be right first. Link walks are bounded by the board's WalkLimit, so a circular
 * chain cannot hang them.
 */
#include "puzzles/paths/kv_wheels_and_ropes_wheel.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"
#include "level/input/input_manager.h"
#include "puzzles/paths/kv_wheels_and_ropes.h"

namespace {

// Leaves z out, so a difference in depth between pivot and wheel never counts as distance.
float PlaneDistance(engine::Vector3 a, engine::Vector3 b) { return (a.xy() - b.xy()).magnitude(); }

}  // namespace

// Captures the picture and rotation that Unmark and ResetToDefault put back later, so it has to
// run before the wheel is first marked. Without a renderer or sprite, width is 0.
void KvWheelsAndRopesWheel::Awake() {
  renderer = GetComponent<engine::SpriteRenderer>();
  if (renderer) startSprite = renderer->sprite;
  width = (renderer && renderer->sprite) ? renderer->sprite->bounds().size().x / 2 : 0;
  mainCam = engine::Camera::main();
  startRot = transform().localRotation();
}

// A skip changes nothing here.
void KvWheelsAndRopesWheel::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

// The claim follows only when the board reports itself finished after the call; a finish the board
// did not carry out leaves this wheel unclaimed.
void KvWheelsAndRopesWheel::FinishMinigame(bool includeEvents) {
  KvWheelsAndRopes* board = Board();
  if (!board) return;
  board->FinishMinigame(includeEvents);
  if (board->finished()) ClaimFinish();
}

KvWheelsAndRopes* KvWheelsAndRopesWheel::Board() const { return wheelsMgController.get(); }

// ---- the pointer ----

void KvWheelsAndRopesWheel::OnPointerEnter(const engine::PointerEventData& e) {
  // The global input lock holds back every touch from the minigames, this path too.
  if (InputManager* input = InputManager::instance.get(); input && !input->isBlockerActive()) return;
  // With no InputManager instance the check above is passed over and the entry still counts.
  KvWheelsAndRopes* board = Board();
  if (!board) return;
  Enter(board->ScreenToWorld({e.position.x, e.position.y, 0}));
}

// Ignores the pointer unless a colour is being dragged, the board accepts this grid position and
// the rope has a last wheel other than this one. The methods it dispatches to rely on these checks
// and use the board and lastSelectedWheel without testing them again.
void KvWheelsAndRopesWheel::Enter(engine::Vector3 pointer) {
  KvWheelsAndRopes* board = Board();
  if (!board || board->selectedSpecialWheel == -1 || !board->CanConnect(gridPosition)) return;
  KvWheelsAndRopesWheel* last = board->lastSelectedWheel.get();
  if (!last || last == this) return;
  const int colour = board->selectedSpecialWheel;
  if (isSpecial) {
    if (specialID != colour || this == board->startWheel.get()) return;  // another colour's end, or the root
    Connect(pointer);
    return;
  }
  // Tested before the colour: the wheel before the last one carries the dragged colour and the
  // same root, so further down it would be taken for the drawn rope and ignored.
  if (last->previousWheel.get() == this) {
    StepBack(pointer);
    return;
  }
  if (markedID != colour) {
    GrowOnto(pointer);
    return;
  }
  if (SameStartPoint()) return;  // the drawn rope itself
  Join();
}

// The colour's other end wheel.
void KvWheelsAndRopesWheel::Connect(engine::Vector3) {
  // The end wheel may still hold links of an earlier rope of its colour, so both directions are
  // emptied before the new rope is linked in.
  KvWheelsAndRopes* board = Board();
  const int limit = board->WalkLimit();
  // Works from startWheel and the board's entries alone, so it can run before the links are made.
  WinCheck();
  // A rope drawn from this end before goes.
  KvWheelsAndRopesWheel* wheel = nextWheel.get();
  for (int step = 0; wheel && !wheel->isSpecial && step < limit; ++step) {
    // Read before Clear, which nulls the links the walk depends on.
    KvWheelsAndRopesWheel* after = wheel->nextWheel.get();
    Clear(wheel);
    wheel = after;
  }
  wheel = previousWheel.get();
  for (int step = 0; wheel && !wheel->isSpecial && step < limit; ++step) {
    KvWheelsAndRopesWheel* before = wheel->previousWheel.get();
    Clear(wheel);
    wheel = before;
  }
  DestroyRope(this);
  nextWheel = nullptr;
  KvWheelsAndRopesWheel* last = board->lastSelectedWheel.get();
  last->nextWheel = this;
  previousWheel = last;
  // Needs previousWheel set: it stretches the segment of the last wheel as far as this one.
  ConnectRope();
  board->lastSelectedWheel = nullptr;
  board->Spin();
  board->ReleasedOn(board->startWheel.get());
}

// The wheel just before the rope's last one: the last wheel leaves the rope.
void KvWheelsAndRopesWheel::StepBack(engine::Vector3 pointer) {
  // This wheel becomes the rope's last one again: its fixed segment is shortened or removed, then
  // it gets a fresh free segment that follows the pointer.
  KvWheelsAndRopes* board = Board();
  KvWheelsAndRopesWheel* last = board->lastSelectedWheel.get();
  // Clears the links and colour but keeps the segment references, which the comparison below still
  // needs.
  last->ResetToDefault();
  board->lastSelectedGridID = gridPosition;
  nextWheel = nullptr;
  board->currentWheel = this;
  if (last->ropeParent.get() != ropeParent.get()) DestroyRope(last);
  const KvWheelsAndRopesWheel* previous = previousWheel.get();
  // A segment not shared with the previous wheel starts here and served only the run to the wheel
  // just left, so it goes. A shared one belongs to the run that reaches this wheel and is only
  // shortened to end here.
  if (!previous || ropeParent.get() != previous->ropeParent.get()) {
    DestroyRope(this);
  } else {
    SetRope(false);
  }
  CreateRope();
  DrawRope(Position(), pointer, false);
  board->lastSelectedWheel = this;
}

// A free wheel, or one on another colour's rope (which is cut here).
void KvWheelsAndRopesWheel::GrowOnto(engine::Vector3 pointer) {
  // First detaches this wheel from a rope of another colour, repairing both remaining parts, then
  // links it behind the last wheel. The old links must survive until both parts are dealt with, as
  // they are the only way to reach them.
  KvWheelsAndRopes* board = Board();
  const int limit = board->WalkLimit();
  const int colour = board->selectedSpecialWheel;
  if (markedID != -1) {
    const int other = markedID;
    board->StopSpin(other);
    // The disconnect event fires only if that colour counted as connected; cutting an unfinished
    // rope raises none.
    if (KvWheelsAndRopes::SpecialWheel* entry = board->Entry(other); entry && entry->isConnected) {
      entry->isConnected = false;
      entry->onDeconnect.InvokeEvents();
    }
    // Rebuilds the segments around the cut while the links are whole; CheckConnected then clears
    // the parts that reach no end wheel.
    BreakRopeConnection();
    CheckConnected();
  }
  if (KvWheelsAndRopesWheel* previous = previousWheel.get()) {
    previous->nextWheel = nullptr;
    previousWheel = nullptr;
    // The part kept before the cut: each segment's pivot back at the first wheel it serves.
    KvWheelsAndRopesWheel* root = previous;
    for (int step = 0; root && !root->isSpecial && step < limit; ++step) root = root->previousWheel.get();
    if (root && root->isSpecial) {
      const engine::SceneObject* lastSegment = nullptr;
      KvWheelsAndRopesWheel* wheel = root;
      // Wheels of one straight run share a segment, so lastSegment keeps it from being turned
      // twice. A pivot within 0.5 of its wheel is already in place and ends the walk; otherwise
      // the half turn makes the segment cover the same run from its other end.
      for (int step = 0; wheel && step < limit; ++step, wheel = wheel->nextWheel.get()) {
        engine::SceneObject* segment = wheel->ropeParent.get();
        if (!segment || segment == lastSegment) continue;
        lastSegment = segment;
        if (PlaneDistance(segment->transform().position(), wheel->Position()) < 0.5f) break;
        segment->transform().Rotate({0, 0, 180});
        segment->transform().SetPosition(wheel->Position());
      }
    }
  }
  if (KvWheelsAndRopesWheel* oldNext = nextWheel.get()) {
    // The part after the cut is rooted at its own end wheel from now on.
    KvWheelsAndRopesWheel* end = nullptr;
    KvWheelsAndRopesWheel* wheel = oldNext;
    for (int step = 0; wheel && step < limit; ++step) {
      // Read before the swap, after which nextWheel points back towards the cut.
      KvWheelsAndRopesWheel* after = wheel->nextWheel.get();
      std::swap(wheel->nextWheel, wheel->previousWheel);
      if (wheel->isSpecial) {
        end = wheel;
        break;
      }
      wheel = after;
    }
    // After the swap this link points at the cut wheel, so it is dropped to end the reversed rope
    // here.
    oldNext->nextWheel = nullptr;
    nextWheel = nullptr;
    const engine::SceneObject* lastSegment = nullptr;
    wheel = end;
    for (int step = 0; wheel && step < limit; ++step, wheel = wheel->nextWheel.get()) {
      // A run's segment is held by all its wheels but the last. Reversed, that last wheel is the
      // first, so each wheel takes the segment of the one after it. Going from the end wheel
      // outwards, each reference is read before it is itself replaced.
      if (const KvWheelsAndRopesWheel* next = wheel->nextWheel.get()) wheel->TakeSegmentOf(next);
      engine::SceneObject* segment = wheel->ropeParent.get();
      if (!segment || segment == lastSegment) continue;
      lastSegment = segment;
      segment->transform().Rotate({0, 0, 180});
      segment->transform().SetPosition(wheel->Position());
    }
  }
  KvWheelsAndRopesWheel* last = board->lastSelectedWheel.get();
  last->nextWheel = this;
  previousWheel = last;
  // Set before CreateRope, which tints a plain wheel's segment by markedID.
  markedID = colour;
  ConnectRope();
  board->currentWheel = this;
  // ConnectRope has left this wheel sharing the fixed segment. The free one replaces only this
  // wheel's references; the last wheel still holds the fixed one.
  CreateRope();
  DrawRope(Position(), pointer, false);
  board->lastSelectedGridID = gridPosition;
  board->lastSelectedWheel = this;
  if (renderer) renderer->sprite = board->GetSpecialMarkedSprite(colour);
}

// A wheel of the rope drawn from the colour's other end wheel: the two ropes join.
void KvWheelsAndRopesWheel::Join() {
  // The two ropes run in opposite directions, each away from its own end wheel. The other one is
  // reversed so that nextWheel leads from startWheel through to the far end, the order
  // ConnectExistingRope walks.
  KvWheelsAndRopes* board = Board();
  const int limit = board->WalkLimit();
  WinCheck();
  board->isDragging = false;
  // What hangs beyond this wheel goes.
  if (previousWheel && nextWheel) {
    KvWheelsAndRopesWheel* wheel = nextWheel.get();
    for (int step = 0; wheel && !wheel->isSpecial && step < limit; ++step) {
      KvWheelsAndRopesWheel* after = wheel->nextWheel.get();
      Clear(wheel);
      wheel = after;
    }
  }
  // The part back to the other end wheel now runs towards it.
  if (previousWheel) {
    KvWheelsAndRopesWheel* wheel = this;
    for (int step = 0; wheel && step <= limit; ++step) {
      // Taken before the swap, which would make previousWheel lead the walk back the way it came.
      KvWheelsAndRopesWheel* before = wheel->previousWheel.get();
      std::swap(wheel->nextWheel, wheel->previousWheel);
      if (wheel->isSpecial) break;
      wheel = before;
    }
  }
  KvWheelsAndRopesWheel* last = board->lastSelectedWheel.get();
  last->nextWheel = this;
  // Overwrites the link the reversal left here, which pointed at the wheels just cleared.
  previousWheel = last;
  ConnectExistingRope();
  board->Spin();
  board->ReleasedOn(board->startWheel.get());
}

// ---- segments ----

void KvWheelsAndRopesWheel::CreateRope() {
  // Puts the sprite copy under a new pivot placed on the wheel, so turning the pivot swings the
  // rope around the wheel's centre. The wheel's earlier references are overwritten without
  // destroying that segment, so a caller must destroy it first or leave it held by another wheel.
  KvWheelsAndRopes* board = Board();
  if (!board || !board->rope) return;
  engine::Scene& scene = gameObject().scene();
  engine::SceneObject* copy = scene.Instantiate(*board->rope);
  engine::SpriteRenderer* sprite = copy->GetComponent<engine::SpriteRenderer>();
  if (!sprite) sprite = copy->GetComponentInChildren<engine::SpriteRenderer>(true);
  rope = sprite;
  engine::SceneObject* pivot = scene.CreateObject("Rope " + std::to_string(board->ropeint), board->ropeContainer.get());
  ++board->ropeint;
  ropeParent = pivot;
  pivot->transform().SetPosition(Position());
  if (sprite) sprite->color = board->GetSpecialColor(isSpecial ? specialID : markedID);
  copy->transform().SetParent(&pivot->transform(), true);
  if (sprite) sprite->sortingOrder = board->ropeOrder;
  // Shifts the copy left of the wheel's centre: with width 3 and padding.right 2 the offset is 3 +
  // 1 = 4.
  copy->transform().SetPosition(Position() - engine::Vector3{width + board->padding.right * 0.5f, 0, 0});
}

// Sets only length and angle; `from` does not move the pivot, so it must already stand there.
void KvWheelsAndRopesWheel::DrawRope(engine::Vector3 from, engine::Vector3 to, bool infinity) {
  KvWheelsAndRopes* board = Board();
  if (!board) return;
  KvWheelsAndRopesWheel* current = board->currentWheel.get();
  if (!current || !current->rope || !current->ropeParent) return;
  const float w0 = board->originalRopeWidth;
  const float d = board->originalDistance;
  // With w0 = 2 and d = 4, a distance of 4 gives 2 + 4 * 2 / 4 = 4. A distance of 6 gives 5, cut
  // to 4 unless `infinity` is set. A zero d leaves the length at w0.
  float length = d > 0 ? w0 + PlaneDistance(from, to) * w0 / d : w0;
  if (length < w0) length = w0;
  if (!infinity && length > 2 * w0) length = 2 * w0;
  current->rope->size = {length, current->rope->size.y};
  const engine::Vector3 towards = to - from;
  const float z = engine::Vector2::SignedAngle({1, 0}, towards.xy());
  current->ropeParent->transform().SetEulerAngles({0, 0, z});
}

// The stretch goes through DrawRope, so the caller must have made currentWheel a wheel that holds
// the same segment. If no wheel in that direction has a segment, nothing changes.
void KvWheelsAndRopesWheel::SetRope(bool reverse) {
  KvWheelsAndRopes* board = Board();
  if (!board) return;
  const int limit = board->WalkLimit();
  const KvWheelsAndRopesWheel* from = reverse ? nextWheel.get() : previousWheel.get();
  for (int step = 0; from && !from->ropeParent && step < limit; ++step)
    from = reverse ? from->nextWheel.get() : from->previousWheel.get();
  if (!from || !from->ropeParent) return;
  TakeSegmentOf(from);
  if (rope) rope->sortingOrder = board->ropePlacedOrder;
  DrawRope(ropeParent->transform().position(), Position(), true);
}

// Nulls the references of this wheel only; other wheels that shared the segment are not touched. A
// null wheel is accepted, so callers can pass links directly.
void KvWheelsAndRopesWheel::DestroyRope(KvWheelsAndRopesWheel* wheel) {
  if (!wheel) return;
  if (engine::SceneObject* pivot = wheel->ropeParent.get()) wheel->gameObject().scene().DestroyImmediate(pivot);
  wheel->rope = nullptr;
  wheel->ropeParent = nullptr;
}

void KvWheelsAndRopesWheel::DestroyRope() {
  KvWheelsAndRopes* board = Board();
  if (!board) return;
  DestroyRope(board->lastSelectedWheel.get());
  KvWheelsAndRopesWheel* current = board->currentWheel.get();
  if (current && current->previousWheel) current->TakeSegmentOf(current->previousWheel.get());
}

// Passing null drops the references without destroying the segment, for wheels leaving a run that
// others still use.
void KvWheelsAndRopesWheel::TakeSegmentOf(const KvWheelsAndRopesWheel* other) {
  rope = other ? other->rope : nullptr;
  ropeParent = other ? other->ropeParent : nullptr;
}

// ---- paths ----

void KvWheelsAndRopesWheel::DestroyConnection(bool previous) {
  KvWheelsAndRopes* board = Board();
  if (!board) return;
  const int limit = board->WalkLimit();
  if (!previous) {
    // A segment shared with the wheel before also serves the kept part, so it is shortened to this
    // wheel; one that starts here serves only what is being dropped.
    const KvWheelsAndRopesWheel* before = previousWheel.get();
    if (before && ropeParent && ropeParent.get() == before->ropeParent.get()) {
      SetRope(false);
    } else {
      DestroyRope(this);
    }
  } else {
    DestroyRope(this);
  }
  // Read after the step above: either the kept, shortened segment or null. Wheels sharing it
  // merely let go of it, since destroying it would take the rope from the kept part.
  const engine::SceneObject* own = ropeParent.get();
  KvWheelsAndRopesWheel* wheel = nextWheel.get();
  for (int step = 0; wheel && step < limit; ++step) {
    KvWheelsAndRopesWheel* after = wheel->nextWheel.get();
    if (previous || wheel->ropeParent.get() != own) {
      DestroyRope(wheel);
    } else {
      wheel->TakeSegmentOf(nullptr);
    }
    if (wheel->isSpecial) {
      // An end wheel keeps its picture and loses only the link back to this rope.
      wheel->previousWheel = nullptr;
      break;
    }
    Unmark(wheel);
    wheel = after;
  }
  nextWheel = nullptr;
  if (!previous) return;
  wheel = previousWheel.get();
  for (int step = 0; wheel && step < limit; ++step) {
    KvWheelsAndRopesWheel* before = wheel->previousWheel.get();
    DestroyRope(wheel);
    if (wheel->isSpecial) {
      wheel->nextWheel = nullptr;
      break;
    }
    Unmark(wheel);
    wheel = before;
  }
  previousWheel = nullptr;
}

void KvWheelsAndRopesWheel::ConnectRope() {
  KvWheelsAndRopesWheel* last = previousWheel.get();
  // With (0,0), (0,1) and (0,2) the row stays 0, so the free segment of (0,1) goes and the one
  // from (0,0) is stretched on to (0,2). With (1,1) as the third wheel the path turns, and (0,1)
  // keeps its own segment as the start of the new run.
  if (last && !last->isSpecial && last->previousWheel && InLine(last->previousWheel.get(), last, this)) {
    // The straight run goes on through the last wheel.
    DestroyRope(last);
    last->TakeSegmentOf(last->previousWheel.get());
  }
  SetRope(false);
}

// The joined path, from the drawn rope's root to the other end wheel, is laid out again: one
// segment per straight run, pivoted at its first wheel and held by every wheel of the run but
// its last; the path's last wheel holds the last segment.
void KvWheelsAndRopesWheel::ConnectExistingRope() {
  KvWheelsAndRopes* board = Board();
  if (!board) return;
  const int limit = board->WalkLimit();
  std::vector<KvWheelsAndRopesWheel*> path;
  KvWheelsAndRopesWheel* wheel = board->startWheel.get();
  for (int step = 0; wheel && step < limit; ++step) {
    path.push_back(wheel);
    if (wheel->isSpecial && wheel != board->startWheel.get()) break;
    wheel = wheel->nextWheel.get();
  }
  // All old segments go before new ones are made, so no run can pick up a leftover from either
  // rope.
  for (KvWheelsAndRopesWheel* w : path) DestroyRope(w);
  const size_t n = path.size();
  // For (0,0), (0,1), (0,2), (1,2): from i = 0, j stops at 2, giving one segment from (0,0) to
  // (0,2) shared by (0,1). From i = 2 the second runs to (1,2), which also holds it as the path's
  // last wheel. A path of fewer than two wheels gets none.
  for (size_t i = 0; i + 1 < n;) {
    KvWheelsAndRopesWheel* first = path[i];
    board->currentWheel = first;
    first->CreateRope();
    if (first->rope) first->rope->sortingOrder = board->ropePlacedOrder;
    size_t j = i + 1;
    for (; j + 1 < n && InLine(path[j - 1], path[j], path[j + 1]); ++j) path[j]->TakeSegmentOf(first);
    first->DrawRope(first->Position(), path[j]->Position(), true);
    if (j + 1 == n) path[j]->TakeSegmentOf(first);
    i = j;
  }
  // The drag ends here; with no currentWheel, DrawRope does nothing.
  board->lastSelectedWheel = nullptr;
  board->currentWheel = nullptr;
}

// Replaces the segments touching this wheel so that neither part reaches across the cut. Links
// stay as they are, because CheckConnected and GrowOnto still follow them.
void KvWheelsAndRopesWheel::BreakRopeConnection() {
  KvWheelsAndRopes* board = Board();
  if (!board) return;
  const int limit = board->WalkLimit();
  KvWheelsAndRopesWheel* previous = previousWheel.get();
  KvWheelsAndRopesWheel* next = nextWheel.get();
  DestroyRope(this);
  DestroyRope(previous);
  DestroyRope(next);
  if (next && next->nextWheel) {
    // The rest after the cut gets a segment of its own over its first straight run.
    next->CreateRope();
    KvWheelsAndRopesWheel* runLast = nullptr;
    engine::Ref<engine::SpriteRenderer> formerRope;
    engine::Ref<engine::SceneObject> formerParent;
    KvWheelsAndRopesWheel* wheel = next->nextWheel.get();
    for (int step = 0; wheel && next->InRowOrColumnOf(wheel) && step < limit; ++step) {
      // If the path turns at the run's last wheel, that wheel already held the next run's segment.
      // SetRope overwrites it, so it is remembered here and given back after the loop.
      formerRope = wheel->rope;
      formerParent = wheel->ropeParent;
      board->currentWheel = wheel;
      wheel->SetRope(false);
      runLast = wheel;
      wheel = wheel->nextWheel.get();
    }
    if (runLast && runLast->nextWheel) {
      runLast->rope = formerRope;
      runLast->ropeParent = formerParent;
    }
  }
  if (previous && previous->previousWheel) {
    KvWheelsAndRopesWheel* before = previous->previousWheel.get();
    // At a corner, the segment destroyed with `previous` only led to the cut wheel. The run before
    // it is still held by `before`, and `previous` goes back to sharing it as that run's last
    // wheel.
    if (!InLine(before, previous, this)) {
      previous->TakeSegmentOf(before);
    } else {
      // The kept straight run before the cut gets a new segment, pivoted at its first wheel.
      previous->CreateRope();
      KvWheelsAndRopesWheel* farthest = nullptr;
      KvWheelsAndRopesWheel* wheel = before;
      for (int step = 0; wheel && previous->InRowOrColumnOf(wheel) && step < limit; ++step) {
        board->currentWheel = wheel;
        wheel->SetRope(true);
        farthest = wheel;
        wheel = wheel->previousWheel.get();
      }
      if (engine::SceneObject* pivot = previous->ropeParent.get(); pivot && farthest) {
        // The segment was drawn backwards from `previous`. Moving the pivot to the far wheel and
        // turning it half round covers the same wheels, now pointing along the rope.
        pivot->transform().SetPosition(farthest->Position());
        pivot->transform().Rotate({0, 0, 180});
      }
    }
  }
  board->currentWheel = this;
}

// Checks the part on each side of this wheel. One that leads to an end wheel stays; one that runs
// out, or exceeds the walk limit, is cleared. Cutting an unfinished rope therefore keeps the side
// towards its root and frees the rest.
void KvWheelsAndRopesWheel::CheckConnected() {
  KvWheelsAndRopes* board = Board();
  if (!board) return;
  const int limit = board->WalkLimit();
  std::vector<KvWheelsAndRopesWheel*> loose;
  for (const bool forward : {true, false}) {
    KvWheelsAndRopesWheel* wheel = forward ? nextWheel.get() : previousWheel.get();
    if (wheel && wheel->isSpecial) {
      (forward ? wheel->previousWheel : wheel->nextWheel) = nullptr;
      continue;
    }
    std::vector<KvWheelsAndRopesWheel*> part;
    bool hangs = false;
    for (int step = 0; wheel && step < limit; ++step) {
      if (wheel->isSpecial) {
        hangs = true;
        break;
      }
      part.push_back(wheel);
      wheel = forward ? wheel->nextWheel.get() : wheel->previousWheel.get();
    }
    if (!hangs) loose.insert(loose.end(), part.begin(), part.end());
  }
  // Left until both sides are walked, since Clear nulls the links that the walks follow.
  for (KvWheelsAndRopesWheel* wheel : loose) Clear(wheel);
}

// Returns false as well when no end wheel turns up within the walk limit; Enter then goes on to
// Join.
bool KvWheelsAndRopesWheel::SameStartPoint() {
  KvWheelsAndRopes* board = Board();
  if (!board) return false;
  const KvWheelsAndRopesWheel* wheel = previousWheel.get();
  for (int step = 0; wheel && step < board->WalkLimit(); ++step) {
    if (wheel->isSpecial) return wheel == board->startWheel.get();
    wheel = wheel->previousWheel.get();
  }
  return false;
}

void KvWheelsAndRopesWheel::ResetToDefault() {
  Unmark(this);
  transform().SetLocalRotation(startRot);
}

// Leaves the segment references alone, so callers have to destroy or release the segment
// themselves.
void KvWheelsAndRopesWheel::Unmark(KvWheelsAndRopesWheel* wheel) {
  wheel->markedID = -1;
  if (wheel->renderer) wheel->renderer->sprite = wheel->startSprite;
  wheel->nextWheel = nullptr;
  wheel->previousWheel = nullptr;
}

// Marks the dragged colour as connected and raises its event before looking at the others, so the
// last missing colour completes the board in this same call.
void KvWheelsAndRopesWheel::WinCheck() {
  KvWheelsAndRopes* board = Board();
  if (!board || !board->startWheel) return;
  if (KvWheelsAndRopes::SpecialWheel* entry = board->Entry(board->startWheel->specialID)) {
    entry->isConnected = true;
    entry->onConnect.InvokeEvents();
  }
  for (const KvWheelsAndRopes::SpecialWheel& entry : board->specialsToSpawn)
    if (!entry.isConnected) return;
  board->Win();
}

// ---- geometry ----

bool KvWheelsAndRopesWheel::InLine(const KvWheelsAndRopesWheel* a, const KvWheelsAndRopesWheel* b,
                                   const KvWheelsAndRopesWheel* c) {
  // A missing wheel counts as not in line, so a run is never extended past the end of a path.
  if (!a || !b || !c) return false;
  const engine::Vector2 p = a->gridPosition, q = b->gridPosition, r = c->gridPosition;
  return (p.x == q.x && q.x == r.x) || (p.y == q.y && q.y == r.y);
}

bool KvWheelsAndRopesWheel::InRowOrColumnOf(const KvWheelsAndRopesWheel* other) const {
  return other && (other->gridPosition.x == gridPosition.x || other->gridPosition.y == gridPosition.y);
}

void KvWheelsAndRopesWheel::Clear(KvWheelsAndRopesWheel* wheel) {
  DestroyRope(wheel);
  wheel->ResetToDefault();
}

ENGINE_REGISTER_TYPE(KvWheelsAndRopesWheel) {
  t.Field("isSpecial", &KvWheelsAndRopesWheel::isSpecial);
  t.Field("specialID", &KvWheelsAndRopesWheel::specialID);
  t.Field("markedID", &KvWheelsAndRopesWheel::markedID);
  t.Field("gridPosition", &KvWheelsAndRopesWheel::gridPosition);
  t.Field("wheelsMgController", &KvWheelsAndRopesWheel::wheelsMgController);
  t.Field("startSprite", &KvWheelsAndRopesWheel::startSprite);
  t.Field("renderer", &KvWheelsAndRopesWheel::renderer);
  t.Field("nextWheel", &KvWheelsAndRopesWheel::nextWheel);
  t.Field("previousWheel", &KvWheelsAndRopesWheel::previousWheel);
  t.Field("rope", &KvWheelsAndRopesWheel::rope);
  t.Field("ropeParent", &KvWheelsAndRopesWheel::ropeParent);
  t.Field("width", &KvWheelsAndRopesWheel::width);
  t.Field("mainCam", &KvWheelsAndRopesWheel::mainCam);
  t.Field("startRot", &KvWheelsAndRopesWheel::startRot);
  t.Method("CreateRope", &KvWheelsAndRopesWheel::CreateRope);
  t.Method("DrawRope", &KvWheelsAndRopesWheel::DrawRope);
  t.Method("SetRope", &KvWheelsAndRopesWheel::SetRope);
  // DestroyRope is overloaded; the cast picks the member without arguments, as the bare name would
  // be ambiguous.
  t.Method("DestroyRope", static_cast<void (KvWheelsAndRopesWheel::*)()>(&KvWheelsAndRopesWheel::DestroyRope));
  t.Method("DestroyConnection", &KvWheelsAndRopesWheel::DestroyConnection);
  t.Method("ConnectRope", &KvWheelsAndRopesWheel::ConnectRope);
  t.Method("ConnectExistingRope", &KvWheelsAndRopesWheel::ConnectExistingRope);
  t.Method("BreakRopeConnection", &KvWheelsAndRopesWheel::BreakRopeConnection);
  t.Method("CheckConnected", &KvWheelsAndRopesWheel::CheckConnected);
  t.Method("SameStartPoint", &KvWheelsAndRopesWheel::SameStartPoint);
  t.Method("ResetToDefault", &KvWheelsAndRopesWheel::ResetToDefault);
  t.Method("WinCheck", &KvWheelsAndRopesWheel::WinCheck);
}
