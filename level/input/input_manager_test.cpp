#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/registration.h"
#include "engine/input/input.h"
#include "level/camera/camera_move_controller.h"
#include "level/drag/draggable_object.h"
#include "level/drag/droppable_object.h"
#include "engine/render/animation_clip.h"
#include "level/level_test_fixture.h"
#include "level/minigame/mini_game_input_controller.h"
#include "level/input/mobile_controller.h"
#include "level/interactables/shake_object.h"
#include "engine/data/preferences.h"
#include "level/zones/zoom_zone_controller.h"
#include "services/audio_ads_manager.h"
#include "shell/ui_manager.h"

namespace level_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shared by all probes, so that the order between minigames and interactables shows. It outlives a
// single test, which is why InputTest clears it.
std::vector<std::string> g_calls;

std::string HitName(const engine::RaycastHit2D& hit) { return hit ? hit.gameObject->name() : "none"; }

// Records its calls under a label. Only MouseDrag also runs the base class, and it does so before
// recording.
class ProbeInteractable : public InteractableObject {
 public:
  std::string label;
  void MouseDown(engine::Vector3) override { g_calls.push_back(label + ".Down"); }
  void MouseDrag(engine::Vector3 p) override {
    InteractableObject::MouseDrag(p);
    g_calls.push_back(label + ".Drag");
  }
  void MouseUp(engine::Vector3, bool isClick) override {
    g_calls.push_back(label + ".Up click=" + std::to_string(isClick));
  }
};

// Records what a minigame hears, with the name of the object that was hit. The tests only create
// it and never add it to the hub's list themselves.
class ProbeGame : public MiniGameInputController {
 public:
  void Pressed(engine::Vector3, engine::RaycastHit2D hit) override {
    g_calls.push_back(name() + ".Pressed hit=" + HitName(hit));
  }
  void Holding(engine::Vector3) override { g_calls.push_back(name() + ".Holding"); }
  void Released(engine::Vector3, bool isClick, engine::RaycastHit2D hit) override {
    g_calls.push_back(name() + ".Released click=" + std::to_string(isClick) + " hit=" + HitName(hit));
  }
  void MiniGameSkipped(std::string id) override { g_calls.push_back(name() + ".Skipped " + id); }
};

class InputTest : public TouchFixture {
 public:
  InputTest() {
    g_calls.clear();
    // Without these frames a lock would only be stored and no touch would be read.
    RunFrames(2);  // the hub starts, then its touch reader
  }
  ProbeInteractable* Probe(engine::SceneObject* o, const std::string& label) {
    auto* p = o->AddComponent<ProbeInteractable>();
    p->label = label;
    // Has to follow AddComponent, so that the collection gathers its interactables again with the
    // new probe among them.
    o->GetComponent<InteractableCollection>()->GetInteractables();
    return p;
  }
  // Holds the finger `seconds` after its press (the release frame included), moving it to
  // `releasePx` in the first frame after the press, then lifts it.
  void HoldAndRelease(double seconds, std::optional<engine::Vector2> releasePx = {}) {
    double left = seconds;
    bool moved = false;
    // Whole frames run until at most one is left, and the remainder becomes the length of the
    // release frame. With 1/64 s frames, 0.1 s gives six steps and a last one of 0.00625 s. The
    // tiny margin keeps rounding from adding a step.
    while (left > engine::testing::kFrame + 1e-12) {
      if (releasePx && !moved) {
        script->Move(Next(), *releasePx);
        moved = true;
      }
      Step();
      left -= engine::testing::kFrame;
    }
    script->Release(Next());
    Step(left);
  }
  // Empties the record while returning it, so each check sees only the calls since the last one.
  std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

// ---- the click test ----

struct ClickCase {
  const char* name;
  engine::Vector2 press, release;  // world points
  double held;                     // seconds from press to release
  // Held against the squared distance between press and release, not the distance itself.
  float clickDelta;
  bool click;
  const char* upOn;  // the collection whose interactable hears the release, or ""
};

// Makes GoogleTest name a failing case instead of dumping its bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ClickTest : public InputTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, DecidesTheClickAndDeliversTheRelease) {
  const ClickCase& c = GetParam();
  // A and B stand side by side and meet at x = 0.5, so a press at 0.45 and a release at 0.55 hit
  // different objects only 0.1 apart.
  Probe(RoomObject("A", 0, 0), "A");
  Probe(RoomObject("B", 1, 0), "B");
  CreateWith<ProbeGame>("Game");
  input->clickDelta = c.clickDelta;
  Press(Px(c.press.x, c.press.y));
  HoldAndRelease(c.held, Px(c.release.x, c.release.y));
  std::vector<std::string> released;
  // Downs, holds and drags are left out, since their number depends on how long the finger is
  // held.
  for (const std::string& call : Take())
    if (call.find("Released") != std::string::npos || call.find(".Up") != std::string::npos) released.push_back(call);
  const std::string verdict = std::to_string(c.click);
  ASSERT_FALSE(released.empty());
  // Minigames hear a release before interactables, so the game's line comes first. Only its
  // beginning is compared, which leaves the name of the hit object open.
  EXPECT_EQ(released[0].rfind("Game.Released click=" + verdict, 0), 0u) << released[0];
  if (*c.upOn)
    EXPECT_THAT(released, ElementsAre(::testing::_, std::string(c.upOn) + ".Up click=" + verdict));
  else
    EXPECT_EQ(released.size(), 1u);
}

// Each limit is approached from both sides. For the distance, 28/64 squared is 0.191 and 29/64
// squared is 0.205, either side of 0.2. With a delta of 0.25, 32/64 squared is exactly 0.25, which
// is no click because the comparison is strict.
const ClickCase kClicks[] = {
    {"MissAtBothEnds", {-3, 2}, {-3, 2}, 0.1, 0.2f, true, ""},
    {"HitThenMissIsNoClick", {0, 0.4f}, {0, 0.6f}, 0.1, 0.2f, false, "A"},
    {"MissThenHitIsNoClick", {0, 0.6f}, {0, 0.4f}, 0.1, 0.2f, false, ""},
    {"HitAThenBIsAClickForA", {0.45f, 0}, {0.55f, 0}, 0.1, 0.2f, true, "A"},
    {"HeldUnderAQuarterSecond", {0, 0}, {0, 0}, 0.24, 0.2f, true, "A"},
    {"HeldAQuarterSecond", {0, 0}, {0, 0}, 0.25, 0.2f, false, "A"},
    {"SquaredDistanceBelowTheDelta", {0, 0}, {28.0f / 64, 0}, 0.1, 0.2f, true, "A"},
    {"SquaredDistanceAboveTheDelta", {0, 0}, {29.0f / 64, 0}, 0.1, 0.2f, false, "A"},
    {"SquaredDistanceJustUnderAnEditedDelta", {0, 0}, {31.0f / 64, 0}, 0.1, 0.25f, true, "A"},
    {"SquaredDistanceAtTheDelta", {0, 0}, {32.0f / 64, 0}, 0.1, 0.25f, false, "A"},
};

INSTANTIATE_TEST_SUITE_P(Clicks, ClickTest, ::testing::ValuesIn(kClicks),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(InputTest, DeliversToTheMinigamesInOrderThenToTheActiveInteractables) {
  engine::SceneObject* a = RoomObject("A", 0, 0);
  Probe(a, "A1");
  // An inactive interactable in the middle must be passed over without ending the round, so A3 is
  // still told.
  Probe(a, "A2")->isActive = false;
  Probe(a, "A3");
  CreateWith<ProbeGame>("Game1");
  CreateWith<ProbeGame>("Game2");
  Press(Px(0, 0));
  Step();
  Release();
  EXPECT_THAT(Take(), ElementsAre("Game1.Pressed hit=A", "Game2.Pressed hit=A", "A1.Down", "A3.Down",
                                  "Game1.Holding", "Game2.Holding", "A1.Drag", "A3.Drag",
                                  "Game1.Released click=1 hit=A", "Game2.Released click=1 hit=A", "A1.Up click=1",
                                  "A3.Up click=1"));
  // A disabled minigame is no longer told.
  engine::Scene& s = scene();
  s.Find("Game1")->GetComponent<ProbeGame>()->SetEnabled(false);
  // A press and release on empty space is a click as well: both ends miss.
  Press(Px(-3, 0));
  Release();
  EXPECT_THAT(Take(), ElementsAre("Game2.Pressed hit=none", "Game2.Released click=1 hit=none"));
}

TEST_F(InputTest, AReleaseWithoutAPressIsNoClick) {
  Probe(RoomObject("A", 0, 0), "A");
  CreateWith<ProbeGame>("Game");
  Press(Px(0, 0));
  input->DisableInputs();  // releases the held finger at once: still a click
  EXPECT_THAT(Take(), ElementsAre("Game.Pressed hit=A", "A.Down", "Game.Released click=1 hit=A", "A.Up click=1"));
  input->EnableInputs();
  Step();
  // The hit is still A, but the press is no longer owed, so this is no click. A hears nothing, as
  // the first release dropped its collection.
  Release();  // the same finger lifts: its press was already answered
  EXPECT_THAT(Take(), ElementsAre("Game.Holding", "Game.Released click=0 hit=A"));
}

TEST_F(InputTest, ALostFingerIsReleasedAtItsLastHoldPosition) {
  Probe(RoomObject("A", 0, 0), "A");
  Press(Px(0, 0));
  Move(Px(3, 0));
  // The finger vanishes without a release of its own, so the reader has to supply one. At (3, 0)
  // it misses A, hence no click.
  script->Lift(Next());
  Step();
  EXPECT_THAT(Take(), ElementsAre("A.Down", "A.Drag", "A.Up click=0"));
  EXPECT_TRUE(log.Contains("mobile relesed2"));
}

TEST_F(InputTest, PauseAndForcedReleaseDeliverTheOwedRelease) {
  Probe(RoomObject("A", 0, 0), "A");
  Press(Px(0, 0));
  script->Pause(Next());
  Step();
  EXPECT_THAT(Take(), ElementsAre("A.Down", "A.Up click=1"));
  script->Resume(Next());
  Step();
  Release();
  // Throws away what the resumed finger brought, so that the second half starts with an empty
  // record.
  Take();
  Press(Px(0, 0));
  RunFor(0.5);
  input->ForceRelease();
  input->ForceRelease();  // nothing more is owed
  // The number of drags in half a second does not matter here; only the first call, the last one
  // and the single release are checked.
  const auto calls = Take();
  EXPECT_EQ(calls.front(), "A.Down");
  EXPECT_EQ(calls.back(), "A.Up click=0");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "A.Up click=0"), 1);
}

// ---- the input lock ----

TEST_F(InputTest, TheLatestTimedDisableWins) {
  // The first call would enable input at 2 s. The second, made at 1 s, moves that to 1.5 s, and
  // the checks lie one frame before and exactly at that time.
  input->DisableInputsForDuration(2);
  EXPECT_FALSE(input->isBlockerActive());
  RunFor(1);
  input->DisableInputsForDuration(0.5f);
  RunFor(0.5 - engine::testing::kFrame);
  EXPECT_FALSE(input->isBlockerActive());
  Step();
  EXPECT_TRUE(input->isBlockerActive());
  RunFor(1);
  EXPECT_TRUE(input->isBlockerActive());  // the first call's re-enable was cancelled
}

// A lock that outlasts 10 s of game time is logged once; a lock broken by re-enabling starts over.
TEST_F(InputTest, ALockOfOverTenSecondsIsLoggedOncePerLock) {
  const auto warnings = [&] { return log.CountContaining(InputManager::kLongLockWarning, engine::LogLevel::Warning); };
  input->DisableInputs();
  // 9.5 + 0.4 stays at 9.9 s, just short of the limit, and the next 0.2 s passes it. Had the
  // second DisableInputs restarted the lock, no warning would be due by then.
  RunFor(9.5);
  input->DisableInputs();  // locking again does not restart the lock
  RunFor(0.4);
  EXPECT_EQ(warnings(), 0);
  RunFor(0.2);
  EXPECT_EQ(warnings(), 1);
  RunFor(20);
  EXPECT_EQ(warnings(), 1);
  input->EnableInputs();
  // A new lock may be reported again, but this one ends after 9.9 s, so the count stays at one
  // although 15 s go by.
  input->DisableInputsForDuration(9.9f);  // given back in time
  RunFor(15);
  EXPECT_EQ(warnings(), 1);
  input->DisableInputs();
  RunFor(10.1);
  EXPECT_EQ(warnings(), 2);
}

TEST_F(InputTest, AnAnimationLocksInputForItsClipOverItsSpeed) {
  const struct {
    float length;
    std::optional<float> speed;
    double locked;  // seconds
  } cases[] = {{1.5f, std::nullopt, 1.5}, {1.5f, 3.0f, 0.5}, {1, 0.5f, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locked);
    engine::AnimationClip clip;
    clip.length = c.length;
    if (c.speed)
      input->DisableInputsForAnimationTime(&clip, *c.speed);
    else
      input->DisableInputsForAnimationTime(&clip);
    EXPECT_FALSE(input->isBlockerActive());
    // Still locked one frame before the end and free on the next, which pins the length down to
    // the frame.
    RunFor(c.locked - engine::testing::kFrame);
    EXPECT_FALSE(input->isBlockerActive());
    Step();
    EXPECT_TRUE(input->isBlockerActive());
  }
  // No clip, or a speed that is not positive: nothing changes, and it says so.
  engine::AnimationClip clip;
  // Each of the two rejected calls logs one error and sets no lock.
  input->DisableInputsForAnimationTime(nullptr);
  input->DisableInputsForAnimationTime(&clip, 0);
  EXPECT_TRUE(input->isBlockerActive());
  EXPECT_EQ(log.CountContaining("no clip or no positive speed", engine::LogLevel::Error), 2);
}

TEST_F(InputTest, TheBlockerShowsWhileInputIsDisabledAndTouchesReachNobody) {
  engine::SceneObject* blocker = Create("Blocker");
  input->UI_blocker = blocker;
  CreateWith<ProbeGame>("Game");
  input->DisableInputs();
  EXPECT_TRUE(blocker->activeSelf());
  Press(Px(0, 0));
  Release();
  EXPECT_THAT(Take(), IsEmpty());
  input->EnableInputs();
  EXPECT_FALSE(blocker->activeSelf());
  Press(Px(0, 0));
  // Only the new press is heard; the touch made during the lock is not delivered afterwards.
  EXPECT_THAT(Take(), ElementsAre("Game.Pressed hit=none"));
}

// Uses the bare fixture, because InputTest would already have run the frames in which the reader
// is made.
TEST_F(TouchFixture, ALockChangeBeforeTheReaderExistsIsAppliedWhenItIsCreated) {
  input->DisableInputs();
  EXPECT_TRUE(log.Contains("DisableInputs before the touch reader exists"));
  EXPECT_FALSE(input->isBlockerActive());
  // This frame starts the hub, which makes the reader and applies the stored lock.
  Step();
  ASSERT_TRUE(input->controller);
  EXPECT_FALSE(input->controller->gameObject().activeSelf());
  EXPECT_FALSE(input->isBlockerActive());
  input->EnableInputs();
  EXPECT_TRUE(input->controller->gameObject().activeSelf());
}

// ---- back key, skips ----

class RecordingZoneCloser : public ZoomZoneController {
 public:
  // Counts only the calls made with true, the value the back key passes.
  int closed = 0;
  void CloseLastZoomZone(bool active) override {
    if (active) ++closed;
  }
};

TEST_F(InputTest, BackKeyRaisesTheEventAndClosesTheTopZone) {
  auto* zones = CreateWith<RecordingZoneCloser>("Zones");
  int heardBack = 0;
  input->systemBackButton.AddListener([&] { ++heardBack; });
  // One press of the key must raise the event once and close one zone.
  script->Back(Next());
  Step();
  EXPECT_EQ(heardBack, 1);
  EXPECT_EQ(zones->closed, 1);

  // A press and a release in different frames, with no finger in between, still count.
  script->KeyDown(Next(), engine::KeyCode::Escape);
  Step();
  Step();
  script->KeyUp(Next(), engine::KeyCode::Escape);
  Step();
  EXPECT_EQ(heardBack, 2);

  // While input is disabled the key is not read; called directly the event is raised but no
  // zone closes.
  input->DisableInputs();
  script->Back(Next());
  Step();
  EXPECT_EQ(heardBack, 2);
  // The listener count rises but the zone count does not, since the event comes before the look at
  // the lock.
  input->SystemBackButton();
  EXPECT_EQ(heardBack, 3);
  EXPECT_EQ(zones->closed, 2);
}

TEST_F(InputTest, SkipsAreToldToEveryRegisteredMinigame) {
  CreateWith<ProbeGame>("Game1");
  CreateWith<ProbeGame>("Game2");
  input->MiniGameSkipped("Safe");
  // Each minigame gets the id as it was given, in the order the games were created.
  EXPECT_THAT(Take(), ElementsAre("Game1.Skipped Safe", "Game2.Skipped Safe"));
}

// ---- pinch ----

class RecordingCamera : public CameraMoveController {
 public:
  // One list for all calls, so that their order can be compared. std::to_string writes a float
  // with six decimals, and zoom steps are cut to whole numbers.
  std::vector<std::string> calls;
  void SetZoomDirection(engine::Vector3 d) override {
    calls.push_back("direction " + std::to_string(d.x) + "," + std::to_string(d.y));
  }
  void ChangeOrtographicSizeBy(float v) override { calls.push_back("zoom " + std::to_string(int(v))); }
  void StopZoom() override { calls.push_back("stop"); }
  void MoveBy(engine::Vector3 m) override { calls.push_back("move " + std::to_string(m.x) + "," + std::to_string(m.y)); }
};

class PinchTest : public InputTest {
 public:
  PinchTest() {
    cameraMove = CreateWith<RecordingCamera>("CameraMove");
    // The switch is static and belongs to no single camera, so it is set here for each pinch test.
    CameraMoveController::zoomEnabled = true;
    CreateWith<ProbeGame>("Game");
  }
  RecordingCamera* cameraMove;
};

TEST_F(PinchTest, TwoFingersZoomAboutTheirMiddle) {
  uint64_t last = 0;
  // The distance grows from 100 to 160 in three moves, 20 each; frames in which it stays the same
  // give a zoom of 0. The direction is the point midway between the fingers.
  script->Pinch(Next(), Px(1, 1), 100, 160, 3, &last);
  while (engine().time().frameCount < last) Step();
  Step();
  EXPECT_THAT(cameraMove->calls,
              ElementsAre("direction 1.000000,1.000000", "zoom 0", "zoom 20", "zoom 20", "zoom 20", "zoom 0", "stop"));
  EXPECT_THAT(Take(), IsEmpty());  // nothing is pressed, held or released
  EXPECT_FALSE(InputManager::isZooming);
}

TEST_F(PinchTest, ALayerNineColliderUnderTheFirstFingerBlocksThePinch) {
  engine::SceneObject* shelf = RoomObject("Shelf", -1, 1);
  shelf->SetLayer(9);
  // The shelf spans x from -2 to 0. The first finger starts at -1 and, with the fingers 200 pixels
  // apart at 64 pixels a unit, ends at about -1.56, so it never leaves the shelf.
  shelf->transform().SetLocalScale({2, 2, 1});  // under the first finger all the way
  uint64_t last = 0;
  script->Pinch(Next(), Px(0, 1), 128, 200, 3, &last);  // the first finger at (-1, 1)
  script->Back(Next() + 1);  // not read in a blocked frame
  int heardBack = 0;
  input->systemBackButton.AddListener([&] { ++heardBack; });
  while (engine().time().frameCount < last) Step();
  EXPECT_THAT(cameraMove->calls, IsEmpty());
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_EQ(heardBack, 0);
}

TEST_F(PinchTest, APlainDraggableHeldBlocksThePinchAKindOfItDoesNot) {
  const struct {
    const char* what;
    bool droppable;  // a DroppableObject derives from DraggableObject
    bool active;
    bool zooms;
  } cases[] = {
      {"a plain draggable", false, true, false},
      {"an inactive plain draggable", false, false, true},
      {"a droppable", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SceneObject* card = RoomObject("Card", 3, -2);
    // The cast gives both branches of the conditional one common pointer type.
    InteractableObject* dragged = c.droppable ? static_cast<InteractableObject*>(card->AddComponent<Interfaces::Interactable::DroppableObject>())
                                              : card->AddComponent<Interfaces::Interactable::DraggableObject>();
    auto* collection = card->GetComponent<InteractableCollection>();
    collection->GetInteractables();
    Step();
    dragged->isActive = c.active;
    // Sets the held collection without a press, so the hub reports a drag although no finger is
    // down yet.
    input->SetActiveInteractableCollection(collection);  // as a drag out of the bar hands it over
    EXPECT_EQ(input->isHoldingSomething(), !c.droppable && c.active);
    cameraMove->calls.clear();
    uint64_t last = 0;
    script->Pinch(Next(), Px(-1, 1), 100, 160, 3, &last);
    while (engine().time().frameCount <= last) Step();
    EXPECT_EQ(!cameraMove->calls.empty(), c.zooms);
    EXPECT_FALSE(InputManager::isZooming);
    // Lets go of the card before it is destroyed, so the next case starts with nothing held.
    input->SetActiveInteractableCollection(nullptr);
    engine::Destroy(card);
    Step();
  }
}

TEST_F(PinchTest, AfterAPinchTheFirstFingersOwedReleaseComesWhenTheLastLifts) {
  Press(Px(-2, 0), 0);  // one finger first: a press and a hold
  Step();
  script->Press(Next(), Px(2, 0), 1);
  Step();
  // The finger moves on while two are down, but this is no hold: the owed release still uses (-2,
  // 0).
  Move(Px(-3, 0), 0);
  Release(1);
  Step();  // one finger left: nothing happens
  Release(0);
  EXPECT_THAT(Take(), ElementsAre("Game.Pressed hit=none", "Game.Holding"));
  EXPECT_NE(cameraMove->calls.back(), "stop");
  Step();  // no finger left: the owed release at the last hold position, then the zoom ends
  // Press and release lie at the same point and only a few frames apart, so this is a click. At
  // (-3, 0) the squared distance would be 1, far over the delta.
  EXPECT_THAT(Take(), ElementsAre("Game.Released click=1 hit=none"));
  EXPECT_EQ(cameraMove->calls.back(), "stop");
}

// ---- shake ----

class ShakeTest : public InputTest {
 public:
  ShakeTest() {
    engine::SceneObject* jar = RoomObject("Jar", 0, 0);
    jar->AddComponent<Interfaces::Interactable::ShakeObject>();
    engine::SceneObject* box = RoomObject("Box", 3, 0);
    box->AddComponent<Interfaces::Interactable::ShakeObject>();
    // Runs after both shake objects are added, so the collections that it sets up can include
    // them.
    interaction->SetupInteractableCollections();
    bus->objectShaken.AddListener([this](InteractableObject* o) { shaken.push_back(o->GetInteractableName()); });
    Step();  // the shake objects register
  }
  // One move of the held finger, alternating sides.
  void Wiggle(int i) { Move(Px(i % 2 ? 0.2f : -0.2f, 0)); }
  // The names of the shaken objects, in the order in which the event was raised.
  std::vector<std::string> shaken;
};

TEST_F(ShakeTest, RaisedAtTheSixthReversalAndForEveryObjectInRegistrationOrder) {
  Press(Px(0, 0));
  Wiggle(0);  // the first move: no reversal yet
  // Five reversals fill the list but do not shake yet; the sixth does, and it reaches Box too
  // although the finger is on Jar.
  for (int i = 1; i <= 5; ++i) Wiggle(i);
  EXPECT_THAT(shaken, IsEmpty());
  EXPECT_EQ(input->shakeTimes.size(), 5u);
  Wiggle(6);
  EXPECT_THAT(shaken, ElementsAre("Jar", "Box"));
  Wiggle(7);  // every further quick reversal raises it again
  EXPECT_EQ(shaken.size(), 4u);
  // One stamp goes out for each that comes in, so the list stays at five.
  EXPECT_EQ(input->shakeTimes.size(), 5u);
}

TEST_F(ShakeTest, SlowReversalsAndReversalsOverEmptySpaceDoNotShake) {
  // No collection is held here, so the hub returns before it compares directions.
  Press(Px(-3, 3));  // empty space: not counted
  for (int i = 0; i < 8; ++i) Move(Px(i % 2 ? -2.8f : -3.2f, 3));
  Release();
  EXPECT_TRUE(input->shakeTimes.empty());
  Press(Px(0, 0));
  for (int i = 0; i < 8; ++i) {
    Wiggle(i);
    // In a still frame the axis is 0, and that becomes the stored value, so the next move has no
    // opposite direction to be compared with.
    RunFor(0.25);  // stationary frames between the moves break the reversals apart
  }
  EXPECT_THAT(shaken, IsEmpty());
}

// ---- pan ----

TEST_F(InputTest, PanMovesTheCameraByTheFingersWorldMovement) {
  auto* cameraMove = CreateWith<RecordingCamera>("CameraMove");
  engine::SceneObject* fixed = Create("Static Camera");
  fixed->transform().SetPosition({0, 0, -10});
  // Finger positions are measured through this camera, which stays put, so panning the room camera
  // does not alter them.
  input->staticCamera = fixed->AddComponent<engine::Camera>();
  input->staticCamera->orthographicSize = 4;
  Press(Px(0.5f, 0.5f));
  input->MoveWithInput();  // the first step only takes the start
  // From (0.5, 0.5) to (1.5, 1) the finger travels (1, 0.5), which is the one move expected below.
  Move(Px(1.5f, 1));
  input->MoveWithInput();
  EXPECT_THAT(cameraMove->calls, ElementsAre("move 1.000000,0.500000"));
  Release();  // a release forgets the start: the next drag starts afresh
  Press(Px(-1, -1));
  input->MoveWithInput();
  // The count is unchanged: the first step of the new drag has no start to measure from.
  EXPECT_EQ(cameraMove->calls.size(), 1u);
}

}  // namespace
}  // namespace level_testing

namespace level_testing {
namespace {

TEST_F(InputTest, BlockClickReactionLocksInputForItsTime) {
  auto* r = Create("Reactions")->AddComponent<ReactionObject>();
  ReactionObject::ReactionEvent e;
  e.reactionId = "lock";
  e.reactionType = ReactionObject::ReactionType::BlockClick;
  // The lock begins 0.5 s after the reaction and lasts 2 s, so input returns at 2.5 s.
  e.delay = 0.5f;
  e.blockClickFor = 2;
  r->reactionEvents = {e};
  // Comes after the events are filled in and before the reaction is invoked.
  r->InitializeListeners();
  reactions->InvokeReaction("lock", CompletionType::Normal);
  RunFor(0.5);
  EXPECT_FALSE(input->isBlockerActive());
  RunFor(2 - engine::testing::kFrame);
  EXPECT_FALSE(input->isBlockerActive());
  Step();
  EXPECT_TRUE(input->isBlockerActive());
}

TEST_F(InputTest, SceneEventsChangeTheInputLockWhenTheyFire) {
  KvEvent lock;
  lock.delayTime = 1;
  lock.inputState = KvEvent::InputState::Inactive;
  engine::SceneObject* firer = Create("Firer");
  reactions->StartRoutine(lock.InvokeDelayed(nullptr));
  firer->SetActive(false);
  RunFor(1 - engine::testing::kFrame);
  // One frame before the delay is over the lock must not have been applied.
  EXPECT_TRUE(input->isBlockerActive());
  Step();  // fires although the object that started it is inactive: it runs on the controller
  EXPECT_FALSE(input->isBlockerActive());
  KvEvent unlock;
  unlock.inputState = KvEvent::InputState::Active;
  reactions->StartRoutine(unlock.InvokeDelayed(nullptr));  // no delay: fires inside the call
  // No step lies between the call and this check, so the unlock has to happen inside StartRoutine.
  EXPECT_TRUE(input->isBlockerActive());
}

}  // namespace
}  // namespace level_testing

namespace level_testing {
namespace {

TEST_F(InputTest, AClickOnAnAudioAdRadioShowsItsDialogOnceThenMarksTheLevel) {
  auto* dialogs = CreateWith<UIManager>("Dialogs");
  std::vector<DialogIDs> shown;
  dialogs->showDialog.AddListener([&](DialogIDs id) { shown.push_back(id); });
  auto* ads = CreateWith<AudioAdsManager>("Ads");
  // The radio is registered as a placement, so a click on it concerns the ads as well as the room.
  ads->placements.emplace_back(RoomObject("Radio", 0, 0));
  CreateWith<ProbeGame>("Game");
  Press(Px(0, 0));
  // Half a second is over the click time, and the hub tells the ads only of clicks.
  HoldAndRelease(0.5);  // no click: the radio is not told
  EXPECT_THAT(shown, IsEmpty());

  Press(Px(0, 0));
  Release();
  EXPECT_THAT(shown, ElementsAre(DialogIDs::AudioAdRewardedDialog));
  EXPECT_EQ(engine::Preferences::GetString("shown_audio_ads_dialog"), "asa");
  // The first click shows the dialog and leaves the level unmarked; the second shows nothing new
  // and marks it.
  EXPECT_FALSE(ads->audioAdsClickedOnLevel);
  Press(Px(0, 0));
  Release();
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_TRUE(ads->audioAdsClickedOnLevel);
  Press(Px(3, 0));  // a click elsewhere changes nothing
  Release();
  EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
}  // namespace level_testing
