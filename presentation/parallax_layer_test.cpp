/*
 * Checks the parallax components against positions worked out by hand: a layer tied to camera
 * position and zoom, a layer that adds up camera movement, a camera dragged by the finger, and the
 * tuning panel. Step() runs one frame, and the first one also runs Start, so what Start reads must
 * be set up before it. Expected values follow from the cameras' coordinates and the shares set in
 * each test.
 */
#include "presentation/parallax_layer.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/testing/engine_fixture.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "level/interactables/interaction_controller.h"
#include "presentation/parallax_camera_object.h"
#include "presentation/parallax_editor.h"
#include "presentation/parallax_move.h"

namespace {

using engine::Vector3;
using engine::testing::ExpectNear;

// Moves its object by a fixed step in every update, as a camera controller would.
class StepMover : public engine::Component {
 public:
  Vector3 step;
  // Runs in the update phase, ahead of the LateUpdate that the layer uses.
  void Update() override { transform().Translate(step); }
};

class ParallaxTest : public engine::testing::EngineFixture {
 protected:
  // Only a camera tagged as main is the one ParallaxLayer picks up by itself; the other components
  // get theirs by reference.
  engine::Camera* MakeCamera(const char* name, Vector3 position, bool main) {
    engine::SceneObject* o = Create(name);
    if (main) o->SetTag(engine::Camera::kMainCameraTag);
    o->transform().SetPosition(position);
    auto* cam = o->AddComponent<engine::Camera>();
    cam->orthographicSize = 6.2f;
    return cam;
  }
};

TEST_F(ParallaxTest, ALayerFollowsTheCameraByItsSharesOfPositionAndZoom) {
  engine::Camera* cam = MakeCamera("Main Camera", {10, 5, -10}, true);
  auto* layer = CreateWith<ParallaxLayer>("Layer");
  layer->xParallax = 0.2f;
  layer->yParallax = 0.5f;
  layer->referenceSize = 3;  // replaced by the camera's size at start
  layer->transform().SetPosition({0, 0, 4});
  Step();
  EXPECT_FLOAT_EQ(layer->referenceSize, 6.2f);
  // At the reference zoom the scale is 1 and the position is the camera's times the share: 10 *
  // 0.2 = 2 and 5 * 0.5 = 2.5. The layer's own z of 4 stays.
  ExpectNear(layer->transform().position(), {2, 2.5f, 4});  // a fifth and a half of the camera's
  ExpectNear(layer->transform().localScale(), {1, 1, 1});

  cam->orthographicSize = 12.4f;  // zoomed out to twice the reference size
  Step();
  ExpectNear(layer->transform().localScale(), {1.2f, 1.2f, 1});
  // The scale of 1.2 enters the position too: x is 10 * 0.04 = 0.4 and y is 5 * 0.4 = 2.
  ExpectNear(layer->transform().position(), {10 * (1 - 1.2f + 0.2f * 1.2f), 5 * (1 - 1.2f + 0.5f * 1.2f), 4});

  // Late in the frame: a camera moved by an update is followed in the same frame.
  cam->orthographicSize = 6.2f;
  // The camera goes from x 10 to 15 within the step, and 15 * 0.2 gives the expected 3. A layer
  // that read the camera too early would still be at 2.
  cam->gameObject().AddComponent<StepMover>()->step = {5, 0, 0};
  Step();
  ExpectNear(layer->transform().position(), {3, 2.5f, 4});
}

TEST_F(ParallaxTest, AMoveLayerAddsItsShareOfTheCamerasHorizontalMovement) {
  engine::Camera* cam = MakeCamera("Camera", {1, 1, -10}, false);
  auto* layer = CreateWith<ParallaxMove>("Layer");
  layer->cameraTransform = &cam->gameObject();
  layer->speedCoefficient = 0.5f;
  layer->transform().SetPosition({0, 3, 2});
  // Start records the camera at x 1, so this first frame sees no movement and the layer stays at
  // 0.
  Step();
  cam->transform().SetPosition({5, 9, -10});
  Step();
  // The camera moved by 4, and half of that is 2. Its change in y from 1 to 9 must leave the
  // layer's y alone.
  ExpectNear(layer->transform().position(), {2, 3, 2});
  Step();  // the camera stood still
  ExpectNear(layer->transform().position(), {2, 3, 2});
  cam->transform().SetPosition({3, 9, -10});
  Step();
  // Movement back counts as well: (3 - 5) * 0.5 takes the layer from 2 to 1.
  ExpectNear(layer->transform().position(), {1, 3, 2});
}

TEST_F(ParallaxTest, DraggingTheParallaxCameraFollowsTheFingerBetweenItsLimits) {
  auto* controller = CreateWith<Interfaces::Interactable::InteractionController>("Room");
  engine::Camera* still = MakeCamera("StaticCamera", {0, 0, -10}, false);
  // The view is 10 units high, twice the orthographic size, and 1080 / 10 gives the 108.
  still->orthographicSize = 5;  // 108 pixels per world unit on 1920 x 1080
  controller->staticCamera = still;
  engine::Camera* moved = MakeCamera("RoomCamera", {1, 2, -10}, false);
  auto* pan = CreateWith<ParallaxCameraObject>("Pan");
  pan->cameraTransform = &moved->gameObject();
  pan->limitLeft = -2;
  pan->limitRight = 4;
  Step();

  // World x 0 lies at the screen's centre, pixel 960, because the static camera stands at x 0.
  auto screenX = [](float worldX) { return Vector3{960 + worldX * 108, 540, 0}; };
  pan->MouseDown(screenX(0));
  ExpectNear(pan->objectStartPosition, {1, 2, -10});
  moved->transform().SetPosition({1, 7, -3});  // y and z come back to those of the press
  struct Case {
    float fingerX, cameraX;
  };
  // The camera should be at 1 minus the finger's x, held within -2 and 4: -5 would give 6 and
  // stops at 4, and 5 would give -4 and stops at -2. Returning to -2 after the limit gives 3
  // again, since the position is counted from the press and not from the last drag.
  for (Case c : {Case{-2, 3}, Case{-5, 4}, Case{-2, 3}, Case{1, 0}, Case{5, -2}, Case{2.5f, -1.5f}}) {
    SCOPED_TRACE(::testing::Message() << "finger at " << c.fingerX);
    pan->MouseDrag(screenX(c.fingerX));
    ExpectNear(moved->transform().position(), {c.cameraX, 2, -10}, 1e-3f);
  }
}

TEST_F(ParallaxTest, TheEditorShowsAndSetsTheLayerSpeedsAndResetsPositions) {
  engine::SceneObject* cam = Create("Camera");
  cam->transform().SetPosition({1, 0, -10});
  auto* editor = CreateWith<ParallaxEditor>("Editor");
  editor->cameraTrans = cam;
  for (int i = 0; i < 2; ++i) {
    auto* move = CreateWith<ParallaxMove>("Layer" + std::to_string(i));
    // The speeds are 0.125 and 0.25. The movers get no camera, so they do not move the layers
    // themselves.
    move->speedCoefficient = 0.125f * float(i + 1);
    move->transform().SetPosition({float(i), 1, 0});
    editor->parallaxMove.push_back(move);
    editor->layers.push_back(&move->gameObject());
    editor->texts.push_back(CreateWith<engine::Text>("Text" + std::to_string(i)));
    editor->sliders.push_back(CreateWith<engine::Slider>("Slider" + std::to_string(i)));
  }
  // Runs the editor's Start, which fills the texts and sliders and stores the positions that are
  // restored below.
  Step();
  // 0.125 is exact in binary, so this is a true half and must round up to 0.13.
  EXPECT_EQ(editor->texts[0]->text, "0.13");
  EXPECT_EQ(editor->texts[1]->text, "0.25");
  EXPECT_FLOAT_EQ(editor->sliders[1]->value(), 0.25f);

  // The slider tells its listeners inside SetValue, so the text and speed are checked without
  // another frame. Layer 0 must keep its speed.
  editor->sliders[1]->SetValue(0.8f);
  EXPECT_EQ(editor->texts[1]->text, "0.80");
  EXPECT_FLOAT_EQ(editor->parallaxMove[1]->speedCoefficient, 0.8f);
  EXPECT_FLOAT_EQ(editor->parallaxMove[0]->speedCoefficient, 0.125f);

  cam->transform().SetPosition({6, 0, -10});
  editor->layers[0]->transform().SetPosition({9, 9, 9});
  editor->ResetPositions();
  ExpectNear(cam->transform().position(), {1, 0, -10});
  ExpectNear(editor->layers[0]->transform().position(), {0, 1, 0});
  // This layer was not moved, and the reset must leave it where it started.
  ExpectNear(editor->layers[1]->transform().position(), {1, 1, 0});
}

TEST_F(ParallaxTest, TheEditorShowsTwoDecimalsWithHalvesAwayFromZero) {
  struct Case {
    float value;
    const char* shown;
  };
  // -0.001 rounds to zero and must lose its sign, while -0.125 keeps it; 1.999 carries over into
  // the whole number.
  for (Case c : {Case{0, "0.00"}, Case{0.5f, "0.50"}, Case{0.125f, "0.13"}, Case{-0.125f, "-0.13"},
                 Case{1.999f, "2.00"}, Case{-0.001f, "0.00"}, Case{12.3456f, "12.35"}})
    EXPECT_EQ(ParallaxEditor::Format(c.value), c.shown) << c.value;
}

}  // namespace
