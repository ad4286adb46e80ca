/*
 * Runs a token-matching board with two modes: Connect, where a drag chains tokens of one kind, and
 * Swap, where a drag exchanges two adjacent tokens. Start builds a fixed grid of cells; tokens are
 * the cells' first children and move by being reparented, and a token's kind is recognised by its
 * object name. Pressed, Holding and Released feed StartDrag, PointerEnter and EndDrag, whose
 * results go to DestroyTokens and then to the refill in SpawnFromTop. The refill checks the goals,
 * closes gaps and shuffles a board with no move left. canClick, canSwap and canSelect gate input
 * while these routines run.
 */
#include "puzzles/boards/kv_match3.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/animator.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_helpers.h"

namespace {

bool Contains(const std::vector<KvMatch3::Index>& list, KvMatch3::Index index) {
  return std::find(list.begin(), list.end(), index) != list.end();
}

engine::Collider2D* ColliderOf(const KvMatch3::MatchGrid& g) {
  return g.cell ? g.cell->GetComponent<engine::Collider2D>() : nullptr;
}

}  // namespace

// ---- nested types ----

void KvMatch3::Collectable::MaskPlacemet() const {
  engine::SceneObject* m = mask.get();
  if (!m) return;
  // The collected share sets how far the mask has moved: 1 of 4 gives 0.25, and counts above the
  // goal stay at 1. A goal of zero or less counts as full, which also avoids a division by zero.
  const float t = amount > 0 ? engine::mathf::Clamp01(float(currentAmount) / float(amount)) : 1.0f;
  m->transform().SetLocalPosition(engine::Vector3::Lerp(maskMin, maskMax, t));
}

std::string KvMatch3::Index::ToString() const { return "[" + std::to_string(i) + ", " + std::to_string(j) + "]"; }

// Null means that the cell is a gap, the condition the refill looks for.
engine::SceneObject* KvMatch3::MatchGrid::Token() const { return MinigameHelpers::FirstChild(cell.get()); }

// ---- set-up ----

void KvMatch3::Start() {
  cam = engine::Camera::main();
  aditives.clear();
  lightnings.clear();
  if (const engine::SceneObject* link = lightningPrefab.get()) {
    if (const auto* sprite = link->GetComponent<engine::SpriteRenderer>()) {
      const engine::Vector3 size = sprite->bounds().size();
      lightningHeight = size.y;
      if (size.x > lightningHeight) lightningSide = {1, 0, 0};
    }
  }
  connected.clear();
  for (Collectable& goal : tokensToCollect) {
    goal.currentAmount = 0;
    goal.MaskPlacemet();
  }
  // The counts start from zero because PickKind raises them again as specials are spawned.
  for (Token& kind : tokens) kind.currentOnField = 0;

  spawnPosition.clear();
  if (const engine::SceneObject* holder = spawnPositionHolder.get())
    for (engine::SceneObject* s : holder->transform().children()) spawnPosition.emplace_back(s);
  const int cols = int(spawnPosition.size());
  const engine::SceneObject* cellHolder = gridHolder.get();
  const int cellCount = cellHolder ? cellHolder->transform().childCount() : 0;
  // The number of spawn positions sets the columns, and integer division drops an incomplete last
  // row: 14 cells with 4 columns give 3 rows and leave 2 cells unused.
  const int rowCount = cols > 0 ? cellCount / cols : 0;

  grid.assign(size_t(rowCount), std::vector<MatchGrid>(size_t(cols)));
  for (int i = 0; i < rowCount; ++i) {
    for (int j = 0; j < cols; ++j) {
      MatchGrid& g = grid[size_t(i)][size_t(j)];
      // The holder's children must be ordered row by row: with 4 columns, cell (1, 2) is child 6.
      // Row 0 is the one fed from the spawn positions.
      g.cell = &cellHolder->transform().GetChild(i * cols + j)->gameObject();
      g.checkedIndices.clear();
      KvSpriteFader* fader = g.cell->GetComponent<KvSpriteFader>();
      if (!fader) fader = g.cell->AddComponent<KvSpriteFader>();
      // These settings are written to an existing fader too, so the board's values override its
      // own.
      fader->fadeInDuration = fadeTime;
      fader->fadeOutDuration = fadeTime;
      fader->fadeOutAlpha = fadeOutTo;
      g.spriteFader = fader;
      g.index = {i, j};
    }
  }

  // Neighbours are collected in a second pass because each entry copies the other cell's object
  // and fader, which must be set by then.
  const Index around[] = {{-1, 0}, {-1, -1}, {-1, 1}, {1, 0}, {1, -1}, {1, 1}, {0, -1}, {0, 1}};
  for (int i = 0; i < rowCount; ++i) {
    for (int j = 0; j < cols; ++j) {
      MatchGrid& g = grid[size_t(i)][size_t(j)];
      const engine::Vector3 at = g.cell->transform().position();
      for (Index d : around) {
        const int r = i + d.i, c = j + d.j;
        if (r < 0 || r >= rowCount || c < 0 || c >= cols) continue;
        const MatchGrid& other = grid[size_t(r)][size_t(c)];
        const float distance = engine::Vector3::Distance(at, other.cell->transform().position());
        // The copy carries the cell, fader and index but empty neighbour lists, so code that needs
        // a neighbour's own neighbours goes back to grid through the index.
        Neighbor copy{MatchGrid{other.cell, other.spriteFader, {}, {}, other.index, {}}};
        // neighbor holds side-by-side cells, for lines and swaps; neighborConnected also takes
        // diagonals within reach. With cells 1 apart a diagonal measures about 1.41, so a
        // maxConnectionDistance of 1.5 admits it and 1.2 does not.
        if ((d.i == 0 || d.j == 0) && distance <= neighborDistance) g.neighbor.push_back(copy);
        if (distance <= maxConnectionDistance) g.neighborConnected.push_back(copy);
      }
    }
  }
  LaunchRefill();
}

// ---- lookups ----

int KvMatch3::TokenId(const engine::SceneObject* obj) const {
  // Kinds are compared by object name, and the first entry with that name wins. A null object or
  // an unknown name gives -1, so a result of 0 or more also proves that obj is not null.
  if (!obj) return -1;
  for (size_t k = 0; k < tokens.size(); ++k)
    if (tokens[k].token && tokens[k].token->name() == obj->name()) return int(k);
  return -1;
}

bool KvMatch3::IsCell(const engine::SceneObject* obj, Index& index) const {
  for (const auto& line : grid) {
    for (const MatchGrid& g : line) {
      if (obj && g.cell.get() == obj) {
        index = g.index;
        return true;
      }
    }
  }
  // (0, 0) is also a real cell, so callers must go by the return value and not by index.
  index = {0, 0};
  return false;
}

bool KvMatch3::IsSpecial(const engine::SceneObject* token) const {
  const int kind = TokenId(token);
  return kind >= 0 && tokens[size_t(kind)].isSpecial;
}

bool KvMatch3::IsSpecialName(const std::string& name) const {
  for (const Token& kind : tokens)
    if (kind.isSpecial && kind.token && kind.token->name() == name) return true;
  return false;
}

// The shared empty string gives gaps a name that can be returned by reference. i and j are not
// checked, so callers must pass a cell inside the grid.
const std::string& KvMatch3::NameAt(int i, int j) const {
  static const std::string kNone;
  const engine::SceneObject* t = grid[size_t(i)][size_t(j)].Token();
  return t ? t->name() : kNone;
}

// ---- input ----

void KvMatch3::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  Index index;
  if (!canClick || !IsCell(hitObject.gameObject.get(), index)) return;
  // Fires for a press on any cell while clicks are allowed, even if StartDrag then refuses the
  // drag.
  onClick.InvokeEvents();
  // Remembering the pressed cell keeps Holding from treating it as newly entered on the next call.
  selectedObject = hitObject.gameObject;
  StartDrag(index);
}

void KvMatch3::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (!startDrag) return;
  // The pointer as it is now, not as the hold reports it.
  const engine::Camera* view = cam ? cam.get() : engine::Camera::main();
  const engine::Vector3 pointer = engine::Input::mousePosition();
  const engine::Vector3 world = view ? view->ScreenToWorldPoint(pointer) : pointer;
  const engine::RaycastHit2D hit = engine::Physics2D::OverlapPoint({world.x, world.y});
  engine::SceneObject* t = hit ? hit.gameObject.get() : nullptr;
  // Enter and exit are handled only when the object under the pointer changes, not on each call
  // while it rests on a cell.
  if (t != selectedObject.get()) {
    // pressed is set during a Connect drag, so the highlights of the chain survive while the
    // pointer crosses space between cells.
    if (!pressed) PointerExit();
    Index index;
    if (IsCell(t, index)) PointerEnter(index);
  }
  selectedObject = t;
}

void KvMatch3::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  // A release after a refused press ends here, so EndDrag runs once per accepted drag.
  if (!startDrag) return;
  startDrag = false;
  EndDrag();
}

void KvMatch3::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// ---- moves ----

void KvMatch3::SetHighlight(engine::SceneObject* token) {
  // The highlight is the token's first child. It is listed in aditives so that a step back or the
  // end of the drag can switch it off.
  if (engine::SceneObject* highlight = MinigameHelpers::FirstChild(token)) {
    highlight->SetActive(true);
    aditives.emplace_back(highlight);
  }
}

void KvMatch3::StartDrag(Index index) {
  if (type == MatchType::Swap) {
    if (!canSwap) return;
    indexOfDragged = index;
    dragging = true;
    // (-1, -1) stands for no cell.
    indexToSwitchWith = {-1, -1};
    startDrag = true;
    return;
  }
  engine::SceneObject* token = TokenAt(index);
  // Gaps and specials cannot start a chain, and a new one must wait until canSelect is true again.
  if (!token || IsSpecialName(token->name()) || !canSelect) return;
  // Opened again by EndDrag when the chain is too short, otherwise by SpawnFromTop once the board
  // is full.
  canSelect = false;
  pressed = true;
  startDrag = true;
  connected.clear();
  // The list was just emptied, so Connect accepts this first cell without a distance test.
  Connect(index);
  SetHighlight(token);
  // Switching off the colliders of other kinds keeps the pointer test in Holding from hitting
  // them. Connect itself does not compare kinds, so the chain stays uniform because of this call.
  DissableDifferentTypeTokens(token->name());
}

void KvMatch3::PointerEnter(Index index) {
  if (type == MatchType::Connect) {
    if (startDrag && Connect(index)) SetHighlight(TokenAt(index));
    return;
  }
  if (!dragging || index == indexOfDragged) return;
  // Cleared at once, so one drag attempts at most one swap however many cells it crosses.
  dragging = false;
  // One step from the dragged cell toward the entered one, the row first.
  const Index from = indexOfDragged;
  // The pointer may skip cells between two calls, so the target is derived and not taken as
  // entered: from (2, 1) to (0, 3) gives (1, 1).
  Index target = from;
  if (from.i < index.i)
    target.i = from.i + 1;
  else if (from.i > index.i)
    target.i = from.i - 1;
  else
    target.j = from.j < index.j ? from.j + 1 : from.j - 1;
  // Both cells must hold a token (a refill may still be filling them): else nothing is swapped.
  if (!TokenAt(from) || !TokenAt(target)) return;
  // Blocks further swaps while the tokens move; Swap reopens it after swapping back, or WinCheck
  // does while a goal is still open.
  canSwap = false;
  indexToSwitchWith = target;
  StartRoutine(Swap(from, target, true));
}

void KvMatch3::PointerExit() {
  for (const engine::Ref<engine::SceneObject>& a : aditives)
    if (a) a->SetActive(false);
  aditives.clear();
}

void KvMatch3::EndDrag() {
  if (type == MatchType::Connect) {
    for (const engine::Ref<engine::SceneObject>& l : lightnings)
      if (l) engine::Destroy(l.get());
    lightnings.clear();
    EnableAllDissabledTokens();
    // Fewer than three cells cancel the chain and selection reopens now. Otherwise canSelect stays
    // false until the refill has finished.
    if (connected.size() >= 3)
      DestroyConnected();
    else
      canSelect = true;
  } else {
    dragging = false;
    indexOfDragged = {-1, -1};
    indexToSwitchWith = {-1, -1};
  }
  pressed = false;
  PointerExit();
}

// Returns true only when the cell was added, which is the caller's cue to highlight it.
bool KvMatch3::Connect(Index index) {
  if (connected.empty()) {
    connected.push_back(index);
    return true;
  }
  if (Contains(connected, index)) {
    // Going back to the cell before the last undoes the last step: in a chain A, B, C, entering B
    // removes C. Entering A changes nothing.
    if (connected.size() >= 2 && connected[connected.size() - 2] == index) {
      connected.pop_back();
      // CreateLightning adds three objects per connection, so the same number is removed here.
      // Without a prefab the list is empty and the loop ends at once.
      for (int k = 0; k < 3 && !lightnings.empty(); ++k) {
        if (lightnings.back()) engine::Destroy(lightnings.back().get());
        lightnings.pop_back();
      }
      if (!aditives.empty()) {
        if (aditives.back()) aditives.back()->SetActive(false);
        aditives.pop_back();
      }
    }
    return false;
  }
  engine::SceneObject* last = grid[size_t(connected.back().i)][size_t(connected.back().j)].cell.get();
  engine::SceneObject* next = grid[size_t(index.i)][size_t(index.j)].cell.get();
  const engine::Vector3 a = last->transform().position(), b = next->transform().position();
  // Distance is measured in the plane, so differing depths do not matter. The test is against the
  // last cell, since a chain may only continue from its end.
  if (engine::Vector2::Distance({a.x, a.y}, {b.x, b.y}) > maxConnectionDistance) return false;
  CreateLightning(last, next);
  connected.push_back(index);
  return true;
}

void KvMatch3::CreateLightning(engine::SceneObject* from, engine::SceneObject* to) {
  const engine::SceneObject* prefab = lightningPrefab.get();
  // Without a prefab the connection still counts; it is just not drawn.
  if (!prefab) return;
  const engine::Vector3 a = from->transform().position(), b = to->transform().position();
  engine::SceneObject* link = engine::Instantiate(*prefab);
  lightnings.emplace_back(link);
  // Angle gives no sign, so for an upright sprite the reference direction depends on which cell
  // lies further right. From (0, 0) to (1, 1) it is down, the angle is 135 degrees, and the turned
  // sprite lies along the connection.
  engine::Vector3 reference;
  if (lightningSide == engine::Vector3(0, 1, 0))
    reference = a.x > b.x ? engine::Vector3(0, 1, 0) : engine::Vector3(0, -1, 0);
  else
    reference = a.y > b.y ? engine::Vector3(1, 0, 0) : engine::Vector3(-1, 0, 0);
  engine::Transform& t = link->transform();
  t.SetRotation(engine::Quaternion::Euler(0, 0, engine::Vector3::Angle(reference, (b - a).normalized())));
  t.SetPosition((a + b) * 0.5f);
  if (lightningHeight > 0) {
    const engine::Vector3 s = t.localScale();
    // Stretches the sprite from cell to cell: a distance of 1.5 with a height of 0.5 gives a y
    // scale of 3.
    t.SetLocalScale({s.x, engine::Vector3::Distance(a, b) / lightningHeight, s.z});
  }
  link->SetActive(true);
  // The copies are made after the link is turned and stretched, so they inherit both. With the
  // link itself this makes the three entries per connection that Connect removes on a step back.
  for (float side : {0.1f, -0.1f}) {
    engine::SceneObject* copy = engine::Instantiate(*link);
    copy->transform().SetPosition(t.position() + t.right() * side);
    copy->transform().Rotate({0, 0, 180});
    copy->SetActive(true);
    lightnings.emplace_back(copy);
  }
}

void KvMatch3::DissableDifferentTypeTokens(const std::string& name) {
  for (const auto& line : grid) {
    for (const MatchGrid& g : line) {
      const engine::SceneObject* token = g.Token();
      if (!token || token->name() == name) continue;
      if (engine::Collider2D* collider = ColliderOf(g)) collider->SetEnabled(false);
      if (KvSpriteFader* fader = g.spriteFader.get()) fader->FadeOut(true);
    }
  }
}

void KvMatch3::EnableAllDissabledTokens() {
  for (const auto& line : grid) {
    for (const MatchGrid& g : line) {
      engine::Collider2D* collider = ColliderOf(g);
      // A collider that is still enabled marks a cell that was never dimmed, so its fader is left
      // alone.
      if (!g.Token() || !collider || collider->enabled()) continue;
      collider->SetEnabled(true);
      if (KvSpriteFader* fader = g.spriteFader.get()) fader->FadeIn(true);
    }
  }
}

void KvMatch3::DestroyConnected() {
  std::vector<Index> specials;
  for (Index c : connected) {
    for (const Neighbor& n : grid[size_t(c.i)][size_t(c.j)].neighbor) {
      const Index at = n.neighbor.index;
      const engine::SceneObject* token = TokenAt(at);
      // A special is collected only from the bottom row and only beside a chained cell. The list
      // check keeps one that touches two chained cells from being added twice.
      if (at.i != rows() - 1 || !IsSpecial(token) || Contains(specials, at)) continue;
      specials.push_back(at);
      engine::Debug::LogWarning("Special " + token->name() + " " + n.neighbor.cell->name());
    }
  }
  // The chain comes first because DestroyTokens takes its waiting time from the first cell's
  // token.
  std::vector<Index> cells = connected;
  cells.insert(cells.end(), specials.begin(), specials.end());
  StartRoutine(DestroyTokens(std::move(cells)));
}

// Returns the cells cleared by a line through start, horizontal, vertical or both, plus bottom-row
// specials beside them. The result may hold repeats; DestroyTokens removes them.
std::vector<KvMatch3::Index> KvMatch3::NeighborsToDestroy(Index start) const {
  const engine::SceneObject* startToken = TokenAt(start);
  if (!startToken || IsSpecial(startToken)) return {};
  const std::string& name = startToken->name();
  // Both lines begin with start itself, so a size above 2 means at least three tokens in line.
  std::vector<Index> rowLine{start}, colLine{start};
  for (const Neighbor& n : grid[size_t(start.i)][size_t(start.j)].neighbor) {
    const Index at = n.neighbor.index;
    if (NameAt(at.i, at.j) != name) continue;
    (at.i == start.i ? rowLine : colLine).push_back(at);
  }
  auto grow = [this](std::vector<Index>& line, bool alongRow) {
    // The list grows while it is walked, so the loop uses an index and a copied entry, which stay
    // valid when push_back reallocates. In a row x x x y from column 0, the first step finds
    // column 1, then column 1 adds column 2, and column 2 adds nothing.
    for (size_t k = 1; k < line.size(); ++k) {
      const Index e = line[k];
      const std::string& entryName = NameAt(e.i, e.j);
      for (const Neighbor& n : grid[size_t(e.i)][size_t(e.j)].neighbor) {
        const Index at = n.neighbor.index;
        const bool inLine = alongRow ? at.i == e.i : at.j == e.j;
        if (inLine && !entryName.empty() && NameAt(at.i, at.j) == entryName && !Contains(line, at)) line.push_back(at);
      }
    }
  };
  grow(rowLine, true);
  grow(colLine, false);
  std::vector<Index> result;
  if (rowLine.size() > 2) result = rowLine;
  // When a horizontal and a vertical line cross, both are taken and start appears twice.
  if (colLine.size() > 2) result.insert(result.end(), colLine.begin(), colLine.end());
  std::vector<Index> specials;
  for (Index c : result) {
    for (const Neighbor& n : grid[size_t(c.i)][size_t(c.j)].neighbor) {
      const Index at = n.neighbor.index;
      if (at.i == rows() - 1 && IsSpecial(TokenAt(at)) && !Contains(specials, at)) specials.push_back(at);
    }
  }
  result.insert(result.end(), specials.begin(), specials.end());
  return result;
}

bool KvMatch3::DestroyAllMatches() {
  std::vector<Index> all;
  for (int i = 0; i < rows(); ++i) {
    for (int j = 0; j < columns(); ++j) {
      const std::vector<Index> lines = NeighborsToDestroy({i, j});
      // Each token of a line finds the same line again, so three in a row yield nine entries here.
      all.insert(all.end(), lines.begin(), lines.end());
    }
  }
  if (all.empty()) {
    // With nothing to clear no refill follows, so the goals are checked here, which also reopens
    // swapping while one is unmet.
    WinCheck();
    return false;
  }
  StartRoutine(DestroyTokens(std::move(all)));
  return true;
}

bool KvMatch3::HasMatches() const {
  const int rowCount = rows(), cols = columns();
  for (int i = 0; i < rowCount; ++i) {
    for (int j = 0; j < cols; ++j) {
      const engine::SceneObject* tested = grid[size_t(i)][size_t(j)].Token();
      if (!tested || IsSpecial(tested)) continue;
      const std::string& x = tested->name();
      if (type == MatchType::Swap) {
        // Each neighbour N at (d, h) exchanged with the tested cell: would x stand in a line there?
        for (const Neighbor& n : grid[size_t(i)][size_t(j)].neighbor) {
          const int d = n.neighbor.index.i, h = n.neighbor.index.j;
          // After the imagined exchange the tested cell holds the neighbour's token. The checks
          // below therefore count that cell as x only if the neighbour was x already.
          const bool neighbourIsX = NameAt(d, h) == x;
          auto named = [&](int r, int c) { return NameAt(r, c) == x; };
          const bool below1 = (d + 1 != i && d < rowCount - 1 && named(d + 1, h)) || (d + 1 == i && neighbourIsX);
          const bool below2 = below1 && d < rowCount - 2 && named(d + 2, h);
          const bool above1 = (d > 0 && d - 1 != i && named(d - 1, h)) || (d - 1 == i && neighbourIsX);
          const bool above2 = above1 && d > 1 && named(d - 2, h);
          const bool right1 = (h + 1 != j && h < cols - 1 && named(d, h + 1)) || (h + 1 == j && neighbourIsX);
          const bool right2 = right1 && h < cols - 2 && named(d, h + 2);
          const bool left1 = (h > 0 && h - 1 != j && named(d, h - 1)) || (h - 1 == j && neighbourIsX);
          const bool left2 = left1 && h > 1 && named(d, h - 2);
          // A line needs two matches on one side or one on each side, in either direction. In a
          // row x y x x, moving the first x to column 1 finds x at columns 2 and 3.
          if ((below1 && below2) || (above1 && above2) || (below1 && above1) || (right1 && right2) ||
              (left1 && left2) || (right1 && left1))
            return true;
        }
      } else {
        // Three linked tokens are enough for a move: either two matching neighbours of this cell,
        // or one neighbour that has a further match of its own.
        bool first = false;
        for (const Neighbor& n : grid[size_t(i)][size_t(j)].neighborConnected) {
          const Index at = n.neighbor.index;
          if (NameAt(at.i, at.j) != x) continue;
          if (first) return true;
          first = true;
          for (const Neighbor& m : grid[size_t(at.i)][size_t(at.j)].neighborConnected) {
            const Index far = m.neighbor.index;
            // The tested cell is its neighbour's neighbour too and must not be counted as the
            // third token.
            if (!(far == Index{i, j}) && NameAt(far.i, far.j) == x) return true;
          }
        }
      }
    }
  }
  return false;
}

void KvMatch3::RandomizeTokens() {
  std::vector<engine::Ref<engine::SceneObject>> gathered, moved;
  std::vector<engine::Vector3> starts;
  for (const auto& line : grid)
    for (const MatchGrid& g : line)
      if (engine::SceneObject* t = g.Token()) gathered.emplace_back(t);
  // Removes the drawn token from the pool, so no token is used in two exchanges.
  auto take = [&gathered] {
    const size_t k = size_t(engine::Random::Range(0, int(gathered.size())));
    engine::Ref<engine::SceneObject> t = gathered[k];
    gathered.erase(gathered.begin() + long(k));
    return t;
  };
  // Tokens trade cells in random pairs; with an odd count the last one stays where it is.
  while (gathered.size() > 1) {
    engine::SceneObject* a = take().get();
    engine::SceneObject* b = take().get();
    // Both parents are read before either token moves, because the first Reparent changes a's
    // parent.
    engine::SceneObject* cellA = &a->transform().parent()->gameObject();
    engine::SceneObject* cellB = &b->transform().parent()->gameObject();
    MinigameHelpers::Reparent(*a, cellB);
    MinigameHelpers::Reparent(*b, cellA);
    for (engine::SceneObject* t : {a, b}) {
      moved.emplace_back(t);
      // Read after Reparent, this is the old place as seen from the new cell, the start of the
      // glide to zero.
      starts.push_back(t->transform().localPosition());
    }
  }
  StartRoutine(SwitchTokens(std::move(moved), std::move(starts)));
}

// ---- goals and completion ----

void KvMatch3::CountToken(const engine::SceneObject* token) {
  // Only the first goal with this name is raised. Its count may pass the amount, and the mask then
  // stays at its end.
  for (Collectable& goal : tokensToCollect) {
    if (!goal.token || goal.token->name() != token->name()) continue;
    ++goal.currentAmount;
    goal.MaskPlacemet();
    return;
  }
}

void KvMatch3::WinCheck() {
  // Once the board is closed, later checks from a running refill do nothing.
  if (!canClick) return;
  for (const Collectable& goal : tokensToCollect) {
    // A single open goal keeps play going. An empty goal list counts as met.
    if (goal.currentAmount < goal.amount) {
      canSwap = true;
      return;
    }
  }
  const bool first = ClaimFinish();  // a finished play closes the board and reports nothing
  if (first) onFinish.InvokeEvents();
  canClick = false;
  if (first) SetEndFinishOwnMarker();
}

// ---- timed routines ----

void KvMatch3::LaunchRefill() {
  // One refill at a time: a second would reparent tokens the first is still moving. The running
  // one scans the grid again on each pass and so finds gaps made meanwhile.
  if (refill_) return;
  refill_ = StartRoutine(SpawnFromTop());
}

// Draws among kinds that have a prefab, each entry with the same chance. A special already at
// maxOnField is dropped and the draw repeats; -1 means that nothing is left to choose.
int KvMatch3::PickKind() {
  std::vector<int> candidates;
  for (size_t k = 0; k < tokens.size(); ++k)
    if (tokens[k].token) candidates.push_back(int(k));
  while (!candidates.empty()) {
    const size_t pick = size_t(engine::Random::Range(0, int(candidates.size())));
    Token& kind = tokens[size_t(candidates[pick])];
    if (kind.isSpecial) {
      if (kind.currentOnField >= kind.maxOnField) {
        candidates.erase(candidates.begin() + long(pick));
        continue;
      }
      // Counted as soon as it is chosen, so several columns filled in one pass cannot exceed the
      // limit together. DestroyTokens lowers it again.
      ++kind.currentOnField;
    }
    return candidates[pick];
  }
  return -1;
}

// Gives specials in the bottom row their prefab's own sprite in place of the inactive one, since
// that is the row where they can be collected.
void KvMatch3::ActivateSpecials() {
  if (grid.empty()) return;
  for (int j = columns() - 1; j >= 0; --j) {
    engine::SceneObject* t = TokenAt({rows() - 1, j});
    const int kind = TokenId(t);
    if (kind < 0 || !tokens[size_t(kind)].isSpecial) continue;
    auto* renderer = t->GetComponent<engine::SpriteRenderer>();
    const auto* original = tokens[size_t(kind)].token->GetComponent<engine::SpriteRenderer>();
    if (renderer && original) renderer->sprite = original->sprite;
  }
}

engine::Routine KvMatch3::SpawnFromTop() {
  const int rowCount = rows(), cols = columns();
  // Each pass lowers tokens by one row and adds at most one new token per column, so a column with
  // three gaps needs three passes.
  while (true) {
    WinCheck();
    std::vector<int> gapped;
    std::vector<bool> noted(size_t(cols), false);
    for (int i = 0; i < rowCount && int(gapped.size()) < cols; ++i) {
      for (int j = 0; j < cols; ++j) {
        // Each column is listed once, however many gaps it has.
        if (noted[size_t(j)] || grid[size_t(i)][size_t(j)].Token()) continue;
        noted[size_t(j)] = true;
        gapped.push_back(j);
      }
    }
    if (gapped.empty()) {
      // A full board without a possible move is shuffled; SwitchTokens then takes care of the
      // check that follows.
      if (!HasMatches()) RandomizeTokens();
      canSelect = true;
      co_return;
    }
    std::sort(gapped.begin(), gapped.end());

    // Indexed by column and null where the column has no gap.
    std::vector<engine::Ref<engine::SceneObject>> fresh(static_cast<size_t>(cols));
    for (int j : gapped) {
      const int kind = PickKind();
      if (kind < 0) {
        engine::Debug::LogError("KvMatch3 " + gameObject().name() + ": no token kind can be placed; the refill stops");
        co_return;
      }
      const Token& k = tokens[size_t(kind)];
      engine::SceneObject* t = engine::Instantiate(*k.token, spawnPosition[size_t(j)].get());
      // The copy must carry the prefab's name exactly, or TokenId would not recognise it.
      t->SetName(k.token->name());
      if (k.isSpecial)
        if (auto* renderer = t->GetComponent<engine::SpriteRenderer>()) renderer->sprite = k.inactiveSprite;
      t->transform().SetLocalPosition({});
      t->SetActive(true);
      fresh[size_t(j)] = t;
    }

    // Gravity: every token above a column's lowest gap one row down, a new token on top.
    std::vector<engine::Ref<engine::SceneObject>> moved;
    std::vector<engine::Vector3> from;
    // Going from the bottom up lets each move open the gap that the next row fills. With a gap in
    // row 2, row 1 drops into it, row 0 into row 1, and the new token into row 0.
    for (int i = rowCount - 1; i >= 0; --i) {
      for (int j = cols - 1; j >= 0; --j) {
        MatchGrid& g = grid[size_t(i)][size_t(j)];
        if (g.Token()) continue;
        engine::SceneObject* t = i > 0 ? grid[size_t(i - 1)][size_t(j)].Token() : fresh[size_t(j)].get();
        // The cell above is a gap as well, so this one waits for a later pass.
        if (!t) continue;
        MinigameHelpers::Reparent(*t, g.cell.get());
        moved.emplace_back(t);
        from.push_back(t->transform().localPosition());
      }
    }

    // The first moved token sets the time for all, so they land together: 2 units at speed 4 take
    // 0.5 s.
    const float duration = !moved.empty() && swapSpeed > 0 ? from[0].magnitude() / swapSpeed : 0;
    float elapsed = 0;
    while (elapsed < duration) {
      elapsed += engine::Time::deltaTime();
      // Clamping makes the last step land exactly on the cell, even when a frame overshoots.
      const float t = engine::mathf::Clamp01(elapsed / duration);
      for (size_t k = 0; k < moved.size(); ++k)
        if (moved[k]) moved[k]->transform().SetLocalPosition(engine::Vector3::Lerp(from[k], {}, t));
      co_await engine::WaitForEndOfFrame();
    }
    // With no duration the loop above never ran, so the tokens are placed directly.
    if (duration <= 0)
      for (const auto& m : moved)
        if (m) m->transform().SetLocalPosition({});
    ActivateSpecials();
  }
}

// Zero when there is no animator or no clip of that name, which makes removal immediate.
float KvMatch3::DestroyClipLength(const engine::SceneObject* token) const {
  const auto* animator = token ? token->GetComponent<engine::Animator>() : nullptr;
  if (!animator) return 0;
  for (const engine::AnimationClip* clip : animator->animationClips())
    if (clip && clip->name() == destroyAnimationName) return clip->length;
  return 0;
}

// cells is taken by value because the routine goes on after its caller's list is gone.
engine::Routine KvMatch3::DestroyTokens(std::vector<Index> cells) {
  std::vector<Index> unique;
  // Overlapping lines repeat cells, and a repeat would lower a special's count twice.
  for (Index c : cells)
    if (!Contains(unique, c)) unique.push_back(c);
  for (Index c : unique) {
    const int kind = TokenId(TokenAt(c));
    if (kind >= 0 && tokens[size_t(kind)].isSpecial) --tokens[size_t(kind)].currentOnField;
  }
  // Read before the loop below detaches the tokens, after which this cell would look empty.
  const float wait = unique.empty() ? 0 : DestroyClipLength(TokenAt(unique[0]));
  for (Index c : unique) {
    engine::SceneObject* token = TokenAt(c);
    if (!token) continue;  // gone meanwhile
    CountToken(token);
    const engine::Vector3 at = token->transform().position();
    // Detaching turns the cell into a gap right away, while the token plays out its clip at the
    // same spot.
    MinigameHelpers::Reparent(*token, nullptr);
    if (auto* animator = token->GetComponent<engine::Animator>()) {
      animator->Play(destroyAnimationName);
      engine::Destroy(token, DestroyClipLength(token));
    } else {
      engine::Destroy(token);
    }
    if (const engine::SceneObject* particle = onDestroyParticle.get()) {
      engine::SceneObject* effect = engine::Instantiate(*particle, at, engine::Quaternion::identity());
      effect->SetActive(true);
      float playOut = wait;
      if (auto* p = effect->GetComponentInChildren<engine::ParticleEffect>()) {
        p->Play();
        // A one-shot effect lives until its last particle is gone, but at least as long as wait:
        // duration 1 and lifetime 0.5 at speed 2 need 0.75 s. A looping one gets just wait.
        if (!p->loop && p->simulationSpeed > 0) playOut = std::max(wait, (p->duration + p->lifetime) / p->simulationSpeed);
      }
      engine::Destroy(effect, playOut);
    }
  }
  // The refill starts after the clip, so new tokens do not fall through those still vanishing.
  if (wait > 0) co_await engine::WaitForSeconds(wait);
  LaunchRefill();
}

engine::Routine KvMatch3::Swap(Index a, Index b, bool firstSwap) {
  engine::SceneObject* ta = TokenAt(a);
  engine::SceneObject* tb = TokenAt(b);
  if (!ta || !tb) {
    canSwap = true;
    co_return;
  }
  engine::SceneObject* cellA = grid[size_t(a.i)][size_t(a.j)].cell.get();
  engine::SceneObject* cellB = grid[size_t(b.i)][size_t(b.j)].cell.get();
  MinigameHelpers::Reparent(*ta, cellB);
  MinigameHelpers::Reparent(*tb, cellA);
  const float time = swapSpeed > 0 ? engine::Vector3::Distance(ta->transform().position(), tb->transform().position()) / swapSpeed : 0;
  // Each glide looks up the token now in the cell, so both must start after the exchange of
  // parents.
  StartRoutine(GoToLocalZero(a, time));
  StartRoutine(GoToLocalZero(b, time));
  if (time > 0) co_await engine::WaitForSeconds(time);
  // This was the way back, so no lines are searched and swapping opens again.
  if (!firstSwap) {
    canSwap = true;
    co_return;
  }
  std::vector<Index> cells = NeighborsToDestroy(a);
  const std::vector<Index> second = NeighborsToDestroy(b);
  cells.insert(cells.end(), second.begin(), second.end());
  // A swap that makes no line is undone by a second call with firstSwap false, which does not test
  // again and so cannot repeat forever.
  if (!cells.empty())
    StartRoutine(DestroyTokens(std::move(cells)));
  else
    StartRoutine(Swap(a, b, false));
}

engine::Routine KvMatch3::GoToLocalZero(Index cell, float time) {
  engine::Ref<engine::SceneObject> token = TokenAt(cell);
  if (!token) co_return;
  const engine::Vector3 start = token->transform().localPosition();
  float elapsed = 0;
  while (elapsed < time) {
    elapsed += engine::Time::deltaTime();
    // The token may be destroyed between frames, so the reference is tested after each wait.
    if (!token) co_return;
    token->transform().SetLocalPosition(engine::Vector3::Lerp(start, {}, engine::mathf::Clamp01(elapsed / time)));
    co_await engine::WaitForEndOfFrame();
  }
  if (token && time <= 0) token->transform().SetLocalPosition({});
}

engine::Routine KvMatch3::SwitchTokens(std::vector<engine::Ref<engine::SceneObject>> moved,
                                       std::vector<engine::Vector3> startPositions) {
  constexpr float kDuration = 1.5f;
  float elapsed = 0;
  while (elapsed < kDuration) {
    elapsed += engine::Time::deltaTime();
    const float t = engine::mathf::Clamp01(elapsed / kDuration);
    for (size_t k = 0; k < moved.size(); ++k)
      if (moved[k]) moved[k]->transform().SetLocalPosition(engine::Vector3::Lerp(startPositions[k], {}, t));
    co_await engine::WaitForEndOfFrame();
  }
  co_await engine::WaitForEndOfFrame();
  if (type == MatchType::Swap) {
    // Lines formed by the shuffle are cleared first, and their refill continues from there. Only a
    // board with neither lines nor a possible move is shuffled again.
    if (!DestroyAllMatches() && !HasMatches()) RandomizeTokens();
  } else {
    // Connect mode never clears by itself; the refill finds no gaps and tests again whether a
    // chain is possible.
    LaunchRefill();
  }
}

ENGINE_REGISTER_ENUM(KvMatch3::MatchType, {"Connect", KvMatch3::MatchType::Connect}, {"Swap", KvMatch3::MatchType::Swap})

ENGINE_REGISTER_TYPE(KvMatch3::Token) {
  t.Field("token", &KvMatch3::Token::token);
  t.Field("isSpecial", &KvMatch3::Token::isSpecial);
  t.Field("inactiveSprite", &KvMatch3::Token::inactiveSprite);
  t.Field("maxOnField", &KvMatch3::Token::maxOnField);
  // Start resets this count, so a value set in the data has no effect on play.
  t.Field("currentOnField", &KvMatch3::Token::currentOnField);
}

ENGINE_REGISTER_TYPE(KvMatch3::Collectable) {
  t.Field("token", &KvMatch3::Collectable::token);
  t.Field("amount", &KvMatch3::Collectable::amount);
  t.Field("mask", &KvMatch3::Collectable::mask);
  t.Field("maskMax", &KvMatch3::Collectable::maskMax);
  t.Field("maskMin", &KvMatch3::Collectable::maskMin);
  // Also reset to zero by Start.
  t.Field("currentAmount", &KvMatch3::Collectable::currentAmount);
}

// Covers settings, events and the input gates. The grid, the current chain and the drag state are
// built during play and are not registered.
ENGINE_REGISTER_TYPE(KvMatch3) {
  t.Field("type", &KvMatch3::type);
  t.Field("lightningPrefab", &KvMatch3::lightningPrefab);
  t.Field("onDestroyParticle", &KvMatch3::onDestroyParticle);
  t.Field("maxConnectionDistance", &KvMatch3::maxConnectionDistance);
  t.Field("gridHolder", &KvMatch3::gridHolder);
  t.Field("tokens", &KvMatch3::tokens);
  t.Field("spawnPositionHolder", &KvMatch3::spawnPositionHolder);
  t.Field("neighborDistance", &KvMatch3::neighborDistance);
  t.Field("swapSpeed", &KvMatch3::swapSpeed);
  t.Field("destroyAnimationName", &KvMatch3::destroyAnimationName);
  t.Field("fadeOutTo", &KvMatch3::fadeOutTo);
  t.Field("fadeTime", &KvMatch3::fadeTime);
  t.Field("tokensToCollect", &KvMatch3::tokensToCollect);
  t.Field("onClick", &KvMatch3::onClick);
  t.Field("onFinish", &KvMatch3::onFinish);
  t.Field("canClick", &KvMatch3::canClick);
  t.Field("canSwap", &KvMatch3::canSwap);
  t.Field("canSelect", &KvMatch3::canSelect);
}
