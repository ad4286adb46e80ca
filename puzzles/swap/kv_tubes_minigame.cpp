/*
 * Turns presses into moves of one object between tubes and tests for the win after a landing.
 * Pressed picks one of three routines' uses: lift, put back or move across; selectedTube and
 * selectedObject carry the choice from one press to the next. The routines close canClick and take
 * the input lock, animate, change the object's parent and then open both again. Child order is the
 * stack: the last child is the top, and the child count gives the next free place. Generate must
 * have filled objectsPositions, or the board data must supply it, before an object can land
 * properly.
 */
#include "puzzles/swap/kv_tubes_minigame.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/registration.h"
#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_helpers.h"

namespace {

// The size of the object's sprite in world units at scale 1; zero without one.
engine::Vector2 SpriteSize(const engine::SceneObject* o) {
  // Each link may be missing (object, renderer, sprite), and the size then falls through to zero
  // instead of a null being followed.
  const auto* renderer = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
  const engine::Sprite* sprite = renderer ? renderer->sprite.get() : nullptr;
  return sprite ? sprite->worldSize() : engine::Vector2();
}

// Without a renderer the bounds shrink to a point, so the tube's corner, centre and top all fall
// on its position.
engine::Bounds SpriteBounds(const engine::SceneObject& o) {
  if (auto* sprite = o.GetComponent<engine::SpriteRenderer>()) return sprite->bounds();
  return engine::Bounds(o.transform().position(), {});
}

}  // namespace

// Blank names count too: a list of four empty strings still gives a capacity of 4. The other
// tubes' lists have no say, so the first list sets the limit for the whole board.
int KvTubesMinigame::Capacity() const { return tubes.empty() ? 0 : int(tubes[0].colorNames.size()); }

bool KvTubesMinigame::IsUnderSpawnParent(const engine::SceneObject* o) const {
  return MinigameHelpers::IsAtOrBelow(o, spawnParent.get());
}

// The base class gets the press first, even one this board then ignores. An empty tube pressed
// with nothing lifted passes all three cases without effect.
void KvTubesMinigame::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* t = hitObject.gameObject.get();
  if (t) {
    engine::Debug::Log("Clicked object is " + t->name());
    if (engine::Transform* parent = t->transform().parent())
      engine::Debug::Log("Clicked objects parent is " + parent->gameObject().name());
  }
  if (!canClick || won || !t) return;

  // This case has to come before the move: the source tube has just lost an object and so has
  // room, and would otherwise be taken as a target. The lift has ended by now, since canClick
  // stays false until then, so the object starts from upPosition.
  if (t == selectedTube.get()) {
    StartRoutine(MoveSelected(upPosition, selectedObjectInitialLocation, true));
    return;
  }
  if (!selectedTube && t->transform().childCount() > 0 && IsUnderSpawnParent(t)) {
    engine::SceneObject* top = &t->transform().GetChild(t->transform().childCount() - 1)->gameObject();
    selectedTube = t;
    selectedObject = top;
    // Reparent before reading the local position, because both ends of the lift are measured under
    // spawnParent. A tube at local y 1.5 with an object at -0.375 inside it gives 1.125 here.
    MinigameHelpers::Reparent(*top, spawnParent.get());
    const engine::Vector3 local = top->transform().localPosition();
    selectedObjectInitialLocation = local;
    upPosition = {local.x, tubeHeight + objectMoveAboveDistance, local.z};
    StartRoutine(MoveSelected(local, upPosition, false));
    return;
  }
  // A full tube is refused and the object stays lifted, so the player can choose again.
  if (selectedObject && IsUnderSpawnParent(t) && t->transform().childCount() < Capacity())
    StartRoutine(MoveToTube(t));
}

// A skip changes nothing here.
void KvTubesMinigame::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// Both positions are local to spawnParent, where the object hangs for the whole glide. No win test
// runs on either path.
engine::Routine KvTubesMinigame::MoveSelected(engine::Vector3 from, engine::Vector3 to, bool putBack) {
  canClick = false;
  LockInput();
  engine::Ref<engine::SceneObject> object = selectedObject;
  engine::Routine glide = MinigameHelpers::Glide(object, from, to, MinigameHelpers::TravelTime((to - from).magnitude(), moveSpeed));
  co_await glide;
  if (!putBack) {
    // Clicks open one frame before the input lock is given back. The selection is kept, as the
    // next press needs it.
    canClick = true;
    co_await engine::WaitForFrame();
    UnlockInput();
    co_return;
  }
  // The object must go back while selectedTube is still set; Deselect clears it.
  if (object) MinigameHelpers::Reparent(*object, selectedTube.get());
  Deselect();
  co_await engine::WaitForFrame();
  canClick = true;
  co_await engine::WaitForFrame();
  UnlockInput();
}

engine::Routine KvTubesMinigame::MoveToTube(engine::Ref<engine::SceneObject> tube) {
  canClick = false;
  LockInput();
  // A reference of its own keeps the routine on the same object whatever happens to selectedObject
  // in the meantime.
  engine::Ref<engine::SceneObject> object = selectedObject;
  const engine::Vector3 s = object ? object->transform().position() : engine::Vector3();
  // The move stays at the object's own depth: a board in front of the room (a close-up) keeps
  // its objects in its plane, and the travel time counts the way across and down only.
  const float depth = s.z;
  // With a tube 3 high centred at y -0.5 and a distance of 0.5, the point is at -0.5 + 1.5 + 0.5 =
  // 1.5.
  auto above = [this, tube, depth] {
    const engine::Bounds b = tube ? SpriteBounds(*tube) : engine::Bounds();
    return engine::Vector3(b.center.x, b.center.y + b.extents.y + objectMoveAboveDistance, depth);
  };
  engine::Vector3 a = above();
  engine::Routine up = MinigameHelpers::Blend(
      MinigameHelpers::TravelTime((a - s).magnitude(), moveSpeed), [&, object](float t) {
        // The target is worked out anew at each step, so the path follows a tube that moves. At
        // the end the exact point is set, which leaves no rounding from Lerp for the way down to
        // start with.
        a = above();
        if (object) object->transform().SetPosition(t >= 1 ? a : engine::Vector3::Lerp(s, a, t));
      });
  co_await up;

  // The lowest free place: capacity - children - 1 (0 is the top).
  engine::Vector3 p = a;
  if (tube) {
    const engine::Bounds b = SpriteBounds(*tube);
    // With capacity 4 and one object in the tube, k is 2. A stored offset of 1.125 above a bottom
    // edge at -2 then gives y -0.875.
    const int k = Capacity() - tube->transform().childCount() - 1;
    engine::Vector3 offset;
    if (k >= 0 && k < int(objectsPositions.size())) {
      offset = objectsPositions[size_t(k)];
    } else {
      engine::Debug::LogError("KvTubesMinigame " + gameObject().name() + ": no stored place " + std::to_string(k) +
                              " in objectsPositions; the object lands at the tube's corner");
    }
    p = {b.center.x - b.extents.x + offset.x, b.center.y - b.extents.y + offset.y, depth};
  }
  // The last argument is false because these are world positions, unlike the local ones in
  // MoveSelected.
  engine::Routine down = MinigameHelpers::Glide(object, a, p, MinigameHelpers::TravelTime((p - a).magnitude(), moveSpeed),
                                                false);
  co_await down;
  // The object must be a child of its new tube before IsGameWon counts. canClick is opened before
  // the test so that GameWon can close it for good.
  if (object) MinigameHelpers::Reparent(*object, tube.get());
  Deselect();
  canClick = true;
  if (IsGameWon()) GameWon();
  UnlockInput();
}

void KvTubesMinigame::Generate() {
  const std::string owner = "KvTubesMinigame " + gameObject().name() + ": ";
  if (!tubeSample || !spawnParent || tubeObjects.empty()) {
    engine::Debug::LogError(owner + "Generate needs tubeSample, spawnParent and at least one kind of object");
    return;
  }
  const int capacity = Capacity();
  // Sized up front, since the loop below fills it from the last index to the first.
  objectsPositions.assign(size_t(capacity), engine::Vector3());
  const engine::Vector2 tubeSize = SpriteSize(tubeSample.get());
  tubeHeight = tubeSize.y;
  tubeWidth = tubeSize.x;
  const engine::Vector2 objectSize = SpriteSize(tubeObjects[0].objectSample.get());
  objectHeight = objectSize.y;
  objectWidth = objectSize.x;
  const float objectScaleX = (tubeWidth - padding.left - padding.right) / objectWidth;
  const float objectScaleY = (tubeHeight - padding.top - padding.bottom) / tubeHeight;
  // For a 1 x 3 tube, an object 1 wide, side paddings of 0.1 and 0.2 at top and bottom, this is
  // min(0.8, 0.867) = 0.8.
  scaleFactor = std::min(objectScaleX, objectScaleY);

  // y is the centre of the bottom object: 0.5 * 0.8 + 0.2 = 0.6 for an object 1 high. With a
  // distance of 0.05 the next centres are 1.45, 2.3 and 3.15.
  float y = objectHeight * 0.5f * scaleFactor + padding.bottom;
  engine::Debug::Log("current spawn object location is " + std::to_string(y));
  for (int k = capacity - 1; k >= 0; --k) {
    objectsPositions[size_t(k)] = {padding.left + objectWidth * scaleFactor * 0.5f, y, 0};
    y += objectHeight * scaleFactor + objectDistance;
  }

  engine::Scene& scene = gameObject().scene();
  const engine::Vector3 origin = spawnParent->transform().position();
  for (size_t i = 0; i < tubes.size(); ++i) {
    // spawnParent marks the bottom-left corner of the row, hence the half sizes. From x -3, tubes
    // 1 wide and 1 apart stand at -2.5 and -0.5.
    const engine::Vector3 at{origin.x + tubeWidth * 0.5f + float(i) * (tubesDistance + tubeWidth),
                             origin.y + tubeHeight * 0.5f, 0};
    engine::SceneObject* tube = scene.Instantiate(*tubeSample, at, engine::Quaternion::identity(), spawnParent.get());
    tubes[i].tubeObjects = tube;
    const engine::Bounds b = SpriteBounds(*tube);
    const engine::Vector3 corner{b.center.x - b.extents.x, b.center.y - b.extents.y, 0};
    const std::vector<std::string>& names = tubes[i].colorNames;
    // Going from the last name to the first makes the bottom object the first child, the order
    // that play relies on. Names beyond the capacity have no stored place and are left out.
    for (int k = std::min(capacity, int(names.size())) - 1; k >= 0; --k) {
      // A blank name leaves its place empty. Play finds free places by child count alone, so
      // blanks belong at the top of a list.
      if (names[size_t(k)].empty()) continue;
      engine::SceneObject* sample = GetObjectByColorName(names[size_t(k)]);
      if (!sample) {
        engine::Debug::LogError(owner + "no kind of object \"" + names[size_t(k)] + "\"; its place stays empty");
        continue;
      }
      engine::SceneObject* o =
          scene.Instantiate(*sample, corner + objectsPositions[size_t(k)], engine::Quaternion::identity());
      MinigameHelpers::Reparent(*o, tube);
      // The scale is read after the reparenting, so the factor applies to the value local to the
      // tube.
      const engine::Vector3 s = o->transform().localScale();
      o->transform().SetLocalScale({s.x * scaleFactor, s.y * scaleFactor, 1});
    }
  }
}

engine::SceneObject* KvTubesMinigame::FindTopObject(engine::SceneObject* tube) const {
  if (!tube) return nullptr;
  for (const Tubes& entry : tubes) {
    if (entry.tubeObjects.get() != tube) continue;
    const int n = tube->transform().childCount();
    return n > 0 ? &tube->transform().GetChild(n - 1)->gameObject() : nullptr;
  }
  return nullptr;
}

// Empty tubes pass, and so do entries without an object. Names of the scene objects are compared,
// not colorName, so the copies of one sample must share a name. Five equal objects in one tube
// fail, as the count must be exactly four.
bool KvTubesMinigame::IsGameWon() const {
  for (const Tubes& entry : tubes) {
    const engine::SceneObject* tube = entry.tubeObjects.get();
    if (!tube || tube->transform().childCount() == 0) continue;
    if (tube->transform().childCount() != kObjectsPerSolvedTube) return false;
    const std::string& kind = tube->transform().GetChild(0)->gameObject().name();
    for (const engine::SceneObject* o : tube->transform().children())
      if (o->name() != kind) return false;
  }
  return true;
}

void KvTubesMinigame::GameWon() {
  engine::Debug::Log("DONE");
  // Set along with canClick, because ClearBusyLatches opens clicks again only while won is false.
  won = true;
  canClick = false;
  FinishSolved(&completed);
}

void KvTubesMinigame::Deselect() {
  selectedTube = nullptr;
  selectedObject = nullptr;
}

// Names must match exactly, and the first of several equal entries wins. Null can also mean an
// entry whose sample is unset; Generate treats both alike.
engine::SceneObject* KvTubesMinigame::GetObjectByColorName(std::string name) const {
  for (const TubeObjects& kind : tubeObjects)
    if (kind.colorName == name) return kind.objectSample.get();
  return nullptr;
}

// The strings in these registrations are the keys that board data uses, so renaming one means
// changing the data with it.
ENGINE_REGISTER_TYPE(KvTubesMinigame::TubeObjects) {
  t.Field("objectSample", &KvTubesMinigame::TubeObjects::objectSample);
  t.Field("colorName", &KvTubesMinigame::TubeObjects::colorName);
}

ENGINE_REGISTER_TYPE(KvTubesMinigame::Tubes) {
  t.Field("tubeObjects", &KvTubesMinigame::Tubes::tubeObjects);
  t.Field("colorNames", &KvTubesMinigame::Tubes::colorNames);
}

ENGINE_REGISTER_TYPE(KvTubesMinigame::TubesPadding) {
  t.Field("top", &KvTubesMinigame::TubesPadding::top);
  t.Field("bottom", &KvTubesMinigame::TubesPadding::bottom);
  t.Field("left", &KvTubesMinigame::TubesPadding::left);
  t.Field("right", &KvTubesMinigame::TubesPadding::right);
}

ENGINE_REGISTER_TYPE(KvTubesMinigame) {
  t.Field("tubeObjects", &KvTubesMinigame::tubeObjects);
  t.Field("tubeWidth", &KvTubesMinigame::tubeWidth);
  t.Field("tubeHeight", &KvTubesMinigame::tubeHeight);
  t.Field("objectWidth", &KvTubesMinigame::objectWidth);
  t.Field("objectHeight", &KvTubesMinigame::objectHeight);
  t.Field("objectDistance", &KvTubesMinigame::objectDistance);
  t.Field("objectMoveAboveDistance", &KvTubesMinigame::objectMoveAboveDistance);
  t.Field("tubeSample", &KvTubesMinigame::tubeSample);
  t.Field("spawnParent", &KvTubesMinigame::spawnParent);
  t.Field("selectedObject", &KvTubesMinigame::selectedObject);
  t.Field("objectsPositions", &KvTubesMinigame::objectsPositions);
  t.Field("tubesDistance", &KvTubesMinigame::tubesDistance);
  t.Field("tubes", &KvTubesMinigame::tubes);
  t.Field("padding", &KvTubesMinigame::padding);
  t.Field("selectedObjectInitialLocation", &KvTubesMinigame::selectedObjectInitialLocation);
  t.Field("completed", &KvTubesMinigame::completed);
  t.Field("won", &KvTubesMinigame::won);
  t.Field("canClick", &KvTubesMinigame::canClick);
  t.Field("moveSpeed", &KvTubesMinigame::moveSpeed);
  t.Field("scaleFactor", &KvTubesMinigame::scaleFactor);
  t.Field("selectedTube", &KvTubesMinigame::selectedTube);
  t.Field("upPosition", &KvTubesMinigame::upPosition);
  t.Method("FindTopObject", &KvTubesMinigame::FindTopObject);
  t.Method("IsGameWon", &KvTubesMinigame::IsGameWon);
  t.Method("GameWon", &KvTubesMinigame::GameWon);
  t.Method("Deselect", &KvTubesMinigame::Deselect);
  t.Method("GetObjectByColorName", &KvTubesMinigame::GetObjectByColorName);
  // Registered so that the layout step can be found by name and called on a board without a direct
  // call in code.
  t.Method("Generate", &KvTubesMinigame::Generate);
}
