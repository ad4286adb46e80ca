/*
 * Checks how SDL events come out as the engine's touches, mouse buttons, pointer, wheel and keys.
 * The helpers fill in an SDL event and hand it to the source's Handle; after a Step the test reads
 * the result through Input. Events sent between two Steps are seen together. Phases such as Began
 * and Ended last for one Step, which is why some tests step twice.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backend/sdl/sdl_input_source.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/testing/engine_fixture.h"

namespace engine::sdl {
namespace {

// SDL events built by hand, fed to the window's input source as the window runner does, in a
// 400 x 200 window.
class SdlInputSourceTest : public testing::EngineFixture {
 protected:
  // The input system takes ownership of the source, so a plain pointer is kept before the move for
  // the helpers to feed it.
  SdlInputSourceTest() {
    auto source = std::make_unique<SdlInputSource>();
    input = source.get();
    input->SetWindowSize(400, 200);
    engine().GetSystem<InputSystem>().SetSource(std::move(source));
  }

  // A `which` of SDL_TOUCH_MOUSEID marks the event as the mouse copy of a touch; the default 0
  // stands for a real mouse.
  void Motion(int x, int y, uint32_t which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    input->Handle(e);
  }
  void Button(bool down, int x, int y, uint8_t button = SDL_BUTTON_LEFT, uint32_t which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    input->Handle(e);
  }
  void Key(bool down, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    input->Handle(e);
  }
  void Finger(uint32_t type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    input->Handle(e);
  }

  // Ids in the order Input lists the touches, which the ElementsAre checks depend on.
  std::vector<int> FingerIds() const {
    std::vector<int> ids;
    for (const Touch& t : Input::touches()) ids.push_back(t.fingerId);
    return ids;
  }

  SdlInputSource* input = nullptr;
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(SdlInputSourceTest, TheLeftButtonIsFingerZeroAndThePrimaryButton) {
  Motion(99, 49);
  Step();
  // Pixel (99, 49) from the top left is the point (99.5, 150.5) from the bottom left.
  testing::ExpectNear(Vector2(Input::mousePosition()), {99.5f, 150.5f});
  EXPECT_EQ(Input::touchCount(), 0);

  Button(true, 99, 49);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  Motion(119, 49);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The pointer went from x 99 to 119, and both ends get the same half pixel, leaving exactly 20.
  testing::ExpectNear(Input::GetTouch(0).deltaPosition, {20, 0});

  Button(false, 119, 49);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // A lifted touch is still listed, as Ended, in the Step of its lift and is gone one Step later.
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  testing::ExpectNear(Vector2(Input::mousePosition()), {119.5f, 150.5f});
}

TEST_F(SdlInputSourceTest, OtherButtonsAreMouseButtonsOnly) {
  Button(true, 10, 10, SDL_BUTTON_RIGHT);
  Button(true, 10, 10, SDL_BUTTON_MIDDLE);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButtonDown(2));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlInputSourceTest, ThePinchKeyAddsASecondFingerMirroredAboutTheCentre) {
  Key(true, SdlInputSource::kPinchKey);
  Button(true, 249, 99);  // 50 pixels right of the centre (200, 100)
  Step();
  ASSERT_THAT(FingerIds(), ElementsAre(0, 1));
  testing::ExpectNear(Input::GetTouch(0).position, {249.5f, 100.5f});
  testing::ExpectNear(Input::GetTouch(1).position, {150.5f, 99.5f});

  Motion(299, 99);  // drag outward: the fingers spread
  Step();
  // The fingers are at (299.5, 100.5) and (100.5, 99.5), so 199 apart across and 1 up; the length,
  // about 199.0025, is within the tolerance.
  EXPECT_NEAR((Input::GetTouch(0).position - Input::GetTouch(1).position).magnitude(), 199, 0.01);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);

  Key(false, SdlInputSource::kPinchKey);  // the second finger lifts, the first stays
  Step();
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  // Releasing the key queues an event for finger 1 only, so finger 0 has nothing new to report.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Step();
  EXPECT_THAT(FingerIds(), ElementsAre(0));

  Key(true, SdlInputSource::kPinchKey);  // pressed again while dragging: the finger comes back
  Step();
  EXPECT_THAT(FingerIds(), ElementsAre(0, 1));
  Button(false, 299, 99);  // the button lifts both
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

TEST_F(SdlInputSourceTest, ThePinchKeyAloneTouchesNothing) {
  Key(true, SdlInputSource::kPinchKey);
  // With the left button up, StartPinch has returned at once and the motion moves the pointer
  // only.
  Motion(10, 10);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputSourceTest, KeysEscapeIsTheBackKeyAndRepeatsAreDropped) {
  Key(true, SDLK_ESCAPE);
  Key(true, SDLK_ESCAPE, true);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  // A Step with no events tells the press itself, seen once, from the key being held.
  Step();
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  Key(false, SDLK_ESCAPE);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

  // Both ends of the letter and digit ranges are here, since KeyOf maps those by offset.
  const std::pair<SDL_Keycode, KeyCode> table[] = {
      {SDLK_a, KeyCode::A},         {SDLK_z, KeyCode::Z},          {SDLK_0, KeyCode::Alpha0},
      {SDLK_9, KeyCode::Alpha9},    {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_RETURN, KeyCode::Return},
      {SDLK_SPACE, KeyCode::Space}, {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_UP, KeyCode::UpArrow}};
  for (const auto& [sdl, key] : table) EXPECT_EQ(SdlInputSource::KeyOf(sdl), key) << SDL_GetKeyName(sdl);
  EXPECT_EQ(SdlInputSource::KeyOf(SDLK_F5), std::nullopt);
}

TEST_F(SdlInputSourceTest, TheWheelTurnsInNotches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = 2;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  input->Handle(e);
  Step();
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2);
  // Only the direction changes on the reused event. The reading is then -2 and not 0, so each Step
  // shows its own turn and no running total.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  input->Handle(e);
  Step();
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, -2);
}

TEST_F(SdlInputSourceTest, TouchScreenFingersComeAfterTheMouseFingersAndTheirMouseCopiesAreIgnored) {
  Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.5f);
  // SDL ids 7001 and 7002 become fingers 2 and 3; had the mouse copies sent between them been
  // taken, finger 0 would be listed too.
  Button(true, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  Motion(100, 100, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERDOWN, 7002, 0.75f, 0.5f);
  Step();
  EXPECT_THAT(FingerIds(), ElementsAre(2, 3));
  testing::ExpectNear(Input::GetTouch(0).position, {100, 100});
  Finger(SDL_FINGERUP, 7001, 0.25f, 0.5f);
  Step();
  Step();
  EXPECT_THAT(FingerIds(), ElementsAre(3));
  Finger(SDL_FINGERDOWN, 7003, 0.5f, 0.5f);  // the freed number is used again
  Step();
  // The new touch takes number 2 but is listed last, after the one still down.
  EXPECT_THAT(FingerIds(), ElementsAre(3, 2));
}

TEST_F(SdlInputSourceTest, LosingTheFocusCancelsFingersAndReleasesWhatIsHeld) {
  Key(true, SdlInputSource::kPinchKey);
  Key(true, SDLK_SPACE);
  Button(true, 10, 10);
  Step();
  input->CancelAll();
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Cancelled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Cancelled);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  Step();
  EXPECT_THAT(FingerIds(), IsEmpty());
  // The key was forgotten: pressing the button again is a single touch.
  Button(false, 10, 10);
  // The release above finds the button already let go by CancelAll and lifts nothing, so this
  // press opens a new finger 0.
  Button(true, 10, 10);
  Step();
  EXPECT_THAT(FingerIds(), ElementsAre(0));
}

}  // namespace
}  // namespace engine::sdl
