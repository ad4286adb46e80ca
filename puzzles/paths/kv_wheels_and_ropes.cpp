/*
 * Runs a rope puzzle on a grid of wheels, where a colour's rope starts at a special wheel and
 * follows previousWheel and nextWheel links. Pressed finds the colour of the touched wheel, breaks
 * its connection and starts a loose rope; Holding redraws that rope, and Released removes it and
 * clears the drag state. Spin gathers the chain from startWheel and turns it each frame until
 * StopSpin or ResetMG empties the list. Colours are looked up by the index field of
 * specialsToSpawn, which OnValidate sets to the list position. GenerateGrid lays out the wheels
 * that Awake collects.
 */
#include "puzzles/paths/kv_wheels_and_ropes.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "puzzles/paths/kv_wheels_and_ropes_wheel.h"

namespace {

// The sprite renderer of a template (its own, else the first below it).
const engine::SpriteRenderer* TemplateSprite(const engine::SceneObject* o) {
  if (!o) return nullptr;
  if (const auto* r = o->GetComponent<engine::SpriteRenderer>()) return r;
  return o->GetComponentInChildren<engine::SpriteRenderer>(true);
}

// The x size of a template's sprite, 0 without one.
float SpriteWidth(const engine::SceneObject* o) {
  const engine::SpriteRenderer* r = TemplateSprite(o);
  if (!r || !r->sprite) return 0;
  return r->sprite->bounds().size().x;
}

}  // namespace

// Rebuilds both wheel lists from the direct children of gridParent. They are cleared first so that
// wheels already listed are not added twice, and children without a wheel component are passed
// over.
void KvWheelsAndRopes::Awake() {
  mainCam = engine::Camera::main();
  canReset = true;
  wheels.clear();
  specialWheels.clear();
  if (gridParent) {
    for (engine::SceneObject* child : gridParent->transform().children()) {
      auto* wheel = child->GetComponent<KvWheelsAndRopesWheel>();
      if (!wheel) continue;
      wheels.emplace_back(wheel);
      // Special wheels are in both lists; ResetMG starts its walks from this shorter one.
      if (wheel->isSpecial) specialWheels.emplace_back(wheel);
    }
  }
  originalRopeWidth = SpriteWidth(rope.get()) / 2;
  // Sprite width plus the right padding: a width of 1 and a padding of 0.5 give 1.5, the step
  // between two default wheels of a row in GenerateGrid.
  originalDistance = SpriteWidth(defaultTokenToSpawn.get()) + padding.right;
}

// Picks the spin up again for colours marked as connected. spinRoutines_ has one slot per entry of
// specialsToSpawn, at the same position.
void KvWheelsAndRopes::OnEnable() {
  MiniGameInputController::OnEnable();
  spinRoutines_.resize(specialsToSpawn.size());
  for (size_t i = 0; i < specialsToSpawn.size(); ++i) {
    if (!specialsToSpawn[i].isConnected) continue;
    // An earlier routine for this slot is stopped first, since two at once would turn the wheels
    // twice per frame.
    StopRoutine(spinRoutines_[i]);
    spinRoutines_[i] = StartRoutine(SpinCo(int(i)));
  }
}

// ---- touches ----

void KvWheelsAndRopes::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  // A selectedSpecialWheel other than -1 means a rope is already being dragged, so a second press
  // is ignored until ReleasedOn sets it back.
  if (!canPlay || isFinished || selectedSpecialWheel != -1 || !hitObject || !hitObject.gameObject) return;
  KvWheelsAndRopesWheel* pressed = hitObject.gameObject->GetComponent<KvWheelsAndRopesWheel>();
  // A rope can be taken up at a special wheel or at a wheel that carries a mark; a plain wheel
  // with markedID -1 is ignored.
  if (!pressed || (!pressed->isSpecial && pressed->markedID == -1)) return;
  onClick.InvokeEvents();

  KvWheelsAndRopesWheel* root = pressed;
  // Follows the links back to the special wheel that gives the rope its colour. WalkLimit bounds
  // the walk, so links that form a ring cannot hang the press.
  for (int step = 0; root && !root->isSpecial && step < WalkLimit(); ++step) root = root->previousWheel.get();
  if (!root || !root->isSpecial) return;
  const int colour = root->specialID;
  // onDeconnect goes out just for a colour that was joined; taking up an unfinished rope raises no
  // event.
  if (SpecialWheel* entry = Entry(colour); entry && entry->isConnected) {
    entry->isConnected = false;
    entry->onDeconnect.InvokeEvents();
  }

  currentWheel = pressed;
  StopSpin(colour);
  pressed->DestroyConnection(pressed->isSpecial);

  // From here the drag state is set: CanConnect measures from lastSelectedGridID, Spin starts at
  // startWheel, and Holding draws from currentWheel once isDragging is true.
  selectedSpecialWheel = colour;
  startWheel = root;
  lastSelectedWheel = pressed;
  lastSelectedGridID = pressed->gridPosition;
  pressed->CreateRope();
  pressed->DrawRope(pressed->Position(), ScreenToWorld(position), false);
  isDragging = true;
}

void KvWheelsAndRopes::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  // Both are cleared on release, so a touch that never took up a rope draws nothing.
  if (!isDragging || !currentWheel) return;
  currentWheel->DrawRope(currentWheel->Position(), ScreenToWorld(position), false);
}

void KvWheelsAndRopes::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  // Ends the drag on the wheel the rope hangs from, whatever object lies under the finger.
  ReleasedOn(currentWheel.get());
}

// Removes the loose rope and clears the drag state; null leaves everything as it is, so a release
// without a drag has no effect. As startWheel is cleared too, Spin has to be called before this,
// or it returns without doing anything.
void KvWheelsAndRopes::ReleasedOn(KvWheelsAndRopesWheel* wheel) {
  if (!wheel) return;
  wheel->DestroyRope();
  isDragging = false;
  lastSelectedWheel = nullptr;
  currentWheel = nullptr;
  startWheel = nullptr;
  selectedSpecialWheel = -1;
}

// A skip changes nothing here.
void KvWheelsAndRopes::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

bool KvWheelsAndRopes::CanConnect(engine::Vector2 gridPosition) const {
  // Grid positions hold the row in x and the column in y. From (1, 1) the cells (1, 2) and (0, 1)
  // pass, while the diagonal (0, 0) and the distant (1, 3) do not. The cell itself passes as well,
  // its difference being 0.
  const engine::Vector2 last = lastSelectedGridID;
  return (gridPosition.x == last.x && std::fabs(gridPosition.y - last.y) <= 1) ||
         (gridPosition.y == last.y && std::fabs(gridPosition.x - last.x) <= 1);
}

// ---- the win ----

void KvWheelsAndRopes::SetIsFinished(bool value) {
  // The flag alone already blocks Pressed and ResetMG. The end marker is set just when the value
  // is true and ClaimFinish agrees; false merely lowers the flag.
  isFinished = value;
  if (value && ClaimFinish()) SetEndFinishOwnMarker();
}

void KvWheelsAndRopes::Win() {
  // finished() is read before and after, so onFinish is raised only by the call that changes it
  // from false to true. A repeated Win stays silent.
  const bool first = !finished();
  SetIsFinished(true);
  if (first && finished()) onFinish.InvokeEvents();
}

// ---- spinning ----

void KvWheelsAndRopes::Spin() {
  // Spin depends on the drag state, as startWheel names both the colour and the head of the chain.
  if (!startWheel) return;
  const int colour = startWheel->specialID;
  SpecialWheel* entry = Entry(colour);
  if (!entry) return;
  entry->spin.clear();
  entry->ropeAnim.clear();
  KvWheelsAndRopesWheel* wheel = startWheel.get();
  // Collects the chain in order along nextWheel, with the same bound on the number of steps as the
  // other walks.
  for (int step = 0; wheel && step < WalkLimit(); ++step) {
    if (wheel->ropeParent) {
      engine::Animator* anim = wheel->ropeParent->GetComponentInChildren<engine::Animator>(true);
      bool listed = false;
      // Wheels can share one rope parent and so yield the same animator, which is listed once.
      for (const auto& a : entry->ropeAnim) listed = listed || a.get() == anim;
      if (anim && !listed) entry->ropeAnim.emplace_back(anim);
    }
    entry->spin.emplace_back(&wheel->gameObject());
    wheel = wheel->nextWheel.get();
  }
  // The slot is the entry's position in the vector, worked out from its address, because Entry
  // searches by the index field while SpinCo takes a position.
  const size_t at = size_t(entry - specialsToSpawn.data());
  spinRoutines_.resize(specialsToSpawn.size());
  // A colour broken and joined again in one frame still has its routine: one spin at a time.
  StopRoutine(spinRoutines_[at]);
  spinRoutines_[at] = StartRoutine(SpinCo(int(at)));
}

// Sets the rope animators playing, then turns the wheels until the entry's spin list is empty.
// Clearing that list is thus the way to end the routine from outside.
engine::Routine KvWheelsAndRopes::SpinCo(int entry) {
  if (entry < 0 || entry >= int(specialsToSpawn.size())) co_return;
  for (const auto& anim : specialsToSpawn[size_t(entry)].ropeAnim)
    if (anim) anim->SetBool("Play", true);
  // The entry is looked up afresh after each wait, because specialsToSpawn can have changed in the
  // meantime; a list that has become too short ends the loop.
  while (entry < int(specialsToSpawn.size()) && !specialsToSpawn[size_t(entry)].spin.empty()) {
    const SpecialWheel& e = specialsToSpawn[size_t(entry)];
    // spinDegree is a step per frame, not per second: 2 at 60 frames a second turns a wheel by 120
    // degrees in a second.
    for (const auto& wheel : e.spin)
      if (wheel) wheel->transform().Rotate({0, 0, e.spinDegree});
    co_await engine::WaitForEndOfFrame();
  }
}

void KvWheelsAndRopes::StopSpin(int colour) {
  SpecialWheel* entry = Entry(colour);
  if (!entry) return;
  // The animators are told to stop before the list is dropped, since the list is how they are
  // reached. SpinCo then finds spin empty at its next check and ends by itself.
  for (const auto& anim : entry->ropeAnim)
    if (anim) anim->SetBool("Play", false);
  entry->ropeAnim.clear();
  entry->spin.clear();
}

// ---- reset ----

void KvWheelsAndRopes::ResetMG() {
  // canReset is low just while a reset runs, so a call nested inside one is turned away. A
  // finished puzzle is not reset.
  if (!canReset || isFinished) return;
  canReset = false;
  for (SpecialWheel& entry : specialsToSpawn) {
    if (entry.isConnected) entry.onDeconnect.InvokeEvents();
    entry.isConnected = false;
    entry.spin.clear();
  }
  for (const auto& end : specialWheels) {
    KvWheelsAndRopesWheel* wheel = end.get();
    if (!wheel) continue;
    // The next link and the rope segment are read before the wheel is cleared, as the walk below
    // still needs them.
    KvWheelsAndRopesWheel* next = wheel->nextWheel.get();
    engine::SceneObject* previousSegment = wheel->ropeParent.get();
    KvWheelsAndRopesWheel::DestroyRope(wheel);
    wheel->ResetToDefault();
    // Stops at the next special wheel, which gets its own turn in the outer loop.
    for (int step = 0; next && !next->isSpecial && step < WalkLimit(); ++step) {
      KvWheelsAndRopesWheel* after = next->nextWheel.get();
      engine::SceneObject* segment = next->ropeParent.get();
      // Neighbouring wheels can share one rope segment, so it is destroyed at the first of them:
      // for segments A, A, B the second wheel is skipped. previousSegment is just compared, never
      // followed, so it may point to a segment that is already gone.
      if (segment && segment != previousSegment) KvWheelsAndRopesWheel::DestroyRope(next);
      previousSegment = segment;
      next->ResetToDefault();
      next = after;
    }
  }
  canReset = true;
}

// ---- grid building ----

engine::Vector3 KvWheelsAndRopes::CalculateSpawnPosition(engine::Vector3 topLeft, engine::Vector2 size) {
  // Gives the centre of a cell from its corner. As y grows upwards, half the height is taken off:
  // a corner at (0.5, -0.5) and a size of 1 by 1 give (1, -1).
  return {topLeft.x + size.x / 2, topLeft.y - size.y / 2, topLeft.z};
}

// Replaces the children of gridParent with a fresh grid, filled row by row from the top left.
// Cells take the size of their own template's sprite.
void KvWheelsAndRopes::GenerateGrid() {
  if (!gridParent) return;
  engine::Scene& scene = gameObject().scene();
  // The list is copied before the loop, because destroying a child changes the parent's own list.
  const std::vector<engine::SceneObject*> old = gridParent->transform().children();
  for (engine::SceneObject* child : old) scene.DestroyImmediate(child);

  // gridSize.x counts rows and gridSize.y columns, matching the (row, column) order of
  // gridPosition; fractions are cut off.
  const int rows = int(gridSize.x), cols = int(gridSize.y);
  const float left = std::fabs(padding.left), right = std::fabs(padding.right);
  const float top = std::fabs(padding.top), bottom = std::fabs(padding.bottom);
  engine::Vector3 rowStart{left, -top, 0};  // top-left corner of the row's first cell
  for (int r = 0; r < rows; ++r) {
    engine::Vector3 corner = rowStart;
    float rowHeight = 0;
    for (int c = 0; c < cols; ++c) {
      const engine::Vector2 cell{float(r), float(c)};
      // The first entry that names the cell gives its template.
      engine::SceneObject* tokenTemplate = nullptr;
      bool special = false;
      for (const SpecialWheel& entry : specialsToSpawn) {
        for (const engine::Vector2& at : entry.spawnCells)
          if (at == cell) special = true;
        if (special) {
          tokenTemplate = entry.tokenToSpawn.get();
          break;
        }
      }
      // Reached when no entry names the cell, or when the first one that does has no template; the
      // cell then becomes a plain wheel.
      if (!tokenTemplate) {
        special = false;
        tokenTemplate = defaultTokenToSpawn.get();
      }
      if (!tokenTemplate) {
        engine::Debug::Log("ObjectToSpawn is null!");
        // Without even a default template the build ends here, keeping the cells made so far.
        return;
      }
      const engine::SpriteRenderer* sprite = TemplateSprite(tokenTemplate);
      if (!sprite) {
        engine::Debug::LogError("KV: " + tokenTemplate->name() + " has no sprite renderer.");
        continue;
      }
      const engine::Vector3 size = sprite->sprite ? sprite->sprite->bounds().size() : sprite->localBounds().size();
      engine::SceneObject* copy = scene.Instantiate(*tokenTemplate, &*gridParent);
      copy->transform().SetLocalPosition(CalculateSpawnPosition(corner, {size.x, size.y}));
      // Presses arrive as raycast hits on an object, so a wheel needs a collider to be touched.
      if (!copy->GetComponent<engine::Collider2D>()) copy->AddComponent<engine::BoxCollider2D>();
      auto* wheel = copy->GetComponent<KvWheelsAndRopesWheel>();
      if (!wheel) wheel = copy->AddComponent<KvWheelsAndRopesWheel>();
      if (special) {
        wheel->isSpecial = true;
        // The ID is a position in specialsToSpawn, found through the template. Entry looks for the
        // same number in the index field, so the two have to agree.
        wheel->specialID = GetSpecialIndex(tokenTemplate);
      }
      wheel->gridPosition = cell;
      wheel->wheelsMgController = this;
      if (c == 0) rowHeight = size.y;
      corner.x += size.x + right;
    }
    // The row's height comes from its first column. With sprites of 1 by 1 and each padding 0.1,
    // the first corner is (0.1, -0.1), the next column starts at x 1.2 and the next row at y -1.3.
    rowStart.y -= rowHeight + top + bottom;
  }
}

// Keeps index equal to the list position, which the lookups rely on: Entry reads the field, while
// GetSpecialColor and GetSpecialMarkedSprite use the position. It also copies the board's
// spinDegree over the value in each entry.
void KvWheelsAndRopes::OnValidate() {
  for (size_t i = 0; i < specialsToSpawn.size(); ++i) {
    specialsToSpawn[i].index = int(i);
    specialsToSpawn[i].spinDegree = spinDegree;
  }
}

// ---- lookups ----

engine::Color KvWheelsAndRopes::GetSpecialColor(int index) const {
  // An index outside the list, such as the -1 of an unmarked wheel, gives white.
  if (index < 0 || index >= int(specialsToSpawn.size())) return engine::Color::white();
  return specialsToSpawn[size_t(index)].ropeColor;
}

engine::Sprite* KvWheelsAndRopes::GetSpecialMarkedSprite(int index) const {
  if (index < 0 || index >= int(specialsToSpawn.size())) return nullptr;
  return specialsToSpawn[size_t(index)].tokenSprite.get();
}

// Matches the template object itself, so a spawned copy is not found. If two entries share a
// template, the first one wins.
int KvWheelsAndRopes::GetSpecialIndex(const engine::SceneObject* tokenTemplate) const {
  for (size_t i = 0; i < specialsToSpawn.size(); ++i)
    if (tokenTemplate && specialsToSpawn[i].tokenToSpawn.get() == tokenTemplate) return int(i);
  return -1;
}

// The pointer leads into specialsToSpawn and is invalid once that vector grows or is replaced.
KvWheelsAndRopes::SpecialWheel* KvWheelsAndRopes::Entry(int index) {
  for (SpecialWheel& entry : specialsToSpawn)
    if (entry.index == index) return &entry;
  return nullptr;
}

engine::Vector3 KvWheelsAndRopes::ScreenToWorld(engine::Vector3 screen) const {
  // Falls back to the current main camera when the one stored in Awake is unset or gone; with no
  // camera at all the screen position is returned unchanged.
  engine::Camera* cam = mainCam ? mainCam.get() : engine::Camera::main();
  return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : screen;
}

ENGINE_REGISTER_TYPE(KvWheelsAndRopes::Padding) {
  t.Field("left", &KvWheelsAndRopes::Padding::left);
  t.Field("right", &KvWheelsAndRopes::Padding::right);
  t.Field("top", &KvWheelsAndRopes::Padding::top);
  t.Field("bottom", &KvWheelsAndRopes::Padding::bottom);
}

ENGINE_REGISTER_TYPE(KvWheelsAndRopes::SpecialWheel) {
  t.Field("index", &KvWheelsAndRopes::SpecialWheel::index);
  t.Field("tokenToSpawn", &KvWheelsAndRopes::SpecialWheel::tokenToSpawn);
  t.Field("tokenSprite", &KvWheelsAndRopes::SpecialWheel::tokenSprite);
  t.Field("isConnected", &KvWheelsAndRopes::SpecialWheel::isConnected);
  t.Field("spawnCells", &KvWheelsAndRopes::SpecialWheel::spawnCells);
  t.Field("ropeColor", &KvWheelsAndRopes::SpecialWheel::ropeColor);
  t.Field("onConnect", &KvWheelsAndRopes::SpecialWheel::onConnect);
  t.Field("onDeconnect", &KvWheelsAndRopes::SpecialWheel::onDeconnect);
  t.Field("spin", &KvWheelsAndRopes::SpecialWheel::spin);
  t.Field("ropeAnim", &KvWheelsAndRopes::SpecialWheel::ropeAnim);
  t.Field("spinDegree", &KvWheelsAndRopes::SpecialWheel::spinDegree);
}

ENGINE_REGISTER_TYPE(KvWheelsAndRopes) {
  t.Field("gridParent", &KvWheelsAndRopes::gridParent);
  t.Field("canPlay", &KvWheelsAndRopes::canPlay);
  t.Field("gridSize", &KvWheelsAndRopes::gridSize);
  t.Field("padding", &KvWheelsAndRopes::padding);
  t.Field("ropeContainer", &KvWheelsAndRopes::ropeContainer);
  t.Field("rope", &KvWheelsAndRopes::rope);
  t.Field("ropeOrder", &KvWheelsAndRopes::ropeOrder);
  t.Field("ropePlacedOrder", &KvWheelsAndRopes::ropePlacedOrder);
  t.Field("defaultTokenToSpawn", &KvWheelsAndRopes::defaultTokenToSpawn);
  t.Field("specialsToSpawn", &KvWheelsAndRopes::specialsToSpawn);
  t.Field("spinDegree", &KvWheelsAndRopes::spinDegree);
  t.Field("onFinish", &KvWheelsAndRopes::onFinish);
  t.Field("onClick", &KvWheelsAndRopes::onClick);
  t.Field("selectedSpecialWheel", &KvWheelsAndRopes::selectedSpecialWheel);
  t.Field("lastSelectedGridID", &KvWheelsAndRopes::lastSelectedGridID);
  t.Field("startWheel", &KvWheelsAndRopes::startWheel);
  t.Field("lastSelectedWheel", &KvWheelsAndRopes::lastSelectedWheel);
  t.Field("currentWheel", &KvWheelsAndRopes::currentWheel);
  t.Field("originalRopeWidth", &KvWheelsAndRopes::originalRopeWidth);
  t.Field("originalDistance", &KvWheelsAndRopes::originalDistance);
  t.Field("ropeint", &KvWheelsAndRopes::ropeint);
  t.Field("canReset", &KvWheelsAndRopes::canReset);
  t.Field("isDragging", &KvWheelsAndRopes::isDragging);
  t.Field("isFinished", &KvWheelsAndRopes::isFinished);
  t.Field("wheels", &KvWheelsAndRopes::wheels);
  t.Field("specialWheels", &KvWheelsAndRopes::specialWheels);
  t.Field("mainCam", &KvWheelsAndRopes::mainCam);
  t.Property("CanPlay", &KvWheelsAndRopes::CanPlay, &KvWheelsAndRopes::SetCanPlay);
  // Writing this property goes through SetIsFinished and can claim the finish, whereas the
  // isFinished field above changes the flag alone.
  t.Property("IsFinished", &KvWheelsAndRopes::IsFinished, &KvWheelsAndRopes::SetIsFinished);
  t.Method("CanConnect", &KvWheelsAndRopes::CanConnect);
  t.Method("Spin", &KvWheelsAndRopes::Spin);
  t.Method("StopSpin", &KvWheelsAndRopes::StopSpin);
  t.Method("ReleasedOn", &KvWheelsAndRopes::ReleasedOn);
  t.Method("ResetMG", &KvWheelsAndRopes::ResetMG);
  t.Method("GenerateGrid", &KvWheelsAndRopes::GenerateGrid);
  t.Method("OnValidate", &KvWheelsAndRopes::OnValidate);
}
