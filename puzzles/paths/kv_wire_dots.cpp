/*
 * Turns press, hold and release into lit cells of a dot grid. Start fills the grid from the
 * children of dotObjectsParent; Pressed remembers an unlit start cell, Holding gathers activeList
 * and draws the arrow when the finger reaches another dot, and Released lights the list and tests
 * for the win. They share oneObjectClicked: while it is true a release lights nothing, and
 * CheckActiveList's verdict clears it. Only unlit cells enter activeList, so a stroke can be
 * dropped without touching dots lit earlier.
 */
#include "puzzles/paths/kv_wire_dots.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/minigame/minigame_helpers.h"
#include "presentation/kv_sprite_fader.h"

namespace {

KvSpriteFader* GlowOf(const engine::SceneObject* dot) {
  const engine::SceneObject* glow = MinigameHelpers::FirstChild(dot);
  return glow ? glow->GetComponent<KvSpriteFader>() : nullptr;
}

}  // namespace

void KvWireDots::Start() {
  cam = engine::Camera::main();
  // A negative size becomes 0, which keeps the size_t conversions below from turning it into a
  // huge count.
  const int x = std::max(0, int(gridSize.x)), y = std::max(0, int(gridSize.y));
  initialArray.assign(size_t(x * y), Dots{});
  grid.assign(size_t(x), std::vector<Dots>(size_t(y)));
  engine::SceneObject* parent = dotObjectsParent.get();
  const int children = parent ? parent->transform().childCount() : 0;
  // Too few children is reported but does not stop the set-up: the cells left over keep a null
  // dotObject and an empty colour. Children beyond x * y are ignored.
  if (children < x * y)
    engine::Debug::LogError("KvWireDots " + gameObject().name() + ": " + std::to_string(children) + " dots for a " +
                            std::to_string(x) + " x " + std::to_string(y) + " grid");
  for (int k = 0; k < std::min(children, x * y); ++k) {
    engine::SceneObject* child = &parent->transform().GetChild(k)->gameObject();
    bool matched = false;
    for (const Dots& sample : colorSamples)
      if (sample.dotObject && sample.dotObject->name() == child->name()) {
        initialArray[size_t(k)].color = sample.color;
        initialArray[size_t(k)].dotObject = child;
        matched = true;
      }
    if (!matched)
      engine::Debug::LogError("KvWireDots " + gameObject().name() + ": the dot " + child->name() +
                              " is named like no colour sample");
  }
  // i is the major index: with y = 3, cell (1, 2) is child 1 * 3 + 2 = 5. The grid cells are
  // copies, so lighting a dot later leaves initialArray as it was.
  for (int i = 0; i < x; ++i)
    for (int j = 0; j < y; ++j) grid[size_t(i)][size_t(j)] = initialArray[size_t(i * y + j)];
}

void KvWireDots::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// The pointer leads into grid, so writes through it change the board. The (-1, -1) that
// CheckSelectedObject returns for a miss gives null here, and callers rely on that.
KvWireDots::Dots* KvWireDots::Cell(engine::Vector2 at) {
  const int i = int(at.x), j = int(at.y);
  if (i < 0 || j < 0 || i >= int(grid.size()) || j >= int(grid[size_t(i)].size())) return nullptr;
  return &grid[size_t(i)][size_t(j)];
}

engine::Vector2 KvWireDots::CheckSelectedObject(const engine::SceneObject* dotObject) const {
  // Without this test a null argument would match a cell whose own dotObject is null, such as one
  // with no child behind it.
  if (dotObject)
    for (size_t i = 0; i < grid.size(); ++i)
      for (size_t j = 0; j < grid[i].size(); ++j)
        if (grid[i][j].dotObject.get() == dotObject) return {float(i), float(j)};
  return {-1, -1};
}

engine::Vector2 KvWireDots::FindMinMax(engine::Vector2 minmax) {
  return {std::min(minmax.x, minmax.y), std::max(minmax.x, minmax.y)};
}

// ---- touches ----

void KvWireDots::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !canClick) return;
  onClick.InvokeEvents();
  engine::SceneObject* hit = hitObject.gameObject.get();
  if (!hitObject.collider || !hit) return;
  if (hit == restartButton.get()) RestartGame();
  const engine::Vector2 at = CheckSelectedObject(hit);
  Dots* cell = Cell(at);
  if (!cell || cell->isSelected) return;
  selectDotCor = at;
  // Stays set until Holding finds a valid stroke, so a plain tap lights nothing on release.
  oneObjectClicked = true;
  isHolding = true;
  selectedDot = *cell;
}

void KvWireDots::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (!isHolding) return;
  const engine::RaycastHit2D hitObject = MinigameHelpers::HitAtScreen(cam.get(), position);
  engine::SceneObject* hit = hitObject.collider ? hitObject.gameObject.get() : nullptr;
  const engine::SceneObject* start = selectedDot.dotObject.get();
  if (hit && hit == start) {
    activeList.clear();
    DeleteArrow();
  }
  // Off the dots nothing changes: a valid stroke stays pending, and a release over empty space
  // still lights it.
  if (!hit || hit == start || hit == dotObjectsParent.get() ||
      !MinigameHelpers::IsAtOrBelow(hit, dotObjectsParent.get()))
    return;
  endDotCor = CheckSelectedObject(hit);
  // Not a dot (an authoring slip: only dots carry colliders here): no stroke to build.
  if (!Cell(endDotCor)) return;
  endDot = *Cell(endDotCor);
  // Holding can run many times over one dot; hitHolder limits the rebuild to the moment the finger
  // reaches a different one. The arrow must exist before it can be turned, and the old list must
  // be deselected before it is cleared.
  if (hitHolder.get() != endDot.dotObject.get()) {
    DeleteArrow();
    SpawnArrow(start);
    RotateArrowTowards(endDot.dotObject.get());
    hitHolder = hit;
    DeselectObjectsOnList();
    activeList.clear();
    listGenerated = false;
  } else if (listGenerated) {
    return;
  }
  listGenerated = true;
  if (!BuildStroke()) return;
  if (CheckActiveList()) {
    oneObjectClicked = false;
  } else {
    DeselectObjectsOnList();
    oneObjectClicked = true;
  }
}

bool KvWireDots::BuildStroke() {
  const int si = int(selectDotCor.x), sj = int(selectDotCor.y);
  const int ei = int(endDotCor.x), ej = int(endDotCor.y);
  // Lit cells are skipped, so they neither fail the colour test nor count towards the two dots a
  // stroke needs.
  auto add = [this](int i, int j) {
    const Dots* cell = Cell({float(i), float(j)});
    if (cell && !cell->isSelected) activeList.push_back({float(i), float(j)});
  };
  if (ej == sj) {
    const engine::Vector2 range = FindMinMax({float(si), float(ei)});
    for (int i = int(range.x); i <= int(range.y); ++i) add(i, sj);
    return true;
  }
  if (ei == si) {
    const engine::Vector2 range = FindMinMax({float(sj), float(ej)});
    for (int j = int(range.x); j <= int(range.y); ++j) add(si, j);
    return true;
  }
  const int di = ei - si, dj = ej - sj;
  if (std::abs(di) != std::abs(dj)) return false;
  const engine::Vector2 is = FindMinMax({float(si), float(ei)}), js = FindMinMax({float(sj), float(ej)});
  for (int k = 0; k <= std::abs(di); ++k) {
    if (di > 0 && dj > 0) {
      add(int(is.x) + k, int(js.x) + k);
    } else if (di < 0 && dj < 0) {
      add(int(is.y) - k, int(js.y) - k);
    } else {
      // Covers both directions of the falling diagonal, with i counting down while j counts up.
      // (0, 2) to (2, 0) and its reverse both give (2, 0), (1, 1), (0, 2); the order does not
      // matter to the colour test.
      add(int(is.y) - k, int(js.x) + k);
    }
  }
  return true;
}

bool KvWireDots::CheckActiveList() const {
  // The start cell is unlit and so on the list itself; a single entry means that the other cells
  // in line, the target included, were lit already.
  if (activeList.size() == 1) return false;
  for (const engine::Vector2& at : activeList) {
    const int i = int(at.x), j = int(at.y);
    if (grid[size_t(i)][size_t(j)].color != selectedDot.color) return false;
  }
  return true;
}

void KvWireDots::SelectObjectsOnList() {
  for (const engine::Vector2& at : activeList)
    if (Dots* cell = Cell(at)) {
      cell->isSelected = true;
      if (KvSpriteFader* glow = GlowOf(cell->dotObject.get())) glow->FadeIn(true);
    }
}

void KvWireDots::DeselectObjectsOnList() {
  for (const engine::Vector2& at : activeList)
    if (Dots* cell = Cell(at)) {
      // Listed cells were unlit when they were gathered, so this does not put out a dot that an
      // earlier stroke lit.
      cell->isSelected = false;
      if (KvSpriteFader* glow = GlowOf(cell->dotObject.get())) glow->FadeOut(true);
    }
}

void KvWireDots::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  if (oneObjectClicked) {
    // Before the first press there is no start dot whose glow could fade.
    if (KvSpriteFader* glow = GlowOf(selectedDot.dotObject.get())) glow->FadeOut(true);
  } else {
    SelectObjectsOnList();
    onGlow.InvokeEvents();
  }
  isHolding = false;
  hitHolder = nullptr;
  DeleteArrow();
  activeList.clear();
  listGenerated = false;
  // Runs on each release, after the lighting, so onGlow comes before the completion events.
  CheckWin();
}

// ---- the arrow ----

void KvWireDots::SpawnArrow(const engine::SceneObject* spawnPos) {
  if (!arrowTemplate || !spawnPos) return;
  engine::SceneObject* arrow =
      engine::Instantiate(*arrowTemplate, spawnPos->transform().position(), engine::Quaternion::identity());
  if (dotObjectsParent) arrow->transform().SetParent(&dotObjectsParent->transform());
  arrowObject = arrow;
  arrowSprite = arrow->GetComponentInChildren<engine::SpriteRenderer>(true);
}

void KvWireDots::RotateArrowTowards(const engine::SceneObject* rotationObject) {
  if (!arrowObject || !rotationObject) return;
  // The arrow stands on the start dot, so its own position is the stroke's origin. For a step of
  // (1, 1) the angle is 45 degrees and the width the root of 2, about 1.414; the sprite's height
  // is kept.
  const engine::Vector3 from = arrowObject->transform().position(), to = rotationObject->transform().position();
  const float dx = to.x - from.x, dy = to.y - from.y;
  arrowObject->transform().SetEulerAngles({0, 0, std::atan2(dy, dx) * engine::kRad2Deg});
  distanceBetween = engine::Vector3::Distance(from, to);
  if (arrowSprite) arrowSprite->size = {distanceBetween, arrowSprite->size.y};
}

void KvWireDots::DeleteArrow() {
  if (arrowObject) engine::Destroy(arrowObject.get());
  // Cleared at once, so a second call finds nothing to destroy.
  arrowObject = nullptr;
  arrowSprite = nullptr;
}

// ---- the board ----

void KvWireDots::RestartGame() {
  for (auto& column : grid)
    for (Dots& cell : column) {
      if (KvSpriteFader* glow = GlowOf(cell.dotObject.get())) glow->FadeOut(true);
      cell.isSelected = false;
    }
  onResetClick.InvokeEvents();
}

void KvWireDots::CheckWin() {
  for (const auto& column : grid)
    for (const Dots& cell : column)
      if (!cell.isSelected) return;
  // Pressed ignores the board and the restart button from now on; Released does not look at this
  // flag.
  canClick = false;
  FinishSolved(&completed);
}

ENGINE_REGISTER_TYPE(KvWireDots::Dots) {
  t.Field("color", &KvWireDots::Dots::color);
  t.Field("dotObject", &KvWireDots::Dots::dotObject);
  t.Field("isSelected", &KvWireDots::Dots::isSelected);
}

// The strings are the keys by which a board document sets the fields, as the test's JSON does with
// canPlay and gridSize, so renaming one breaks the documents that use it.
ENGINE_REGISTER_TYPE(KvWireDots) {
  t.Field("canPlay", &KvWireDots::canPlay);
  t.Field("colorSamples", &KvWireDots::colorSamples);
  t.Field("gridSize", &KvWireDots::gridSize);
  t.Field("dotObjectsParent", &KvWireDots::dotObjectsParent);
  t.Field("restartButton", &KvWireDots::restartButton);
  t.Field("arrowTemplate", &KvWireDots::arrowTemplate);
  t.Field("onResetClick", &KvWireDots::onResetClick);
  t.Field("completed", &KvWireDots::completed);
  t.Field("onClick", &KvWireDots::onClick);
  t.Field("onGlow", &KvWireDots::onGlow);
  t.Field("canClick", &KvWireDots::canClick);
  t.Field("initialArray", &KvWireDots::initialArray);
  t.Field("grid", &KvWireDots::grid);
  t.Field("isHolding", &KvWireDots::isHolding);
  t.Field("selectedDot", &KvWireDots::selectedDot);
  t.Field("selectDotCor", &KvWireDots::selectDotCor);
  t.Field("endDot", &KvWireDots::endDot);
  t.Field("endDotCor", &KvWireDots::endDotCor);
  t.Field("activeList", &KvWireDots::activeList);
  t.Field("listGenerated", &KvWireDots::listGenerated);
  t.Field("oneObjectClicked", &KvWireDots::oneObjectClicked);
  t.Field("hitHolder", &KvWireDots::hitHolder);
  t.Field("arrowObject", &KvWireDots::arrowObject);
  t.Field("arrowSprite", &KvWireDots::arrowSprite);
  t.Field("distanceBetween", &KvWireDots::distanceBetween);
  t.Field("cam", &KvWireDots::cam);
  t.Property("CanPlay", &KvWireDots::CanPlay, &KvWireDots::SetCanPlay);
  t.Method("RestartGame", &KvWireDots::RestartGame);
}
