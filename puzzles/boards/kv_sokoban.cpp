/*
 * Runs a box-pushing board on a grid of scene objects. Set-up numbers the fields, gives each
 * walkable one a path node, links nodes that share a side and keeps a snapshot for the reset. A
 * press takes the input lock and clears canClick, then becomes a reset, a refusal, a push or a
 * walk, and each of these hands the lock back when it ends. Pushes and walks change parents, node
 * locks and dollyIndex at once; the routines afterwards just slide the objects to where the
 * hierarchy already has them.
 */
#include "puzzles/boards/kv_sokoban.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "level/input/input_manager.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/boards/kv_path_finder.h"

engine::SceneObject* KvSokoban::Field::Child() const {
  const engine::SceneObject* f = field.get();
  if (!f || f->transform().childCount() == 0) return nullptr;
  return &f->transform().GetChild(0)->gameObject();
}

// ---- set-up ----

void KvSokoban::DefineMatrix() {
  // The guard keeps the division below from dividing by zero. With col = 3, field 7 becomes row 7
  // / 3 = 2, column 7 % 3 = 1.
  if (col <= 0) {
    engine::Debug::LogError("KvSokoban " + gameObject().name() + ": col must be above 0; the fields stay unnumbered");
    return;
  }
  for (size_t i = 0; i < field.size(); ++i) {
    field[i].row = int(i) / col;
    field[i].col = int(i) % col;
  }
}

void KvSokoban::Start() {
  DefineMatrix();
  canClick = true;
  box.clear();
  boxParent.clear();
  nodes.clear();
  ownedNodes_.clear();
  for (size_t i = 0; i < field.size(); ++i) {
    Field& f = field[i];
    f.listIndex = int(i);
    // A free field without an object is turned into a blocked one, so later code may use the
    // object of a Free field without a null check.
    if (f.type == Type::Free && !f.field) f.type = Type::Blocked;
    if (f.type == Type::Blocked) {
      f.nodeIndex = -1;
      continue;
    }
    // The nodes live behind unique_ptr, so the raw pointers in nodes and neighbours stay valid
    // while this vector grows.
    ownedNodes_.push_back(std::make_unique<KvNode>(f.field.get(), f.field->transform().localPosition()));
    KvNode* node = ownedNodes_.back().get();
    // Node numbers skip blocked fields and so drift from field numbers: if field 2 is blocked,
    // field 3 gets node 2. Convert through nodeIndex.
    node->Index = int(nodes.size());
    f.nodeIndex = node->Index;
    nodes.push_back(node);
    if (dollyIndex == -1 && dolly && f.Child() == dolly.get()) dollyIndex = int(i);
  }
  if (dollyIndex == -1)
    engine::Debug::LogError("KvSokoban " + gameObject().name() + ": the mover stands on no walkable field");

  // Linking needs a second pass because a field's right and lower neighbours have no node yet
  // during the first.
  for (const Field& f : field) {
    if (f.nodeIndex < 0) continue;
    KvNode* node = nodes[size_t(f.nodeIndex)];
    node->neighbours.clear();
    for (const Field& other : field) {
      if (other.nodeIndex < 0) continue;
      // Rows and columns are compared rather than list positions: at width 3, fields 2 and 3
      // follow each other in the list but lie at (0, 2) and (1, 0).
      const bool sideBySide = other.row == f.row && std::abs(other.col - f.col) == 1;
      const bool aboveBelow = other.col == f.col && std::abs(other.row - f.row) == 1;
      if (sideBySide || aboveBelow) node->neighbours.push_back(nodes[size_t(other.nodeIndex)]);
    }
    if (IsBox(f.Child())) {
      // box and boxParent grow together; entry i of one belongs to entry i of the other, which the
      // reset relies on.
      box.emplace_back(f.Child());
      boxParent.push_back(f.field);
      node->isLocked = true;
    }
  }

  // This copies pointers, not node state, so the reset has to work out isLocked afresh.
  nodesResetCopy = nodes;
  if (engine::SceneObject* mover = dolly.get()) {
    engine::Transform* parent = mover->transform().parent();
    dollyStartParent = parent ? &parent->gameObject() : nullptr;
    dollyStartRot = mover->transform().rotation();
  }
  // Taken after numbering and node creation, so a restored copy can be used without running the
  // set-up again.
  fieldCopy = field;
  dollyIndexCopy = dollyIndex;
  WinCheck();
}

// ---- input ----

void KvSokoban::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  // Drops presses that arrive while a move is running or after the board is solved.
  if (!canClick) return;
  LockInput();
  canClick = false;
  engine::SceneObject* hit = hitObject.gameObject.get();
  if (resetButton && hit == resetButton.get()) {
    onClick.InvokeEvents();
    ResetScene();
    return;
  }
  index = GetIndex(hit);
  // Nothing hit, the mover's own field, or a board without a mover: the press is undone before
  // onClick fires. The last test also keeps OnFieldClick from indexing with -1.
  if (index == -1 || index == dollyIndex || dollyIndex == -1) {
    index = -1;
    ReleaseInput();
    canClick = true;
    return;
  }
  onClick.InvokeEvents();
  OnFieldClick(index);
}

void KvSokoban::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
}

void KvSokoban::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

int KvSokoban::GetIndex(const engine::SceneObject* t) const {
  if (!t) return -1;
  for (size_t i = 0; i < field.size(); ++i)
    if (field[i].field.get() == t) return int(i);
  return -1;
}

void KvSokoban::OnFieldClick(int fieldIndex) {
  const Field& tapped = field[size_t(fieldIndex)];
  const Field& mover = field[size_t(dollyIndex)];
  // dr and dc point from the mover to the tapped field; dr = -1 means the tapped field is one row
  // up.
  const int r = tapped.row, c = tapped.col, dr = tapped.row - mover.row, dc = tapped.col - mover.col;
  engine::SceneObject* boxObject = tapped.Child();
  const bool adjacent = (dc == 0 && std::abs(dr) == 1) || (dr == 0 && std::abs(dc) == 1);

  if (IsBox(boxObject) && adjacent) {
    // The field behind the box, seen from the mover.
    int br = r, bc = c;
    if (dr == -1) {
      // The edge is tested by row and column, since the list index alone would wrap: at width 3,
      // pushing right from (0, 2) would give 0 * 3 + 3 = 3, which is field (1, 0).
      if (r == 0) return GiveUp();
      br = r - 1;
    } else if (dr == 1) {
      if (r == row - 1) return GiveUp();
      br = r + 1;
    } else if (dc == -1) {
      if (c == 0) return GiveUp();
      bc = c - 1;
    } else {
      if (c == col - 1) return GiveUp();
      bc = c + 1;
    }
    const int behindIndex = br * col + bc;
    // Covers a field list that is shorter than row * col.
    if (behindIndex < 0 || behindIndex >= int(field.size())) return GiveUp();
    const Field& behind = field[size_t(behindIndex)];
    // The type is tested first because a blocked field may have no object to ask for children.
    if (behind.type == Type::Blocked || behind.field->transform().childCount() > 0) return GiveUp();
    // The lock moves with the box, so the next path search sees the field it left as open.
    nodes[size_t(behind.nodeIndex)]->isLocked = true;
    nodes[size_t(tapped.nodeIndex)]->isLocked = false;
    // Once the box leaves on the next line, the mover is the tapped field's first child, the one
    // Child() reads.
    dolly->transform().SetParent(&tapped.field->transform(), true);
    boxObject->transform().SetParent(&behind.field->transform(), true);
    dollyIndex = fieldIndex;
    StartRoutine(MoveBox(boxObject));
    return;
  }

  // Also reached for a box that is not beside the mover. A blocked field has nodeIndex -1 and must
  // be turned back before the search.
  if (tapped.type == Type::Blocked) return GiveUp();
  std::vector<KvNode*> path = KvPathFinder::Instance().FindPath(nodes, mover.nodeIndex, tapped.nodeIndex, true);
  if (path.empty()) return GiveUp();
  // The mover counts as standing on the target from here on, even while it is still walking.
  dollyIndex = fieldIndex;
  dolly->transform().SetParent(&tapped.field->transform(), true);
  StartRoutine(FollowPath(std::move(path)));
}

void KvSokoban::GiveUp() {
  ReleaseInput();
  canClick = true;
}

// ---- motion ----

engine::Quaternion KvSokoban::Facing(engine::Vector3 direction) {
  // A step to the right, (1, 0, 0), gives +90 degrees, because the unrotated mover faces down.
  return engine::Quaternion::AngleAxis(engine::Vector3::SignedAngle({0, -1, 0}, direction, {0, 0, 1}), {0, 0, 1});
}

engine::Routine KvSokoban::MoveBox(engine::Ref<engine::SceneObject> movedBox) {
  onMoveBox.InvokeEvents();
  if (engine::SceneObject* b = movedBox.get(); b && b->transform().childCount() > 0)
    SetFirstChildColor(b, engine::Color(1, 1, 1, 0));
  // Both objects already hang under their new fields, so their local positions are the offsets
  // still to cover and zero is the goal.
  const engine::Vector3 boxStart = movedBox ? movedBox->transform().localPosition() : engine::Vector3();
  engine::Transform& mover = dolly->transform();
  const engine::Vector3 moverStart = mover.localPosition();
  const engine::Quaternion rotationStart = mover.rotation();
  const engine::Quaternion rotationTarget = Facing(engine::Vector3::zero() - moverStart);
  float elapsed = 0;
  while (elapsed < dollyMovementTime) {
    elapsed += engine::Time::deltaTime();
    const float t = MinigameHelpers::Fraction(elapsed, dollyMovementTime);
    if (movedBox) movedBox->transform().SetLocalPosition(engine::Vector3::Lerp(boxStart, {}, t));
    mover.SetLocalPosition(engine::Vector3::Lerp(moverStart, {}, t));
    mover.SetRotation(engine::Quaternion::Lerp(rotationStart, rotationTarget, MinigameHelpers::Fraction(elapsed, dollyRotationTime)));
    co_await engine::WaitForEndOfFrame();
  }
  // With no movement time the loop above does not run, so the end pose is set here.
  if (dollyMovementTime <= 0) {
    if (movedBox) movedBox->transform().SetLocalPosition({});
    mover.SetLocalPosition({});
    mover.SetRotation(rotationTarget);
  }
  // A push is the move that can put a box on a finish, so the win test sits here and not in
  // FollowPath. It also reopens the board.
  WinCheck();
}

// The path is taken by value because the routine outlives the caller's vector; the lambda below
// refers to this copy.
engine::Routine KvSokoban::FollowPath(std::vector<KvNode*> path) {
  onFollowPath.InvokeEvents();
  engine::Transform& mover = dolly->transform();
  auto point = [&path](size_t k) {
    const engine::SceneObject* o = path[k]->PositionTransform.get();
    return o ? o->transform().position() : path[k]->Position;
  };
  size_t k = 0;
  // World positions are used here, as the mover is already a child of the last field while it
  // crosses the others.
  engine::Vector3 start = mover.position();
  engine::Quaternion rotationStart = mover.rotation();
  engine::Quaternion rotationTarget = Facing(point(0) - start);
  float elapsed = 0;
  while (true) {
    // Arrival is handled on the pass after a leg's last step, and the same pass takes the next
    // leg's first step, so no frame is lost between fields.
    if (elapsed >= dollyMovementTime) {
      if (dollyMovementTime <= 0) {
        mover.SetPosition(point(k));
        mover.SetRotation(rotationTarget);
      }
      start = mover.position();
      rotationStart = mover.rotation();
      elapsed = 0;
      if (++k >= path.size()) {
        ReleaseInput();
        canClick = true;
        co_return;
      }
      rotationTarget = Facing(point(k) - start);
      // Without movement time the loop goes round again without waiting, and the whole route is
      // done in one call.
      if (dollyMovementTime <= 0) continue;
    }
    elapsed += engine::Time::deltaTime();
    mover.SetPosition(engine::Vector3::Lerp(start, point(k), MinigameHelpers::Fraction(elapsed, dollyMovementTime)));
    mover.SetRotation(engine::Quaternion::Lerp(rotationStart, rotationTarget, MinigameHelpers::Fraction(elapsed, dollyRotationTime)));
    co_await engine::WaitForFrame();
  }
}

// ---- win and reset ----

void KvSokoban::SetFirstChildColor(engine::SceneObject* boxObject, engine::Color color) {
  // The caller must make sure there is a first child; one without a SpriteRenderer is left as it
  // is.
  if (auto* r = boxObject->transform().GetChild(0)->gameObject().GetComponent<engine::SpriteRenderer>()) r->color = color;
}

void KvSokoban::WinCheck() {
  bool won = true;
  for (const Field& f : field) {
    if (f.type != Type::Free || !f.isFinish) continue;
    engine::SceneObject* child = f.Child();
    if (!IsBox(child)) {
      won = false;
      // The loop goes on after a miss so that boxes on other finish fields still get their
      // highlight.
      continue;
    }
    if (child->transform().childCount() > 0) SetFirstChildColor(child, engine::Color::white());
  }
  ReleaseInput();
  if (!won) {
    canClick = true;
    return;
  }
  canClick = false;
  FinishSolved(&onFinish);
}

void KvSokoban::ResetScene() {
  dollyIndex = dollyIndexCopy;
  nodes = nodesResetCopy;
  if (engine::SceneObject* mover = dolly.get()) {
    engine::SceneObject* parent = dollyStartParent.get();
    // The start offset is not stored: the mover goes back to the centre of its first parent.
    mover->transform().SetParent(parent ? &parent->transform() : nullptr, true);
    mover->transform().SetLocalPosition({});
    mover->transform().SetRotation(dollyStartRot);
  }
  field = fieldCopy;
  for (size_t i = 0; i < box.size(); ++i) {
    engine::SceneObject* b = box[i].get();
    engine::SceneObject* start = boxParent[i].get();
    if (!b || !start) continue;
    b->transform().SetParent(&start->transform(), true);
    b->transform().SetLocalPosition({});
    if (b->transform().childCount() < 2) continue;
    for (int c = 0; c < 2; ++c) {
      if (auto* r = b->transform().GetChild(c)->gameObject().GetComponent<engine::SpriteRenderer>()) {
        r->SetEnabled(true);
        // Both sprites are enabled but fully transparent, so later moves need to change nothing
        // but colour.
        r->color = engine::Color(0, 0, 0, 0);
      }
    }
  }
  // Must follow the reparenting above, since the locks are read from which fields now hold boxes.
  for (const Field& f : field)
    if (f.nodeIndex >= 0) nodes[size_t(f.nodeIndex)]->isLocked = IsBox(f.Child());
  // Lights the highlight again on boxes that start on a finish field, which the loop above has
  // just hidden.
  WinCheck();
  UnlockInput();
  canClick = true;
}

void KvSokoban::ReleaseInput() {
  // WinCheck also runs during set-up, when this board has taken no lock and another holder's must
  // stay.
  if (holdsInputLock()) UnlockInput();
}

ENGINE_REGISTER_ENUM(KvSokoban::Type, {"Free", KvSokoban::Type::Free}, {"Blocked", KvSokoban::Type::Blocked})

ENGINE_REGISTER_TYPE(KvSokoban::Field) {
  // The strings are the keys used in board data. Start overwrites listIndex and nodeIndex, and
  // also row and col when the board's col is above 0.
  t.Field("field", &KvSokoban::Field::field);
  t.Field("type", &KvSokoban::Field::type);
  t.Field("isFinish", &KvSokoban::Field::isFinish);
  t.Field("row", &KvSokoban::Field::row);
  t.Field("col", &KvSokoban::Field::col);
  t.Field("listIndex", &KvSokoban::Field::listIndex);
  t.Field("nodeIndex", &KvSokoban::Field::nodeIndex);
}

ENGINE_REGISTER_TYPE(KvSokoban) {
  t.Field("row", &KvSokoban::row);
  t.Field("col", &KvSokoban::col);
  t.Field("dolly", &KvSokoban::dolly);
  t.Field("resetButton", &KvSokoban::resetButton);
  t.Field("dollyMovementTime", &KvSokoban::dollyMovementTime);
  t.Field("dollyRotationTime", &KvSokoban::dollyRotationTime);
  t.Field("field", &KvSokoban::field);
  t.Field("onClick", &KvSokoban::onClick);
  t.Field("onFollowPath", &KvSokoban::onFollowPath);
  t.Field("onMoveBox", &KvSokoban::onMoveBox);
  t.Field("onFinish", &KvSokoban::onFinish);
  t.Field("onReset", &KvSokoban::onReset);
}
