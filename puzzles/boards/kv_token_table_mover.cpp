/*
 * Turns a press on a tile or on the exit into a chain of routines that runs over several frames.
 * Pressed closes the canClick gate and locks input, GoToField or GoToFinalPoint checks the move,
 * and MoveToken slides the token while CenterTable slides the table. An ordinary step then goes on
 * to FlipFields, which starts one ShowPath per tile and reopens input through EndBusy; the exit
 * step goes to StartFinish and Finish instead. The routines share tokenFieldId, which is set
 * before the slide begins, and flippedFields, the block turned up by the last step. Start must run
 * first, because it finds each tile's faces and puts the token off the board.
 */
#include "puzzles/boards/kv_token_table_mover.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_helpers.h"

namespace {

// Gives null for a missing object or too few children, so a tile without faces is tolerated by the
// flips. The index must not be negative, as only the upper end is checked.
engine::SceneObject* ChildAt(const engine::SceneObject* o, int i) {
  if (!o || o->transform().childCount() <= i) return nullptr;
  return &o->transform().GetChild(i)->gameObject();
}

}  // namespace

// An inactive back means the tile begins face-up. The flag is only ever raised here, so a value of
// true set beforehand survives even when the back is active.
void KvTokenTableMover::Field::CheckVisibility() {
  const engine::SceneObject* b = ChildAt(field.get(), 0);
  if (b && !b->activeSelf()) isVisible = true;
}

void KvTokenTableMover::Field::SetFrontAndBack() {
  back = ChildAt(field.get(), 0);
  front = ChildAt(field.get(), 1);
}

// The column is checked against its own row's length, so rows may differ in size. Callers rely on
// null for cells past the edge instead of checking bounds themselves.
KvTokenTableMover::Field* KvTokenTableMover::At(Index i) {
  if (i.row < 0 || i.row >= int(fields.size())) return nullptr;
  auto& row = fields[size_t(i.row)].field;
  return i.coll < 0 || i.coll >= int(row.size()) ? nullptr : &row[size_t(i.coll)];
}

const KvTokenTableMover::Field* KvTokenTableMover::At(Index i) const {
  return const_cast<KvTokenTableMover*>(this)->At(i);
}

// ---- set-up and input ----

void KvTokenTableMover::Start() {
  // Tiles that begin face-up are not entered in this list, so such a tile stays up until it has
  // been part of a block and the token has moved away from it.
  flippedFields.clear();
  for (FieldRow& r : fields)
    for (Field& f : r.field) {
      f.CheckVisibility();
      f.SetFrontAndBack();
    }
  tokenFieldId = {-1, -1};
  canClick = true;
}

void KvTokenTableMover::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

void KvTokenTableMover::FinishMinigame(bool includeEvents) {
  MinigameController* host = MinigameController::instance.get();
  if (finished() || !host || !host->IsMiniGameActive()) return;
  // Without events the tiles stay as they are and onFinish is not invoked; the play is claimed
  // before the host is told to finish.
  if (!includeEvents) {
    ClaimFinish();
    host->Finish();
    return;
  }
  StartFinish();
}

void KvTokenTableMover::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !canClick) return;
  // From here every path must either start a routine that ends the busy state or call EndBusy,
  // otherwise the board would stop taking presses.
  canClick = false;
  LockInput();
  const engine::SceneObject* hit = hitObject.gameObject.get();
  if (hit && hit == endPoint.get()) {
    onClick.InvokeEvents();
    GoToFinalPoint();
    return;
  }
  // A null hit skips the search and falls through to EndBusy. onClick fires for any tile that is
  // hit, even if GoToField then refuses the move.
  for (int r = 0; hit && r < int(fields.size()); ++r)
    for (int c = 0; c < int(fields[size_t(r)].field.size()); ++c)
      if (fields[size_t(r)].field[size_t(c)].field.get() == hit) {
        onClick.InvokeEvents();
        GoToField({r, c});
        return;
      }
  EndBusy();
}

void KvTokenTableMover::EndBusy() {
  UnlockInput();
  canClick = true;
}

// ---- steps ----

bool KvTokenTableMover::CanGoToField(Index target) const {
  // With the token off the board there is no tile to leave, so openings are not checked for the
  // first step.
  if (!OnBoard()) return target.IsSame(startPoint);
  const Field* from = At(tokenFieldId);
  const Field* to = At(target);
  if (!from || !to) return false;
  const int dr = target.row - tokenFieldId.row, dc = target.coll - tokenFieldId.coll;
  // Both tiles must be open on the shared side. Going from (2,3) to (3,3) gives dr 1 and dc 0, so
  // the first needs down and the second needs up. Diagonals and longer jumps match no case and are
  // refused.
  if (dc == 0 && dr == 1) return from->down && to->up;
  if (dc == 0 && dr == -1) return from->up && to->down;
  if (dr == 0 && dc == 1) return from->right && to->left;
  if (dr == 0 && dc == -1) return from->left && to->right;
  return false;
}

void KvTokenTableMover::GoToField(Index target) {
  const Field* tile = At(target);
  if (!tile || !tile->field || !token || target.IsSame(tokenFieldId) || !CanGoToField(target)) {
    EndBusy();
    return;
  }
  // Set before the slide because FlipFields later reads it as the centre of the new block. The
  // local positions passed on are directly comparable only if token and tiles share a parent.
  tokenFieldId = target;
  StartRoutine(MoveToken(token->transform().localPosition(), tile->field->transform().localPosition(), false));
}

void KvTokenTableMover::GoToFinalPoint() {
  if (!OnBoard() || !tokenFieldId.IsSame(endPointId) || !token || !endPoint) {
    EndBusy();
    return;
  }
  StartRoutine(MoveToken(token->transform().localPosition(), endPoint->transform().localPosition(), true));
}

engine::Routine KvTokenTableMover::MoveToken(engine::Vector3 start, engine::Vector3 end, bool isFinal) {
  onTokenMove.InvokeEvents();
  // Started before the token's first step, since CenterTable works out the destination from where
  // the token stands now. Both slides last travelTime.
  StartRoutine(CenterTable(-(end - start)));
  engine::Ref<engine::SceneObject> mover = token;
  float elapsed = 0;
  while (elapsed < travelTime) {
    elapsed += engine::Time::deltaTime();
    if (mover) mover->transform().SetLocalPosition(engine::Vector3::Lerp(start, end, MinigameHelpers::Fraction(elapsed, travelTime)));
    co_await engine::WaitForFrame();
  }
  // Lands exactly on the target, and also covers a travelTime of zero, where the loop never runs.
  if (mover) mover->transform().SetLocalPosition(end);
  if (isFinal) {
    StartFinish();
  } else {
    StartRoutine(FlipFields());
  }
}

engine::Routine KvTokenTableMover::CenterTable(engine::Vector3 move) {
  if (!table || !token || !centerPoint) co_return;
  engine::Transform& t = table->transform();
  const engine::Vector3 start = t.localPosition();
  // move is the step reversed, so subtracting it gives the token's world position after the step.
  // With the token at x 2, a step of +1 and the centre at 0, move is -1, the destination is 3 and
  // the table shifts by -3. Local and world offsets are treated as equal, which needs an
  // unrotated, unscaled hierarchy.
  const engine::Vector3 destination = token->transform().position() - move;
  const engine::Vector3 end = start + (centerPoint->transform().position() - destination);
  // Clamping each frame lets the table stop at a limit while the token travels on. Each minimum
  // must not exceed its maximum, as std::clamp requires.
  auto clamped = [this](engine::Vector3 v) {
    return engine::Vector3(std::clamp(v.x, tableMinLocal.x, tableMaxLocal.x), std::clamp(v.y, tableMinLocal.y, tableMaxLocal.y),
                           std::clamp(v.z, tableMinLocal.z, tableMaxLocal.z));
  };
  float elapsed = 0;
  while (elapsed < travelTime) {
    elapsed += engine::Time::deltaTime();
    t.SetLocalPosition(clamped(engine::Vector3::Lerp(start, end, MinigameHelpers::Fraction(elapsed, travelTime))));
    co_await engine::WaitForFrame();
  }
  t.SetLocalPosition(clamped(end));
}

// ---- flips ----

engine::Routine KvTokenTableMover::FlipFields() {
  onFieldFlip.InvokeEvents();
  std::vector<Index> block;
  for (int r = tokenFieldId.row - 1; r <= tokenFieldId.row + 1; ++r)
    for (int c = tokenFieldId.coll - 1; c <= tokenFieldId.coll + 1; ++c) {
      // Cells past the edge are dropped, so at corner (0,0) of a larger board the block holds four
      // tiles, not nine.
      if (!At({r, c})) continue;
      block.emplace_back(r, c);
      StartRoutine(ShowPath({r, c}, true));
    }
  for (auto it = flippedFields.rbegin(); it != flippedFields.rend(); ++it) {
    const Index old = *it;
    // Tiles in both blocks are left alone; turning them down here would undo the ShowPath call
    // above.
    if (std::none_of(block.begin(), block.end(), [&old](const Index& i) { return i.IsSame(old); }))
      StartRoutine(ShowPath(old, false));
  }
  flippedFields = std::move(block);
  // One flip is two halves of flipTime / 2, so this wait spans the flips started above before
  // input returns.
  co_await engine::WaitForSeconds(flipTime);
  EndBusy();
}

engine::Routine KvTokenTableMover::ShowPath(Index index, bool show) {
  Field* tile = At(index);
  if (!tile || tile->isVisible == show) co_return;
  // Set before the first wait, so a repeated request for the same side returns at once instead of
  // starting a second animation.
  tile->isVisible = show;
  engine::Ref<engine::SceneObject> going = show ? tile->back : tile->front;
  engine::Ref<engine::SceneObject> coming = show ? tile->front : tile->back;
  engine::Vector3 squash = minScaleSize;
  if (going) {
    // Quarter turns of the face, read with a little slack for the rounding of its rotation.
    const int quarter = int(std::floor((MinigameHelpers::LocalZ(going->transform()) + 1e-3f) / 90.0f)) % 4;
    // Scale acts along the face's own axes. At 90 degrees its local y lies across the screen, so
    // (0.04, 1, 1) becomes (1, 0.04, 1) and the tile still narrows in the same screen direction.
    if (quarter % 2 == 1) std::swap(squash.x, squash.y);
  }
  const float half = flipTime * 0.5f;
  const engine::Vector3 goingFrom = going ? going->transform().localScale() : engine::Vector3();
  float elapsed = 0;
  while (elapsed < half) {
    elapsed += engine::Time::deltaTime();
    if (going) going->transform().SetLocalScale(engine::Vector3::Lerp(goingFrom, squash, MinigameHelpers::Fraction(elapsed, half)));
    co_await engine::WaitForFrame();
  }
  if (going) {
    going->transform().SetLocalScale(squash);
    going->SetActive(false);
  }
  if (coming) coming->SetActive(true);
  // A face hidden by an earlier flip kept its squashed scale, so it grows back from there.
  const engine::Vector3 comingFrom = coming ? coming->transform().localScale() : engine::Vector3();
  elapsed = 0;
  while (elapsed < half) {
    elapsed += engine::Time::deltaTime();
    if (coming) coming->transform().SetLocalScale(engine::Vector3::Lerp(comingFrom, {1, 1, 1}, MinigameHelpers::Fraction(elapsed, half)));
    co_await engine::WaitForFrame();
  }
  if (coming) coming->transform().SetLocalScale({1, 1, 1});
}

// ---- the end ----

void KvTokenTableMover::StartFinish() {
  // Reaching the exit and FinishMinigame both lead here; the latch keeps a second Finish from
  // starting while one is under way.
  if (finishing_) return;
  finishing_ = true;
  canClick = false;
  StartRoutine(Finish());
}

engine::Routine KvTokenTableMover::Finish() {
  LockInput();
  for (const Index& i : flippedFields) StartRoutine(ShowPath(i, false));
  co_await engine::WaitForSeconds(flipTime);
  UnlockInput();
  // The claim is made only after the tiles have turned, and if it is refused neither onFinish nor
  // the end marker follows.
  if (!ClaimFinish()) co_return;
  onFinish.InvokeEvents();
  SetEndFinishOwnMarker();
}

void KvTokenTableMover::ClearBusyLatches() {
  // A finished play keeps its latches, so the board does not open again after a solve.
  if (finished()) return;
  finishing_ = false;
  canClick = true;
}

ENGINE_REGISTER_TYPE(KvTokenTableMover::Index) {
  t.Field("row", &KvTokenTableMover::Index::row);
  t.Field("coll", &KvTokenTableMover::Index::coll);
}

// back and front are left out because Start derives them from the tile's children.
ENGINE_REGISTER_TYPE(KvTokenTableMover::Field) {
  t.Field("field", &KvTokenTableMover::Field::field);
  t.Field("pathId", &KvTokenTableMover::Field::pathId);
  t.Field("zRotation", &KvTokenTableMover::Field::zRotation);
  t.Field("isVisible", &KvTokenTableMover::Field::isVisible);
  t.Field("right", &KvTokenTableMover::Field::right);
  t.Field("left", &KvTokenTableMover::Field::left);
  t.Field("up", &KvTokenTableMover::Field::up);
  t.Field("down", &KvTokenTableMover::Field::down);
}

ENGINE_REGISTER_TYPE(KvTokenTableMover::FieldRow) {
  t.Field("row", &KvTokenTableMover::FieldRow::row);
  t.Field("field", &KvTokenTableMover::FieldRow::field);
}

ENGINE_REGISTER_TYPE(KvTokenTableMover::FieldPath) {
  t.Field("path", &KvTokenTableMover::FieldPath::path);
  t.Field("left", &KvTokenTableMover::FieldPath::left);
  t.Field("right", &KvTokenTableMover::FieldPath::right);
  t.Field("up", &KvTokenTableMover::FieldPath::up);
  t.Field("down", &KvTokenTableMover::FieldPath::down);
}

// canClick, tokenFieldId and flippedFields are not registered; Start gives them their values.
ENGINE_REGISTER_TYPE(KvTokenTableMover) {
  t.Field("canPlay", &KvTokenTableMover::canPlay);
  t.Field("centerPoint", &KvTokenTableMover::centerPoint);
  t.Field("table", &KvTokenTableMover::table);
  t.Field("tableMinLocal", &KvTokenTableMover::tableMinLocal);
  t.Field("tableMaxLocal", &KvTokenTableMover::tableMaxLocal);
  t.Field("token", &KvTokenTableMover::token);
  t.Field("backField", &KvTokenTableMover::backField);
  t.Field("travelTime", &KvTokenTableMover::travelTime);
  t.Field("startPoint", &KvTokenTableMover::startPoint);
  t.Field("endPoint", &KvTokenTableMover::endPoint);
  t.Field("endPointId", &KvTokenTableMover::endPointId);
  t.Field("columnNum", &KvTokenTableMover::columnNum);
  t.Field("flipTime", &KvTokenTableMover::flipTime);
  t.Field("minScaleSize", &KvTokenTableMover::minScaleSize);
  t.Field("fieldPath", &KvTokenTableMover::fieldPath);
  t.Field("fields", &KvTokenTableMover::fields);
  t.Field("onClick", &KvTokenTableMover::onClick);
  t.Field("onTokenMove", &KvTokenTableMover::onTokenMove);
  t.Field("onFieldFlip", &KvTokenTableMover::onFieldFlip);
  t.Field("onFinish", &KvTokenTableMover::onFinish);
  t.Property("CanPlay", &KvTokenTableMover::CanPlay, &KvTokenTableMover::SetCanPlay);
  t.Method("FinishMinigame", &KvTokenTableMover::FinishMinigame);
}
