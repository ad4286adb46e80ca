/*
 * Runs the hint hand in a simulated scene and checks what a player would see: which gesture
 * appears, when and where. HandTest registers room objects at known places and gives the
 * controller its two extra hands. Gestures then steps time and turns each change of the animator
 * value into a short text, which the tests compare with timelines. Begin comes before the first
 * hint in the tests, and later times count from the call of Gestures, not from the start of the
 * hint.
 */
#include "guidance/hint_hand_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "guidance/hint_test_fixture.h"
#include "guidance/kv_tutorial_control.h"
#include "level/interactables/interactable_pivot_offset.h"
#include "level/interactables/keypad.h"
#include "level/minigame/minigame_object.h"
#include "shell/constants.h"

namespace guidance_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A keypad that counts the hints asked of it by name.
class CountingKeypad : public Keypad {
  // Derives from Keypad so that the controller's lookup of a Keypad component finds it.
  ENGINE_TYPE(CountingKeypad, Keypad)

 public:
  int hints = 0;
  void ShowHint() { ++hints; }
};

// Room objects at known places, an asset-bar item, the asset-bar and user-interface hands.
class HandTest : public HintFixture {
 public:
  HandTest() {
    // The map serves twice: it creates the room targets here, and Where uses it later to turn a
    // position back into a name.
    places = {{"Drawer", {-2, 1, 0}}, {"Key", {-1, -1, 0}}, {"Door", {3, -1, 0}}, {"Lamp", {2, 2, 0}}};
    for (const auto& [name, at] : places) Target(name, at);
    barHand = Create("Asset-bar hand");
    animations.Dress(*barHand, scene());
    uiHandObject = Create("UI hand");
    animations.Dress(*uiHandObject, scene());
    hintHand->assetBarHand = barHand;
    hintHand->uiHand = uiHandObject;
  }

  // Recorded under "bar " plus the name, so a bar item and a room object with the same name, such
  // as "Key", stay distinct in the timelines.
  InventoryObjectCollection* BarItem(const std::string& name, engine::Vector3 at, int completeIndex = 0) {
    auto* item = CreateWith<InventoryObjectCollection>("Bar " + name, &bar->gameObject());
    item->interactableName = name;
    item->transform().SetPosition(at);
    item->completeIndex = completeIndex;
    places["bar " + name] = at;
    return item;
  }

  // Where a hand is: the name of the place it stands on, "parked", or its coordinates.
  std::string Where(const engine::SceneObject& handObject) const {
    const engine::Vector3 p = handObject.transform().position();
    // Parking is an exact copy of inactivePosition, so plain equality is enough. The places below
    // get a tolerance of 0.001 because a glide reaches them by interpolation.
    if (p == hintHand->inactivePosition) return "parked";
    // Goes through the map in alphabetical order; if two places lie on the same spot, the first
    // name is reported.
    for (const auto& [name, at] : places)
      if (engine::Vector3::Distance(p, at) < 1e-3f) return name;
    char text[48];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", p.x, p.y);
    return text;
  }
  // Reads the animator without a null check, so the hand passed in must carry one.
  static int Gesture(engine::SceneObject& handObject) {
    return handObject.GetComponent<engine::Animator>()->GetInteger("animIndex");
  }
  // Steps `seconds` and lists each change of the hand's gesture: "<time> <animIndex> @<where>",
  // the time in seconds from now to a tenth; a gesture already set is listed at 0.0.
  std::vector<std::string> Gestures(engine::SceneObject& handObject, double seconds) {
    std::vector<std::string> out;
    const double start = now();
    // Starting from the hidden value means a hidden hand adds no line, while a gesture already
    // showing is listed at 0.0.
    int last = -1;
    auto note = [&] {
      const int g = Gesture(handObject);
      // Only changes are listed. A glide keeps the finger-down value, so it leaves no line of its
      // own between finger down and the next gesture.
      if (g == last) return;
      last = g;
      char text[32];
      std::snprintf(text, sizeof text, "%.1f %d @", now() - start, g);
      out.push_back(text + Where(handObject));
    };
    note();
    // The small margin keeps rounding in the summed frame times from adding one more step at the
    // end.
    while (now() - start < seconds - 1e-9) {
      Step();
      note();
    }
    return out;
  }
  engine::SceneObject& WorldHand() { return hintHand->gameObject(); }
  // Follows the same path, first child of first child, on which the controller looks for the scale
  // fix.
  static engine::Vector3 FingerScale(engine::SceneObject& handObject) {
    return handObject.transform().GetChild(0)->GetChild(0)->localScale();
  }

  std::map<std::string, engine::Vector3> places;
  engine::SceneObject* barHand = nullptr;
  engine::SceneObject* uiHandObject = nullptr;
};

// One row of the table below. The seconds must outlast the final parking, or the last -1 is missed
// and the hint still counts as active.
struct GestureCase {
  const char* name;
  ConditionEvent event;
  std::vector<std::string> names;
  double seconds;
  std::vector<std::string> gestures;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

class HandGestureTest : public HandTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(HandGestureTest, EachKindOfConditionIsActedOutByTheWorldHand) {
  Begin();
  hintHand->ShowHint(GetParam().event, GetParam().names);
  EXPECT_TRUE(hintHand->isHintActive());
  EXPECT_THAT(Gestures(WorldHand(), GetParam().seconds), ElementsAreArray(GetParam().gestures));
  // Read after the whole timeline, so it shows that the coroutine ended by itself and lowered the
  // flag.
  EXPECT_FALSE(hintHand->isHintActive());
  EXPECT_EQ(Where(*barHand), "parked");
  EXPECT_EQ(Where(*uiHandObject), "parked");
}

// The times are sums of the controller's waits. For the drop, 1.2 is the lead-in, 1 s of finger
// down and 1.2 s of glide give 3.4, and 1 s of lift gives 4.4. The last argument names each test
// after its row, and GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HandGestureTest,
    ::testing::Values(
        GestureCase{"ATap", ConditionEvent::Clicked, {"Drawer"}, 3, {"0.7 0 @Drawer", "2.7 -1 @parked"}},
        GestureCase{"ACollect", ConditionEvent::Collected, {"Key"}, 3, {"0.7 0 @Key", "2.7 -1 @parked"}},
        GestureCase{"ASelect", ConditionEvent::Selected, {"Lamp"}, 3, {"0.0 0 @Lamp", "2.0 -1 @parked"}},
        GestureCase{"ADeselect", ConditionEvent::Deselected, {"Lamp"}, 3, {"0.0 0 @Lamp", "2.0 -1 @parked"}},
        GestureCase{"ADragAndDrop",
                    ConditionEvent::DroppedOn,
                    {"Key", "Door"},
                    5,
                    {"1.2 1 @Key", "3.4 2 @Door", "4.4 -1 @parked"}},
        GestureCase{"AHold",
                    ConditionEvent::StayInTime,
                    {"Key", "Door"},
                    7,
                    {"1.2 1 @Key", "3.2 3 @Door", "5.2 2 @Door", "6.2 -1 @parked"}},
        GestureCase{"AHoldWhileMoving",
                    ConditionEvent::StayOnMove,
                    {"Key", "Lamp"},
                    7,
                    {"1.2 1 @Key", "3.2 3 @Lamp", "5.2 2 @Lamp", "6.2 -1 @parked"}},
        GestureCase{"AZonePointerOnARoomEntry",
                    ConditionEvent::OpenZoomZone,
                    {"Door"},
                    3,
                    {"0.7 0 @Door", "2.7 -1 @parked"}}),
    [](const ::testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });

TEST_F(HandTest, TheDragGlidesOnACubicEaseInAndWaitsForTheCameraFirst) {
  Begin();
  cameraMove->movingCamera = true;  // the camera is still on its way to the hint point
  hintHand->ShowHint(ConditionEvent::DroppedOn, {"Key", "Door"});
  // 2.5 s is well past the lead-in of 1.2 s, so only the camera flag can be keeping the hand away.
  EXPECT_THAT(Gestures(WorldHand(), 2.5), IsEmpty());
  EXPECT_EQ(Where(WorldHand()), "parked");
  cameraMove->movingCamera = false;
  // A very short run is enough: the coroutine looks at the flag each frame, so the finger goes
  // down right after the camera stops.
  EXPECT_THAT(Gestures(WorldHand(), 1.0 / 32), ElementsAre("0.0 1 @Key"));
  // 1 s of finger down, then about 0.5 s of movement.
  RunFor(1.5);  // half a second into the glide
  // The elapsed time is read from the controller, since it grows in whole frames and need not be
  // exactly 0.5.
  const float t = hintHand->currentTime;
  ASSERT_NEAR(t, 0.5f, 0.02f);
  const engine::Vector3 key = places["Key"], door = places["Door"];
  // Cubic ease-in: at t = 0.5 the share is 0.125, so x has gone from -1 to -0.5 on the way to 3.
  engine::testing::ExpectNear(WorldHand().transform().position(), key + (door - key) * (t * t * t));
}

TEST_F(HandTest, AZonePointerOnAnAssetBarItemUsesTheAssetBarHand) {
  BarItem("Crate", {6, 2, 0});
  Begin();
  hintHand->ShowHint(ConditionEvent::OpenZoomZone, {"Crate"});
  // "Crate" exists only in the bar, which is what selects this hand.
  EXPECT_THAT(Gestures(*barHand, 3), ElementsAre("0.7 0 @bar Crate", "2.7 -1 @parked"));
  EXPECT_EQ(Where(WorldHand()), "parked");
}

TEST_F(HandTest, MinigamesAndKeypadsShowTheirOwnHints) {
  engine::SceneObject* lockObject = Create("Lock");
  lockObject->AddComponent<InteractableCollection>()->interactableName = "Lock";
  auto* keypad = lockObject->AddComponent<CountingKeypad>();
  engine::SceneObject* boardObject = Create("Board");
  auto* board = boardObject->AddComponent<MinigameObject>();
  board->keypadHint = true;
  for (const char* slot : {"Slot 1", "Slot 2"}) {
    MinigameObject::KeypadSlot s;
    s.position = Create(slot);
    board->keypadSlots.push_back(s);
  }
  // With the first slot done, the minigame's hint has to point at the second, as the trail below
  // confirms.
  board->keypadSlots[0].done = true;
  Begin();

  hintHand->ShowHint(ConditionEvent::CompleteKeypad, {"Lock"});
  EXPECT_EQ(keypad->hints, 1);
  // The host has no minigame yet, so the call is recorded but no tap follows it.
  hintHand->ShowHint(ConditionEvent::CompleteMiniGame, {});
  EXPECT_THAT(TakeTrail(), ElementsAre("hand CompleteKeypad Lock", "hand CompleteMiniGame"));  // no current minigame
  host->SetMinigame(board);
  hintHand->ShowHint(ConditionEvent::CompleteMiniGame, {});
  EXPECT_THAT(TakeTrail(), ElementsAre("hand CompleteMiniGame", "tap Slot 2"));

  hintHand->ShowHint(ConditionEvent::MiniGameSkipped, {"Board"});
  EXPECT_EQ(log.CountContaining("There should not be a hint for skip", engine::LogLevel::Error), 1);
  // A skip is only logged as an error. It starts no coroutine that would lower the flag, so the
  // hint still counts as active.
  EXPECT_TRUE(hintHand->isHintActive());
  // Shaken is a real member of the enumeration and 42 is not, yet both end in the default branch.
  // The flag is lowered before the throw, which the check for an inactive hint below relies on.
  EXPECT_THROW(hintHand->ShowHint(ConditionEvent::Shaken, {"Board"}), std::out_of_range);
  EXPECT_THROW(hintHand->ShowHint(ConditionEvent(42), {"Board"}), std::out_of_range);
  EXPECT_FALSE(hintHand->isHintActive());
  EXPECT_THAT(Gestures(WorldHand(), 3), IsEmpty());
}

TEST_F(HandTest, TheKeypadKeyTapIsNotStoppedWithTheCurrentHintButWithSetup) {
  Begin();
  places["key slot"] = {1, 3, 0};
  hintHand->HandCollectedAnimation(places["key slot"]);
  // Half of the 0.2 s lead-in. The remaining 0.1 s puts the tap at 0.1 and its end 2 s later at
  // 2.1, at the parking place because the hand is not placed again.
  RunFor(0.1);
  hintHand->StopHint();  // parks the hand, and the tap goes on there
  EXPECT_THAT(Gestures(WorldHand(), 3), ElementsAre("0.1 0 @parked", "2.1 -1 @parked"));
  hintHand->HandCollectedAnimation(places["key slot"]);
  EXPECT_THAT(Gestures(WorldHand(), 3), ElementsAre("0.2 0 @key slot", "2.2 -1 @parked"));
  hintHand->HandCollectedAnimation(places["key slot"]);
  // Setup stops all coroutines, including this tap, whose handle the controller does not keep.
  hintHand->Setup();
  EXPECT_THAT(Gestures(WorldHand(), 3), IsEmpty());
}

TEST_F(HandTest, ANewHintStopsTheRunningOneAndParksEveryHandFirst) {
  BarItem("Crate", {6, 2, 0});
  Begin();
  hintHand->ShowHint(ConditionEvent::OpenZoomZone, {"Crate"});
  // The tap on the crate began at 0.7 s, so at 1 s the asset-bar hand is in mid-gesture.
  RunFor(1);
  ASSERT_EQ(Gesture(*barHand), 0);
  hintHand->ShowHint(ConditionEvent::Clicked, {"Lamp"});
  // Checked before any time passes: the old hand is hidden within the ShowHint call itself.
  EXPECT_EQ(Gesture(*barHand), -1);
  EXPECT_EQ(Where(*barHand), "parked");
  EXPECT_THAT(Gestures(WorldHand(), 3), ElementsAre("0.7 0 @Lamp", "2.7 -1 @parked"));
  EXPECT_THAT(Gestures(*barHand, 3), IsEmpty());  // the first routine never comes back
}

TEST_F(HandTest, ALoopingTapOnAnObjectRepeatsEveryTwoPointSevenSecondsUntilStopped) {
  engine::SceneObject* button = Create("Button");
  button->transform().SetPosition({4, 3, 0});
  places["Button"] = {4, 3, 0};
  Begin();
  hintHand->ShowPointerClickOnPosition(button, true, false, false);
  // A pass takes 2.7 s, so the third tap comes at 2 x 2.7 + 0.7 = 6.1 s, just inside the 6.2 s
  // watched.
  EXPECT_THAT(Gestures(WorldHand(), 6.2),
              ElementsAre("0.7 0 @Button", "2.7 -1 @parked", "3.4 0 @Button", "5.4 -1 @parked", "6.1 0 @Button"));
  // Held back, the passes go on without showing; allowed again, the taps come back by themselves.
  hintHand->StopAndHoldHint();
  // The passes keep their rhythm while held. The fifth reaches its tap at 11.5 s and shows
  // nothing; this run ends at 11.6 s, so the next tap is due at 14.2 s, the 2.6 s expected below.
  EXPECT_THAT(Gestures(WorldHand(), 5.4), IsEmpty());
  hintHand->AllowHint();
  EXPECT_THAT(Gestures(WorldHand(), 3), ElementsAre("2.6 0 @Button"));
  hintHand->StopHint();
  EXPECT_THAT(Gestures(WorldHand(), 6), IsEmpty());
}

TEST_F(HandTest, ATapWithTheUserInterfaceHandLeavesTheOtherHandsParked) {
  engine::SceneObject* button = Create("Button");
  button->transform().SetPosition({4, 3, 0});
  places["Button"] = {4, 3, 0};
  Begin();
  hintHand->ShowPointerClickOnPosition(button, false, true, false);
  RunFor(1);
  EXPECT_EQ(Where(WorldHand()), "parked");
  EXPECT_EQ(Where(*barHand), "parked");
  // Counted from 1 s into the hint: the tap is already on and ends at 2.7 s, hence 1.7.
  EXPECT_THAT(Gestures(*uiHandObject, 3), ElementsAre("0.0 0 @Button", "1.7 -1 @parked"));
  EXPECT_FALSE(hintHand->isHintActive());

  // A target destroyed before the tap: the routine ends without a tap.
  hintHand->ShowPointerClickOnPosition(button, true, true, false);
  // Destroyed within the lead-in. The call asked for a loop, and even so no further pass follows.
  scene().DestroyImmediate(button);
  EXPECT_THAT(Gestures(*uiHandObject, 3), IsEmpty());
  EXPECT_EQ(log.ErrorCount(), 0);
}

// A hint pressed while the hand is held back opens and pays for its group and moves the camera;
// the hand shows, once allowed, whatever condition of the open group is next by then.
TEST_F(HandTest, AHeldHandWaitsAndThenShowsTheNextConditionOfTheOpenGroup) {
  HintGroup(0, {Task({Click("Drawer", "drawer open")}), Task({Click("Lamp", "lamp on")})});
  Begin();
  // The hold goes through the manager here, the way a dialog would cause it, and not directly
  // through the hand.
  manager->StopAndHoldHint(HintManager::HintBlockReason::DialogOpen);
  manager->HintButtonClicked();
  EXPECT_THAT(TakeTrail(), ElementsAre("before drawer open", "hand Clicked Drawer", "wallet 1/1/1"));
  EXPECT_TRUE(cameraMove->movingCamera);
  EXPECT_EQ(log.Count("<color=white>HH - TUTORIAL HINT DISABLED </color>"), 1);
  // Meets the first condition while the hand is still held, so a hint that remembered its old
  // names would now point at the wrong object.
  ClickOn("Drawer");
  EXPECT_THAT(Gestures(WorldHand(), 3), IsEmpty());
  TakeTrail();

  manager->RemoveBlockReason(HintManager::HintBlockReason::DialogOpen);
  const double allowed = now();
  while (trail.empty() && now() - allowed < 1) Step();
  // The hold is polled every 0.1 s, and two frames are allowed on top for the end-of-frame wait
  // and the stepping.
  EXPECT_LE(now() - allowed, 0.1 + 2 * engine::testing::kFrame);
  EXPECT_THAT(TakeTrail(), ElementsAre("before lamp on", "hand Clicked Lamp"));  // free: the group is open
  EXPECT_THAT(Gestures(WorldHand(), 3), ElementsAre("0.7 0 @Lamp", "2.7 -1 @parked"));
}

TEST_F(HandTest, AfterTheLevelEndsHintsWaitUntilTheNextSetup) {
  HintGroup(0, {Task({Click("Drawer", "drawer open")})});
  Begin();
  hintHand->LevelFinished();
  EXPECT_FALSE(hintHand->IsHintEnabled());
  hintHand->ShowHint(ConditionEvent::Clicked, {"Drawer"});
  EXPECT_THAT(Gestures(WorldHand(), 5), IsEmpty());
  // Setup lifts the block and stops the waiting coroutine. If that were left running, its next
  // poll would find hints enabled and ask for a condition.
  hintHand->Setup();  // the waiting start ends with the level
  EXPECT_TRUE(hintHand->IsHintEnabled());
  // Discards what was recorded so far, so the empty trail below speaks for the time after Setup.
  TakeTrail();
  EXPECT_THAT(Gestures(WorldHand(), 5), IsEmpty());
  EXPECT_THAT(TakeTrail(), IsEmpty());
}

TEST_F(HandTest, HoldingTheHandDuringADragParksItButTheDragGoesOn) {
  Begin();
  hintHand->ShowHint(ConditionEvent::DroppedOn, {"Key", "Door"});
  // The glide starts at 2.2 s, so it is 0.3 s under way when the hold comes.
  RunFor(2.5);  // the glide has begun
  hintHand->StopAndHoldHint();
  EXPECT_EQ(Where(WorldHand()), "parked");
  EXPECT_FALSE(hintHand->IsHintEnabled());
  // Measured from 2.5 s: the lift at 3.4 s is 0.9 and the end at 4.4 s is 1.9. The hand is back at
  // the door because Update goes on with the move after the parking.
  EXPECT_THAT(Gestures(WorldHand(), 2.5), ElementsAre("0.9 2 @Door", "1.9 -1 @parked"));
}

TEST_F(HandTest, NamesArePlacesInTheAssetBarFirstThenInTheRoom) {
  BarItem("Key", {6, 2, 0});
  InventoryObjectCollection* whole = BarItem("Note", {6, 0, 0});
  // The parent makes this item a part, so the search has to pass over it and take the room object
  // of the same name.
  BarItem("Half", {6, -2, 0})->assetParent = whole;  // a part is never found in the bar
  places["Half"] = {-3, 2, 0};
  Target("Half", places["Half"]);
  places["Poster"] = {1, 1, 0};
  // Expected below at (1 + 0.5, 1 - 0.25) = (1.5, 0.75).
  Target("Poster", places["Poster"])->gameObject().AddComponent<InteractablePivotOffset>()->pivotOffset = {0.5f, -0.25f};
  MakeZone("Cabinet");
  MakeZone("");
  // The zone id and the interactable name differ here, so the two ways of matching can be checked
  // apart.
  ZoomZoneClickObject* cabinet = Entry("Cabinet", nullptr, {-4, 0, 1});
  cabinet->GetComponent<InteractableCollection>()->interactableName = "Cabinet doors";
  // An entry without an id matches no name.
  Entry("", nullptr, {0, 3, 1})->GetComponent<InteractableCollection>()->interactableName = "Shelf";
  Begin();

  bool inBar = false;
  EXPECT_EQ(hintHand->FindInteractablePosition("Key", inBar, true), places["bar Key"]);
  EXPECT_TRUE(inBar);
  // The flag was true from the call before, so this also shows that each search clears it.
  EXPECT_EQ(hintHand->FindInteractablePosition("Key", inBar, false), places["Key"]);
  EXPECT_FALSE(inBar);
  EXPECT_EQ(hintHand->FindInteractablePosition("Half", true), places["Half"]);
  EXPECT_EQ(hintHand->FindInteractablePosition("Poster", true), (engine::Vector3{1.5f, 0.75f, 0}));
  EXPECT_EQ(hintHand->FindInteractablePosition("Cabinet", true), (engine::Vector3{-4, 0, 1}));
  EXPECT_EQ(hintHand->FindInteractablePosition("Cabinet doors", true), (engine::Vector3{-4, 0, 1}));
  EXPECT_EQ(hintHand->FindInteractablePosition("Ghost", inBar, true), engine::Vector3::zero());
  EXPECT_FALSE(inBar);
  EXPECT_EQ(log.Count("nije nasao interactable: Ghost"), 1);
  // The registered entry with an empty id must not answer to an empty name.
  EXPECT_EQ(hintHand->FindInteractablePosition("", true), engine::Vector3::zero());
  EXPECT_TRUE(hintHand->canShowHintOnIt("Cabinet doors"));
  // "Cabinet" is only a zone id. It gives a position above but is not accepted as a name here.
  EXPECT_FALSE(hintHand->canShowHintOnIt("Cabinet"));
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(HandTest, TheCameraZoomsInOnRoomObjectsAndOnAssetBarItemsThatAreComplete) {
  BarItem("Key", {6, 2, 0}, 0);
  BarItem("Battery", {6, 0, 0}, 2);
  InventoryObjectCollection* whole = BarItem("Note", {6, -1, 0}, 0);
  // As a part it is ignored in the bar, so its index of 3 has no effect. The name then counts as
  // absent from the bar, and a drag on it is refused.
  BarItem("Half", {6, -2, 0}, 3)->assetParent = whole;
  Begin();
  struct {
    // "Key" is also a room object, yet its drag is allowed: the match in the bar decides before
    // the room rule applies. "Drawer" is in the room only, so there the drag makes the difference.
    const char* name;
    bool isDrag, zoomable;
  } cases[] = {{"Key", false, true},    {"Key", true, true},   {"Battery", false, false},
               {"Drawer", false, true}, {"Drawer", true, false}, {"Half", true, false}};
  for (const auto& c : cases)
    EXPECT_EQ(hintHand->isZoomable(c.name, c.isDrag), c.zoomable) << c.name << " drag " << c.isDrag;
}

TEST_F(HandTest, TheHandTakesItsTutorialSizeDuringALevelsTutorial) {
  Begin();
  hintHand->ShowHint(ConditionEvent::Clicked, {"Drawer"});
  RunFor(1);
  // The normal size, measured in mid-tap before any tutorial state is set, as a baseline.
  EXPECT_EQ(FingerScale(WorldHand()), (engine::Vector3{1, 1, 1}));

  // These settings together put the scene into a level's tutorial; the hint that follows is the
  // same as before, so the change in size comes from them.
  level->levelName = "Office_T2_01";
  loader->singleLevel = level.get();
  CreateWith<KvTutorialControl>("Tutorial")->tutorialIndex = 2;
  Constants::tutorialEnabled = true;
  engine::Preferences::SetInt("secondTutorial", 0);
  hintHand->ShowHint(ConditionEvent::Clicked, {"Drawer"});
  RunFor(1);
  EXPECT_EQ(FingerScale(WorldHand()), (engine::Vector3{2, 2, 2}));
  // 3 s in total, past the end at 2.7 s, so the hand has been reset to its standard size while the
  // tutorial settings still hold.
  RunFor(2);
  EXPECT_EQ(FingerScale(WorldHand()), (engine::Vector3{1, 1, 1}));
}

}  // namespace
}  // namespace guidance_testing

ENGINE_REGISTER_TYPE(guidance_testing::CountingKeypad) { t.Method("ShowHint", &guidance_testing::CountingKeypad::ShowHint); }
