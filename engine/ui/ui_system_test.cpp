/*
 * Drives pointer input and canvas layout through an engine frame by frame and checks what comes
 * out. The pointer tests build canvases, images or colliders, set a pointer's position and press
 * state, and call Step so that the UI system turns the state into events; PointerLog components
 * and click listeners write the results to members of the fixture. Pointer state set without a
 * following Step has delivered nothing yet, so each change is paired with one. The relayout tests
 * build one nested canvas, change a single property, run a frame, and compare the rectangles with
 * those of a forced full layout.
 */
#include "engine/ui/ui_system.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/engine_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/font.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Writes every pointer event it receives as "<object>:<event>".
class PointerLog : public Component {
 public:
  // Has to be set before the first event arrives, because Note dereferences it without a check.
  // UiPointerTest::Log does so right after adding the component.
  std::vector<std::string>* out = nullptr;
  void Note(const char* what) { out->push_back(gameObject().name() + ":" + what); }
  void OnPointerDown(const PointerEventData&) override { Note("down"); }
  void OnPointerUp(const PointerEventData&) override { Note("up"); }
  void OnPointerClick(const PointerEventData&) override { Note("click"); }
  void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
  void OnPointerExit(const PointerEventData&) override { Note("exit"); }
};

// Base fixture for the pointer tests. All logs made by Log append to the one events vector, so a
// comparison checks the order across objects as well as within one, and an object without a log
// leaves no trace there.
class UiPointerTest : public testing::EngineFixture {
 protected:
  // A canvas with a higher order lies over one with a lower order, both for drawing and for
  // deciding who gets a press.
  SceneObject* MakeCanvas(const std::string& name, int order) {
    SceneObject* o = Create(name);
    o->AddComponent<Canvas>()->sortingOrder = order;
    return o;
  }
  // An image of the given size centred on its parent.
  Image* MakeImage(const std::string& name, SceneObject* parent, Vector2 size, Vector2 pos = {}) {
    SceneObject* o = Create(name, parent);
    auto* img = o->AddComponent<Image>();
    img->rectTransform().SetSizeDelta(size);
    img->rectTransform().SetAnchoredPosition(pos);
    return img;
  }
  PointerLog* Log(SceneObject* o) {
    auto* l = o->AddComponent<PointerLog>();
    l->out = &events;
    return l;
  }
  // A tap: press, one frame held, release.
  void Tap(Vector2 p) {
    // Each state gets a frame of its own. Press and release set within the same frame would leave
    // only the release to be seen.
    ui().SetPointer(0, p, true);
    Step();
    ui().SetPointer(0, p, false);
    Step();
    // The exit event has already come with the release, as the Panel case further down shows
    // without a removal. Removing the pointer keeps its old state out of the next tap.
    ui().RemovePointer(0);
    Step();
  }
  UiSystem& ui() { return engine().GetSystem<UiSystem>(); }
  // Middle of a 1920 x 1080 screen, and so the place of an image whose anchored position is zero.
  const Vector2 centre{960, 540};
  std::vector<std::string> events;
};

TEST_F(UiPointerTest, ClickGoesToTopmostTargetAndNotToCoveredOne) {
  SceneObject* low = MakeCanvas("Low", 0);
  SceneObject* high = MakeCanvas("High", 5);
  Image* backImage = MakeImage("Back", low, {300, 300});
  auto* back = backImage->gameObject().AddComponent<Button>();
  int backClicks = 0;
  // The counter is never reset, so the expected values below run 0, 1, 2, 3 as each tap that gets
  // through adds one.
  back->onClick.AddListener([&] { ++backClicks; });
  Image* cover = MakeImage("Cover", high, {200, 200});
  // Only the cover is logged. The image behind it reports through its button's click count
  // instead.
  Log(&cover->gameObject());
  Step();

  Tap(centre);
  EXPECT_EQ(backClicks, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"Cover:enter", "Cover:down", "Cover:up", "Cover:click", "Cover:exit"}));

  // Outside the cover but on the back image.
  events.clear();
  // x is 1080: the cover spans 860 to 1060 and misses it, while the back image spans 810 to 1110
  // and is hit.
  Tap(centre + Vector2{120, 0});
  EXPECT_EQ(backClicks, 1);
  EXPECT_TRUE(events.empty());

  // A cover that is no raycast target lets the press through.
  cover->raycastTarget = false;
  Tap(centre);
  EXPECT_EQ(backClicks, 2);

  // So does one under a canvas group that does not block raycasts.
  cover->raycastTarget = true;
  // The target flag was switched back on first, so the group on the canvas above the cover is the
  // only thing that can let this press through.
  high->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Tap(centre);
  EXPECT_EQ(backClicks, 3);
}

TEST_F(UiPointerTest, LaterSiblingIsOnTopAndClicksBubbleToTheHandler) {
  SceneObject* canvas = MakeCanvas("Canvas", 0);
  Image* first = MakeImage("First", canvas, {200, 200});
  auto* button = first->gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // A label inside the button: the click bubbles up to the button.
  SceneObject* label = Create("Label", &first->gameObject());
  // The label is a later level of the tree than the image and lies over its middle, so the tap
  // hits the text first. The text has no click handler and the event climbs to the parent's
  // button.
  label->AddComponent<Text>()->rectTransform().SetSizeDelta({100, 40});
  Step();
  Tap(centre);
  EXPECT_EQ(clicks, 1);

  // A later sibling covers the button.
  Image* second = MakeImage("Second", canvas, {200, 200});
  Log(&second->gameObject());
  Step();
  Tap(centre);
  // Second has no button, yet it has the same size and place as First and takes the whole tap, so
  // the count stays at 1.
  EXPECT_EQ(clicks, 1);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "Second:enter");

  // Moving the button last puts it on top again; a non-interactable button ignores the click.
  first->transform().SetAsLastSibling();
  // The two ways of refusing a click are tried one at a time: first the button's own flag, then a
  // group on the canvas with the button's flag restored.
  button->interactable = false;
  Tap(centre);
  EXPECT_EQ(clicks, 1);
  button->interactable = true;
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  Tap(centre);
  EXPECT_EQ(clicks, 1);
  canvas->GetComponent<CanvasGroup>()->interactable = true;
  // With both flags on, the same tap counts again. This shows that the two taps before it were
  // refused by the flags and not caught by Second.
  Tap(centre);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiPointerTest, ReleaseAwayFromThePressedElementIsNoClick) {
  SceneObject* canvas = MakeCanvas("Canvas", 0);
  // A spans x 710 to 810 and B 1110 to 1210, so the pointer positions 760 and 1160 each fall
  // inside exactly one of them.
  Image* a = MakeImage("A", canvas, {100, 100}, {-200, 0});
  MakeImage("B", canvas, {100, 100}, {200, 0});
  Log(&a->gameObject());
  Step();
  ui().SetPointer(0, centre + Vector2{-200, 0}, true);
  Step();
  // Still pressed while over B. A loses the hover at once but remains the pressed element, which
  // is why its exit comes before its up.
  ui().SetPointer(0, centre + Vector2{200, 0}, true);
  Step();
  ui().SetPointer(0, centre + Vector2{200, 0}, false);
  Step();
  // The up goes to the element that took the down, wherever the pointer is by then; a click would
  // also need the release to be over it.
  EXPECT_EQ(events, (std::vector<std::string>{"A:enter", "A:down", "A:exit", "A:up"}));
}

TEST_F(UiPointerTest, MousePointerHoversWithoutPressing) {
  SceneObject* canvas = MakeCanvas("Canvas", 0);
  Log(&MakeImage("A", canvas, {100, 100})->gameObject());
  Step();
  // A spans 910 to 1010 across and 490 to 590 up, so this start lies outside it and the enter
  // comes from the move that follows.
  ui().SetPointer(-1, {10, 10}, false, false);
  Step();
  ui().SetPointer(-1, centre, false, false);
  Step();
  // Read while the pointer rests on the image; the same query after it has left is expected to be
  // false.
  EXPECT_TRUE(ui().IsPointerOverUI());
  ui().SetPointer(-1, {10, 10}, false, false);
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"A:enter", "A:exit"}));
  EXPECT_FALSE(ui().IsPointerOverUI());
}

TEST_F(UiPointerTest, SliderFollowsThePressAndDrag) {
  SceneObject* canvas = MakeCanvas("Canvas", 0);
  Image* track = MakeImage("Track", canvas, {200, 20});
  auto* slider = track->gameObject().AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  std::vector<float> changes;
  slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  Step();
  // The track spans x 860 to 1060. The press at 910 is 50 of 200 along, so the value is 0.25 of
  // the range 0 to 10, which is 2.5.
  ui().SetPointer(0, {960 - 50, 540}, true);  // a quarter along the track
  Step();
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  ui().SetPointer(0, {960 + 100, 540}, true);  // dragged to the right end
  Step();
  // A second frame at the same position must not notify again, nor may the release: the list of
  // changes below holds just two values.
  Step();
  ui().SetPointer(0, {960 + 100, 540}, false);
  Step();
  EXPECT_FLOAT_EQ(slider->value(), 10);
  EXPECT_EQ(changes, (std::vector<float>{2.5f, 10}));
  slider->wholeNumbers = true;
  // Whole numbers round 3.4 to 3, and the list of changes keeps its size because this setter skips
  // the listeners.
  slider->SetValueWithoutNotify(3.4f);
  EXPECT_FLOAT_EQ(slider->value(), 3);
  EXPECT_EQ(changes.size(), 2u);
}

// A vertical list of five 100-high buttons in a 200-high clipped window with a scroll bar.
class ScrollListTest : public UiPointerTest {
 protected:
  // Builds canvas, window, content and items from the outside in, then runs one frame so that
  // every test starts with a finished layout. The window is centred and 200 high, so it covers y
  // 440 to 640.
  void SetUp() override {
    SceneObject* canvas = MakeCanvas("Canvas", 0);
    SceneObject* viewObj = Create("View", canvas);
    view = viewObj->AddComponent<ScrollView>();
    RectTransform::Of(*viewObj).SetSizeDelta({300, 200});
    viewObj->AddComponent<RectMask>();
    viewObj->AddComponent<Image>();  // the window itself takes presses between entries
    SceneObject* contentObj = Create("Content", viewObj);
    content = &RectTransform::Of(*contentObj);
    // Anchored along the window's top edge with the pivot at the top: the content takes the
    // window's width of 300 and grows downwards, so item 0 stays at the top as the height changes.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    contentObj->AddComponent<VerticalLayoutGroup>();
    // The height of 0 set above is only a start. The fitter replaces it with the sum of the items,
    // 5 x 100 = 500.
    contentObj->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i) {
      Image* img = MakeImage("Item" + std::to_string(i), contentObj, {300, 100});
      auto* b = img->gameObject().AddComponent<Button>();
      // The index is captured by value, so each button records its own number and not the loop's
      // last one.
      b->onClick.AddListener([this, i] { clicked.push_back(i); });
    }
    // A child of the canvas and not of the window, so neither the window's mask nor its scrolling
    // touches the bar.
    SceneObject* barObj = Create("Bar", canvas);
    bar = barObj->AddComponent<ScrollBar>();
    view->content = content;
    view->vertical = true;
    view->horizontal = false;
    view->verticalScrollbar = bar;
    // Rebind the bar now that it is set.
    view->SetEnabled(false);
    view->SetEnabled(true);
    Step();
  }
  ScrollView* view = nullptr;
  RectTransform* content = nullptr;
  ScrollBar* bar = nullptr;
  std::vector<int> clicked;
};

TEST_F(ScrollListTest, LayoutFillsTheContentAndTheBarStartsAtTheTop) {
  EXPECT_FLOAT_EQ(content->rect().height, 500);
  // The window shows items 0 and 1: item 0's centre is 50 below the window's top.
  EXPECT_FLOAT_EQ(content->transform().GetChild(0)->position().y, 540 + 100 - 50);
  EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1);
  EXPECT_FLOAT_EQ(bar->value(), 1);
  // The handle's share of the bar is the visible share of the content: 200 of 500, or 0.4.
  EXPECT_FLOAT_EQ(bar->size, 200.0f / 500.0f);
}

TEST_F(ScrollListTest, DragScrollsAndCancelsTheClick) {
  const Vector2 onItem0{960, 590};
  ui().SetPointer(0, onItem0, true);
  Step();
  // Moves up 10 per frame for five frames. The whole 50 must reach the content, including the
  // first small moves in which a drag is only beginning.
  for (int k = 1; k <= 5; ++k) {
    ui().SetPointer(0, onItem0 + Vector2{0, 10.0f * k}, true);
    Step();
  }
  ui().SetPointer(0, onItem0 + Vector2{0, 50}, false);
  Step();
  EXPECT_TRUE(clicked.empty());
  EXPECT_FLOAT_EQ(content->transform().GetChild(0)->position().y, 590 + 50);
  // The scrollable distance is 500 - 200 = 300, and 1 means the top, so 50 scrolled gives 1 - 50 /
  // 300, about 0.83. The bar carries the same value.
  EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1 - 50.0f / 300.0f);
  EXPECT_FLOAT_EQ(bar->value(), 1 - 50.0f / 300.0f);

  // A tap without movement clicks the item now under the pointer (item 1 moved up to 590 + 50 - 100).
  ui().RemovePointer(0);
  Step();
  Tap({960, 540});
  EXPECT_EQ(clicked, std::vector<int>{1});
}

TEST_F(ScrollListTest, DragIsClampedAndScrollBarMovesTheContent) {
  ui().SetPointer(0, {960, 500}, true);
  Step();
  // A jump of 500 in one frame, more than the 300 there is to scroll, so the content stops at its
  // lower end, position 0.
  ui().SetPointer(0, {960, 1000}, true);
  Step();
  ui().SetPointer(0, {960, 1000}, false);
  Step();
  EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0);

  // Setting the bar moves the content within the call; no frame is run before the checks.
  bar->SetValue(1);
  EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1);
  EXPECT_FLOAT_EQ(content->transform().GetChild(0)->position().y, 590);
  // Half of the 300 scrollable units puts the content 150 above its starting place.
  bar->SetValue(0.5f);
  EXPECT_FLOAT_EQ(content->transform().GetChild(0)->position().y, 590 + 150);

  // Items scrolled out of the window are clipped: a tap above the window hits nothing.
  Tap({960, 700});
  EXPECT_TRUE(clicked.empty());
}

TEST_F(ScrollListTest, VerticalOffStillCancelsTheClickButDoesNotMove) {
  // Horizontal scrolling is already off from SetUp, so the drag has no axis left to move the
  // content along.
  view->vertical = false;
  const float before = content->transform().position().y;
  ui().SetPointer(0, {960, 590}, true);
  Step();
  ui().SetPointer(0, {960, 640}, true);
  Step();
  ui().SetPointer(0, {960, 640}, false);
  Step();
  EXPECT_TRUE(clicked.empty());
  EXPECT_FLOAT_EQ(content->transform().position().y, before);
}

TEST_F(ScrollListTest, InactiveChildrenAreLeftOutOfTheLayout) {
  content->transform().GetChild(1)->gameObject().SetActive(false);
  // Lays out at once, without a frame.
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(content->rect().height, 400);
  // The inactive item keeps its child index, so index 2 is still the third item. It moves up into
  // the second slot, at 590 - 100 = 490, and the content shrinks to 4 x 100.
  EXPECT_FLOAT_EQ(content->transform().GetChild(2)->position().y, 590 - 100);
}


// Colliders seen through the main camera take pointer events where no UI element is hit.
class ColliderPointerTest : public UiPointerTest {
 protected:
  // The camera is made in the constructor, so it exists before any test body places a collider.
  ColliderPointerTest() {
    SceneObject* cam = Create("Main Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->transform().SetPosition({0, 0, Camera::kDefaultZ});
    // The size is half the visible height: 2 x 5 = 10 units over 1080 pixels gives the 108 that
    // ScreenOf multiplies by.
    cam->AddComponent<Camera>()->orthographicSize = 5;  // 108 pixels per world unit
  }
  SceneObject* MakeCollider(const std::string& name, Vector3 position) {
    SceneObject* o = Create(name);
    o->transform().SetPosition(position);
    o->AddComponent<BoxCollider2D>();
    return o;
  }
  // World origin falls on the screen's middle; for example, (2, 0) becomes (960 + 216, 540) =
  // (1176, 540).
  static Vector2 ScreenOf(Vector2 world) { return {960 + world.x * 108, 540 + world.y * 108}; }
};

TEST_F(ColliderPointerTest, ATapOnAColliderDeliversPressReleaseAndClick) {
  Log(MakeCollider("Box", {2, 0, 0}));
  Step();
  Tap(ScreenOf({2, 0}));
  EXPECT_EQ(events, (std::vector<std::string>{"Box:enter", "Box:down", "Box:up", "Box:click", "Box:exit"}));
  EXPECT_FALSE(ui().IsPointerOverUI());
  events.clear();
  Tap(ScreenOf({0, 0}));  // beside it
  EXPECT_TRUE(events.empty());
}

TEST_F(ColliderPointerTest, TheFrontColliderAndAUiElementAboveItTakeTheEventFirst) {
  // Both boxes cover the same screen point and both are logged, so a list with only Front's events
  // shows that Back received none. The smaller z is the nearer one.
  Log(MakeCollider("Back", {0, 0, 1}));
  Log(MakeCollider("Front", {0, 0, -1}));
  Step();
  Tap(centre);
  EXPECT_EQ(events, (std::vector<std::string>{"Front:enter", "Front:down", "Front:up", "Front:click", "Front:exit"}));

  events.clear();
  SceneObject* canvas = MakeCanvas("Canvas", 0);
  Log(&MakeImage("Panel", canvas, {100, 100})->gameObject());
  Step();
  // The tap is written out by hand so that IsPointerOverUI can be asked while the press is held.
  ui().SetPointer(0, centre, true);
  Step();
  EXPECT_TRUE(ui().IsPointerOverUI());
  ui().SetPointer(0, centre, false);
  Step();
  // Both colliders still log into the same list, so the panel's events standing alone show that
  // neither collider was reached.
  EXPECT_EQ(events, (std::vector<std::string>{"Panel:enter", "Panel:down", "Panel:up", "Panel:click", "Panel:exit"}));
}

TEST_F(ColliderPointerTest, APressMovedOffTheColliderExitsAndReleasesWithoutAClick) {
  Log(MakeCollider("Box", {0, 0, 0}));
  Step();
  ui().SetPointer(0, centre, true);
  Step();
  // x is 960 + 3 x 108 = 1284, off the box. The order matches that of a UI element: exit on
  // leaving, then up on release, and no click.
  ui().SetPointer(0, ScreenOf({3, 0}), true);
  Step();
  ui().SetPointer(0, ScreenOf({3, 0}), false);
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"Box:enter", "Box:down", "Box:exit", "Box:up"}));
}
}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A screen canvas with a scaler and a fitted column: a title and a body text (both fitted), two
// rows, a fitted grid of cells and a scroll view whose content is a fitted column of its own.
class CanvasRelayoutTest : public testing::EngineFixture {
 protected:
  // Called from the test bodies and not from a SetUp, because the case loop restarts the engine
  // and needs a new tree each time. It assigns the object pointers afresh, since those of the
  // previous engine no longer hold.
  void Build() {
    // The font belongs to the fixture and outlives an engine restart, so its metrics are set again
    // here; one case changes lineHeight to 2.
    font.advance = 0.5f;
    font.lineHeight = 1.2f;
    canvasObj = Create("Canvas");
    canvas = canvasObj->AddComponent<Canvas>();
    scaler = canvasObj->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Equal to the screen size the cases start with, so the scale begins at 1 and changes when
    // either the screen or the reference does.
    scaler->referenceResolution = {1920, 1080};
    panel = Create("Panel", canvasObj);
    RectTransform& p = RectTransform::Of(*panel);
    p.SetAnchorMin({0, 1});
    p.SetAnchorMax({1, 1});
    p.SetPivot({0.5f, 1});
    // With the anchors at both sides, this makes the panel 400 narrower than the canvas: 1520 at a
    // width of 1920. Its height comes from the fitter.
    p.SetSizeDelta({-400, 0});
    column = panel->AddComponent<VerticalLayoutGroup>();
    column->spacing = 10;
    column->padding = {5, 5, 5, 5};
    panelFit = panel->AddComponent<ContentSizeFitter>();
    panelFit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    title = MakeText("Title", panel, "Title", 200);
    rows[0] = MakeRow("Row0", panel, {150, 40});
    rows[1] = MakeRow("Row1", panel, {150, 60});
    body = MakeText("Body", panel, "a few words of body text", 120);
    SceneObject* gridObj = MakeRow("Grid", panel, {100, 0});
    grid = gridObj->AddComponent<GridLayoutGroup>();
    grid->cellSize = {30, 30};
    gridObj->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i) MakeRow("Cell", gridObj, {10, 10});
    SceneObject* viewObj = MakeRow("View", canvasObj, {300, 200});
    view = viewObj->AddComponent<ScrollView>();
    SceneObject* contentObj = MakeRow("Content", viewObj, {300, 0});
    RectTransform::Of(*contentObj).SetPivot({0.5f, 1});
    contentObj->AddComponent<VerticalLayoutGroup>();
    contentObj->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // Six entries of 100 make the content 600 high in a window of 200, which leaves 400 to scroll
    // for the case that moves it.
    for (int i = 0; i < 6; ++i) MakeRow("Entry", contentObj, {250, 100});
    view->content = &RectTransform::Of(*contentObj);
    view->horizontal = false;
  }
  SceneObject* MakeRow(const std::string& name, SceneObject* parent, Vector2 size) {
    SceneObject* o = Create(name, parent);
    RectTransform::Of(*o).SetSizeDelta(size);
    return o;
  }
  Text* MakeText(const std::string& name, SceneObject* parent, const std::string& s, float width) {
    // The width is what the text wraps to; the height of 10 is only a start that the fitter
    // replaces.
    auto* t = MakeRow(name, parent, {width, 10})->AddComponent<Text>();
    t->text = s;
    t->font = &font;
    t->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    return t;
  }
  // Lays every canvas out at the next frame: other metrics of the same measures are installed for
  // that frame, which every text layout reads.
  void RelayoutAll() {
    FontMetrics::Install(std::make_shared<FixedAdvanceMetrics>());
    Step();
    FontMetrics::Install(nullptr);
  }
  // Every rectangle of the canvas as the game reads it, in hierarchy order. Reading the anchored
  // position takes in a move of the transform, so it is left out where that must not happen.
  std::vector<float> Layout(bool anchored = true) {
    std::vector<float> out;
    canvasObj->VisitTree(true, [&](const SceneObject& o) {
      if (auto* rt = o.GetComponent<RectTransform>()) {
        // Without the anchored position a zero pair takes its place, so every rectangle still adds
        // 14 numbers. Snapshots are comparable only when taken with the same argument.
        for (Vector2 v : {anchored ? rt->anchoredPosition() : Vector2{}, rt->sizeDelta(), rt->anchorMin(),
                          rt->anchorMax(), rt->pivot(), rt->transform().localPosition().xy(), rt->rect().size()}) {
          out.push_back(v.x);
          out.push_back(v.y);
        }
      }
      return true;
    });
    return out;
  }
  Font font{"Plain"};
  SceneObject* canvasObj = nullptr;
  SceneObject* panel = nullptr;
  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
  VerticalLayoutGroup* column = nullptr;
  ContentSizeFitter* panelFit = nullptr;
  GridLayoutGroup* grid = nullptr;
  ScrollView* view = nullptr;
  Text* title = nullptr;
  Text* body = nullptr;
  SceneObject* rows[2] = {};
};

TEST_F(CanvasRelayoutTest, EveryKindOfChangeIsLaidOutByTheNextFrame) {
  struct Case {
    const char* name;
    std::function<void()> change;
    // False where the change takes effect inside the call itself, so that the snapshot taken
    // before the frame already equals the one after it.
    bool movesSomething = true;  // the layout of that frame has work to do
  };
  const Case cases[] = {
      {"a child's size", [this] { RectTransform::Of(*rows[0]).SetSizeDelta({150, 90}); }},
      {"the group's anchors", [this] { RectTransform::Of(*panel).SetAnchorMin({0.25f, 1}); }},
      {"the group's pivot", [this] { RectTransform::Of(*panel).SetPivot({0, 1}); }},
      {"the group's size", [this] { RectTransform::Of(*panel).SetSizeDelta({-800, 0}); }},
      {"a child moved by its transform", [this] { rows[1]->transform().SetLocalPosition({3, 4, 0}); }},
      {"a child added", [this] { MakeRow("Row2", panel, {150, 25})->transform().SetSiblingIndex(1); }},
      {"a child removed", [this] { DestroyImmediate(rows[0]); }},
      {"children reordered", [this] { rows[1]->transform().SetAsFirstSibling(); }},
      {"a child moved to another group", [this] { rows[1]->transform().SetParent(&view->content->transform(), false); }},
      {"a child put under its previous sibling",
       [this] { rows[1]->transform().SetParent(&rows[0]->transform(), false); }},
      {"a text and its fitter added",
       [this] {
         auto* t = rows[0]->AddComponent<Text>();
         t->text = "row";
         t->font = &font;
         rows[0]->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
       }},
      {"a layout group replaced",
       [this] {
         // Leaves column pointing at a destroyed component until the next case's Build assigns it
         // again.
         DestroyImmediate(column);
         panel->AddComponent<HorizontalLayoutGroup>();
       }},
      {"a child deactivated", [this] { rows[0]->SetActive(false); }},
      {"a child activated",
       [this] {
         rows[0]->SetActive(false);
         // Settles the layout without the row, so that the frame being checked has only the
         // activation to react to.
         Step();
         rows[0]->SetActive(true);
       }},
      {"a text's content", [this] { body->text = "a much longer body text that wraps over many more lines"; }},
      {"a text's font size", [this] { title->fontSize = 40; }},
      {"a text's line spacing", [this] { body->lineSpacing = 2; }},
      {"a text's wrapping", [this] { body->horizontalOverflow = HorizontalWrapMode::Overflow; }},
      {"a text's font metrics", [this] { font.lineHeight = 2; }},
      {"a text's width", [this] { RectTransform::Of(body->gameObject()).SetSizeDelta({60, 10}); }},
      {"the group's spacing", [this] { column->spacing = 30; }},
      {"the group's padding", [this] { column->padding.top = 40; }},
      {"the group's alignment", [this] { column->childAlignment = TextAnchor::UpperRight; }},
      {"a group's child control",
       [this] { view->content->GetComponent<VerticalLayoutGroup>()->childControlWidth = true; }},
      {"a group enabled again",
       [this] {
         column->SetEnabled(false);
         Step();
         // Resized while the group is off, with a frame run in between. Enabling the group must
         // pick up a change it did not see happen.
         RectTransform::Of(*rows[0]).SetSizeDelta({150, 90});
         Step();
         column->SetEnabled(true);
       }},
      {"a grid's cell size", [this] { grid->cellSize = {45, 20}; }},
      {"a grid's constraint",
       [this] {
         grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
         // One column stacks the five cells of height 30, so the grid's fitted height changes and
         // the column around it has to follow.
         grid->constraintCount = 1;
       }},
      {"a fitter's mode", [this] { panelFit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize; }},
      {"a fitter enabled again",
       [this] {
         panelFit->SetEnabled(false);
         Step();
         // While the fitter is off the height of 5 stands; switching it on again must replace it
         // with the fitted height.
         RectTransform::Of(*panel).SetSizeDelta({-400, 5});
         Step();
         panelFit->SetEnabled(true);
       }},
      {"the screen size", [] { Screen::SetSize(1280, 720); }},
      {"the scaler's reference", [this] { scaler->referenceResolution = {960, 540}; }},
      {"the scale factor without a scaler",
       [this] {
         scaler->SetEnabled(false);
         // The scaler is off for a whole frame before the factor is set by hand, so it has no part
         // in the value being tested.
         Step();
         canvas->scaleFactor = 2;
       }},
      {"the scroll content moved", [this] { view->SetVerticalNormalizedPosition(0); }, false},
      {"a scroll entry resized",
       [this] {
         RectTransform& content = *view->content;
         // The entry grows from 100 to 250 high, which takes the content from 600 to 750.
         RectTransform::Of(content.transform().GetChild(2)->gameObject()).SetSizeDelta({300, 250});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The screen size is not part of the engine, so a case that changed it would otherwise carry
    // over into the next one. It is reset before the new engine is built.
    Screen::SetSize(1920, 1080);
    RestartEngine();
    Build();
    RunFrames(3);
    c.change();
    // Taken between the change and the frame. Anchored positions are left out, as reading them
    // would take in the moved child early and hide the frame's own work.
    const std::vector<float> changed = Layout(false);
    Step();
    if (c.movesSomething) {
      EXPECT_NE(Layout(false), changed);
    }
    const std::vector<float> next = Layout();
    // A layout from scratch finds nothing left to do.
    RelayoutAll();
    // The floats are compared exactly. A rectangle that the single frame failed to update would be
    // moved by the full layout and show up as a difference.
    EXPECT_EQ(Layout(), next);
  }
  Screen::SetSize(1920, 1080);
}

TEST_F(CanvasRelayoutTest, ALayoutNeedingSeveralPassesRunsUntilItSettles) {
  Build();
  RunFrames(3);
  // The column now sets the body's width after the body was fitted to its old one: the body's
  // height follows a frame later, and the rows below it a frame after that.
  column->childControlWidth = true;
  RunFrames(4);
  const std::vector<float> settled = Layout();
  RelayoutAll();
  // The forced layout gets extra frames too, since its effects may need more than one pass to
  // reach the rows below a text.
  RunFrames(2);
  EXPECT_EQ(Layout(), settled);
}

}  // namespace
}  // namespace engine
