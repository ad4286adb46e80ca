#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "level/inventory/asset_bar.h"
#include "level/interactables/click_event_object.h"
#include "level/interactables/drop_spot_clickable_object.h"
#include "level/interactables/drop_spot_object.h"
#include "level/designer/kv_interactable_clicked.h"
#include "level/level_test_fixture.h"
#include "level/interactables/selectable_object.h"
#include "shell/gameplay_screen.h"

namespace level_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Interfaces::Interactable::ClickableObject;
using Interfaces::Interactable::ClickEventObject;
using Interfaces::Interactable::DropSpotClickableObject;
using Interfaces::Interactable::KvInteractableClicked;
using Interfaces::Interactable::SelectableObject;

// Notes when the press turned into a camera pan.
class PanProbe : public ClickEventObject {
 public:
  int pans = 0;
  float firstPan = -1;
  void ActLikePan() override {
    if (pans++ == 0) firstPan = engine::Time::realtimeSinceStartup();
    ClickEventObject::ActLikePan();
  }
};

class ClickableTest : public TouchFixture {
 public:
  ClickableTest() {
    input->staticCamera = camera;
    lamp = RoomObject("Lamp", 0, 0);  // 64 x 64 pixels around the screen centre
    probe = lamp->AddComponent<PanProbe>();
    lamp->GetComponent<InteractableCollection>()->GetInteractables();
    bus->interactableClicked.AddListener([this](InteractableObject* o) { clicked.push_back(o->GetInteractableName()); });
    Step();
  }
  engine::SceneObject* lamp = nullptr;
  PanProbe* probe = nullptr;
  std::vector<std::string> clicked;
};

struct TapCase {
  const char* name;
  float move;     // pixels to the right, once the finger has been held
  double hold;    // seconds held still before the move
  bool tap;
};

class TapTest : public ClickableTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, APressIsATapOnlyWithinItsDistanceAndTimeLimits) {
  const TapCase c = GetParam();
  // Pressed 20 pixels right of the centre: a 30-pixel move ends off the 32-pixel half box.
  const engine::Vector2 at{532, 256};
  Press(at);
  RunFor(c.hold);
  Move({at.x + c.move, at.y});
  Release();
  EXPECT_EQ(clicked.size(), c.tap ? 1u : 0u);
  EXPECT_EQ(log.Count("Invalid click"), c.tap ? 0 : 1);
  EXPECT_EQ(probe->pans > 0, !c.tap);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, TapTest,
    ::testing::Values(TapCase{"Still", 0, 0.1, true},
                      // Released just off the collider: the hub's click flag is false, still a tap.
                      TapCase{"MovedOffTheObject", 30, 0.5, true}, TapCase{"SquaredDistance1936", 44, 0.1, true},
                      TapCase{"SquaredDistance2025", 45, 0.1, false}, TapCase{"Moved50", 50, 0.1, false},
                      TapCase{"HeldTooLong", 0, 0.9, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClickableTest, AMovedPressPansEveryFrameFromTheMoveOn) {
  Press({512, 256});
  Move({562, 256});  // 50 pixels: no tap from here on
  EXPECT_EQ(probe->pans, 1);
  Move({562, 256});
  RunFrames(3);
  EXPECT_EQ(probe->pans, 5);
  Move({512, 256});  // back over the press point: still no tap
  Release();
  EXPECT_THAT(clicked, IsEmpty());
}

TEST_F(ClickableTest, AStillPressStartsPanningInTheFirstFrameAfterItsTimeLimit) {
  Press({512, 256});
  const float pressed = probe->timeOfMouseDown;
  RunFor(1.0);
  Release();
  EXPECT_GT(probe->firstPan - pressed, ClickableObject::minSecounds);
  EXPECT_LE(probe->firstPan - pressed, ClickableObject::minSecounds + engine::testing::kFrame);
  EXPECT_THAT(clicked, IsEmpty());
}

TEST_F(ClickableTest, ADropSpotSwallowsTheTapThatDropsTheSelectedItemOnIt) {
  Group("g", {Task({Cond(ConditionEvent::DroppedOn, {"Key", "Lamp"}, "key used")}, "")});
  AddController();
  RoomObject("Key", 5, 2)->SetActive(false);  // the room object of the bar item
  auto* bar = CreateWith<AssetBar>("Bar");
  InventoryObjectCollection* key = Item("Key");
  auto* spot = lamp->AddComponent<DropSpotObject>();
  lamp->GetComponent<InteractableCollection>()->GetInteractables();
  Step();

  // No item selected: the tap is a click.
  Press({512, 256});
  Release();
  EXPECT_THAT(clicked, ElementsAre("Lamp"));

  // The selected key would complete the drop: the tap is the drop's, not a click.
  bar->selected = &key->gameObject();
  Press({512, 256});
  Release();
  EXPECT_THAT(clicked, ElementsAre("Lamp"));

  // A spot that has just taken a tap-to-drop swallows the next tap once.
  bar->selected.reset();
  spot->dropspotAndClickableConflict = true;
  probe->InteractableClicked();
  EXPECT_FALSE(spot->dropspotAndClickableConflict);
  probe->InteractableClicked();
  EXPECT_THAT(clicked, ElementsAre("Lamp", "Lamp"));
}

TEST_F(ClickableTest, ADropSpotClickableLogsItsTapThenClicks) {
  engine::SceneObject* shelf = RoomObject("Shelf", 3, 0);
  shelf->AddComponent<DropSpotClickableObject>()->InteractableClicked();
  EXPECT_TRUE(log.Contains("InteractableClicked"));
  EXPECT_THAT(clicked, ElementsAre("Shelf"));
}

TEST_F(ClickableTest, TwoTapsOnASelectableRaiseSelectedThenDeselected) {
  engine::SceneObject* box = RoomObject("Box", -3, 0);
  auto* selectable = box->AddComponent<SelectableObject>();
  box->GetComponent<InteractableCollection>()->GetInteractables();
  std::vector<std::string> heardOnBus;
  bus->interactableSelected.AddListener([&](InteractableObject* o) { heardOnBus.push_back("selected " + o->GetInteractableName()); });
  bus->interactableDeselected.AddListener([&](InteractableObject* o) { heardOnBus.push_back("deselected " + o->GetInteractableName()); });
  Step();
  for (int i = 0; i < 2; ++i) {
    Press(Px(-3, 0));
    Release();
  }
  EXPECT_THAT(heardOnBus, ElementsAre("selected Box", "deselected Box"));
  EXPECT_FALSE(selectable->selected);
  EXPECT_THAT(clicked, IsEmpty());
}

TEST_F(ClickableTest, TheExitButtonTapsTheClickableWhileTheBridgeIsEnabled) {
  auto* screen = CreateWith<GameplayScreen>("Gameplay screen");
  auto* button = CreateWith<engine::Button>("Exit zoom zone", &screen->gameObject());
  screen->exitZoomZoneButton = button;
  auto* bridge = lamp->AddComponent<KvInteractableClicked>();
  button->Press();
  EXPECT_THAT(clicked, ElementsAre("Lamp"));

  // A press that disables the bridge (as closing the zone does) still taps.
  button->onClick.AddListener([&] { bridge->SetEnabled(false); });
  bridge->SetEnabled(false);
  bridge->SetEnabled(true);
  button->Press();
  EXPECT_THAT(clicked, ElementsAre("Lamp", "Lamp"));
  button->Press();
  EXPECT_THAT(clicked, ElementsAre("Lamp", "Lamp"));
}

}  // namespace
}  // namespace level_testing
