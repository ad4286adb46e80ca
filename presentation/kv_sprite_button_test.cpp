/*
 * Drives a button through the UI system's pointers and checks its look, flags, overlay and events.
 * The fixture provides a screen of known size, a main camera and named sprites, so a pointer at
 * the screen centre hits the button and one near the corner misses it. Each pointer change is
 * followed by one engine step, which delivers the events. Counters attached to the enter and exit
 * events show how often each fired.
 */
#include "presentation/kv_sprite_button.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/engine_fixture.h"
#include "engine/ui/ui_system.h"
#include "level/zones/skip_adding_zoom_zone_material.h"

namespace {

// Owns the sprites for the whole test, since the button and its renderer are handed plain pointers
// to them. `renderer` belongs to the button made last.
class KvSpriteButtonTest : public engine::testing::EngineFixture {
 protected:
  KvSpriteButtonTest() {
    engine::Screen::SetSize(1920, 1080);
    engine::SceneObject* cam = Create("Main Camera");
    cam->SetTag(engine::Camera::kMainCameraTag);
    cam->transform().SetPosition({0, 0, engine::Camera::kDefaultZ});
    cam->AddComponent<engine::Camera>();
    normal = std::make_unique<engine::Sprite>("Normal");
    pressed = std::make_unique<engine::Sprite>("Pressed");
    over = std::make_unique<engine::Sprite>("Over");
    glowSprite = std::make_unique<engine::Sprite>("Glow");
  }

  KvSpriteButton* MakeButton(bool additive) {
    engine::SceneObject* o = Create("Button");
    // The object stays inactive while its fields are filled in, because waking reads `useAdditive`
    // and the overlay settings. Activating it at the end builds the overlay from the finished
    // setup.
    o->SetActive(false);
    renderer = o->AddComponent<engine::SpriteRenderer>();
    renderer->sortingLayerName = "Default";
    renderer->sortingOrder = 4;
    o->AddComponent<engine::BoxCollider2D>();
    auto* b = o->AddComponent<KvSpriteButton>();
    b->normalSprite = normal.get();
    b->pressedSprite = pressed.get();
    b->pressedSpriteColor = {0.5f, 0.5f, 0.5f, 1};
    b->overSprite = over.get();
    b->useAdditive = additive;
    b->additiveSprite = glowSprite.get();
    b->addittiveColor = {1, 1, 0, 0.5f};
    // An event needs an entry before a listener can be attached, so one is added first.
    b->onMouseEnter.events.emplace_back();
    b->onMouseEnter.events.back().eventToInvoke.AddListener([this] { ++entered; });
    b->onMouseExit.events.emplace_back();
    b->onMouseExit.events.back().eventToInvoke.AddListener([this] { ++exited; });
    o->SetActive(true);
    return b;
  }
  // The mouse pointer at the button (the screen centre) or off it, held or not.
  void Mouse(bool onButton, bool held) {
    engine::UiSystem::get().SetPointer(engine::UiSystem::kMousePointer, onButton ? centre : engine::Vector2{50, 50},
                                       held, false);
    Step();
  }
  const engine::Sprite* look() const { return renderer->sprite.get(); }

  const engine::Vector2 centre{960, 540};
  std::unique_ptr<engine::Sprite> normal, pressed, over, glowSprite;
  engine::SpriteRenderer* renderer = nullptr;
  int entered = 0, exited = 0;
};

// Follows one full visit: enter, press, release, leave. The overlay's order is the button's 4 plus
// 1.
TEST_F(KvSpriteButtonTest, HoverPressAndReleaseSwapTheLooksAndTheOverlay) {
  KvSpriteButton* b = MakeButton(true);
  engine::SpriteRenderer* overlay = b->additiveRenderer.get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->gameObject().name(), "Button_additive");
  EXPECT_EQ(overlay->transform().parent(), &b->transform());
  EXPECT_EQ(overlay->sortingOrder, 5);
  EXPECT_EQ(overlay->sprite.get(), glowSprite.get());
  EXPECT_EQ(overlay->color, (engine::Color{1, 1, 0, 0.5f}));
  EXPECT_NE(overlay->GetComponent<SkipAddingZoomZoneMaterial>(), nullptr);
  EXPECT_FALSE(overlay->enabled());
  EXPECT_EQ(look(), normal.get());

  Mouse(true, false);
  EXPECT_EQ(entered, 1);
  EXPECT_TRUE(b->overSp);
  EXPECT_TRUE(overlay->enabled());
  EXPECT_EQ(look(), over.get());

  // Pressing hides the overlay although the pointer is still over the button; the release below
  // brings it back.
  Mouse(true, true);
  EXPECT_TRUE(b->click);
  EXPECT_FALSE(overlay->enabled());
  EXPECT_EQ(look(), pressed.get());
  EXPECT_EQ(renderer->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));

  Mouse(true, false);
  EXPECT_FALSE(b->click);
  EXPECT_TRUE(overlay->enabled());
  EXPECT_EQ(look(), over.get());
  // White here shows that the release replaced the grey pressed tint as well as the sprite.
  EXPECT_EQ(renderer->color, engine::Color::white());

  Mouse(false, false);
  EXPECT_EQ(exited, 1);
  EXPECT_FALSE(b->overSp);
  EXPECT_FALSE(overlay->enabled());
  EXPECT_EQ(look(), normal.get());
  // Pressing and releasing in place did not count as a second entry.
  EXPECT_EQ(entered, 1);
}

TEST_F(KvSpriteButtonTest, APressDraggedOffReturnsToNormalWhenThePointerLeavesAndTheReleaseDoesNothing) {
  KvSpriteButton* b = MakeButton(false);
  Mouse(true, false);
  Mouse(true, true);
  ASSERT_EQ(look(), pressed.get());
  // The pointer leaves with the button still held. That clears `click`, so the later release has
  // nothing to finish.
  Mouse(false, true);
  EXPECT_EQ(exited, 1);
  EXPECT_FALSE(b->click);
  EXPECT_EQ(look(), normal.get());
  renderer->sprite = over.get();  // anything the release did would show
  Mouse(false, false);
  EXPECT_EQ(look(), over.get());
  // Without `useAdditive` no overlay is created.
  EXPECT_EQ(b->additiveRenderer.get(), nullptr);
}

// A touch has no hover phase, so one step brings both entry and press. The entry must come first:
// with a press already held it would be ignored and the counter would stay at 0.
TEST_F(KvSpriteButtonTest, ATouchEntersAtItsPressAndLeavesWhenLifted) {
  KvSpriteButton* b = MakeButton(false);
  engine::UiSystem& ui = engine::UiSystem::get();
  ui.SetPointer(0, centre, true);
  Step();
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(look(), pressed.get());
  // Lifting the finger also ends the hover, so the button goes back to normal and not to the hover
  // look.
  ui.SetPointer(0, centre, false);
  Step();
  EXPECT_EQ(exited, 1);
  EXPECT_FALSE(b->click);
  EXPECT_EQ(look(), normal.get());
}

TEST_F(KvSpriteButtonTest, TheLookOptionsAndAMissingRenderer) {
  KvSpriteButton* b = MakeButton(false);
  b->dontChangeSprite = true;
  // Enters and presses in a single step. The sprite stays, yet the press is still recorded.
  Mouse(true, true);
  EXPECT_EQ(look(), normal.get());
  EXPECT_TRUE(b->click);
  // Enabling resets the look unless told not to.
  b->dontChangeSprite = false;
  // Gives the button a look that enabling would replace, so a skipped reset can be told from one
  // that ran.
  b->SetSprite(over.get(), engine::Color::white());
  b->dontShow = true;
  b->SetEnabled(false);
  b->SetEnabled(true);
  EXPECT_EQ(look(), over.get());
  // The press survives as well, because `dontShow` skips the whole reset.
  EXPECT_TRUE(b->click);
  b->dontShow = false;
  b->SetEnabled(false);
  b->SetEnabled(true);
  EXPECT_EQ(look(), normal.get());
  EXPECT_FALSE(b->click);

  // No renderer was assigned and the object has none, so waking reports the error once.
  CreateWith<KvSpriteButton>("Bare")->useAdditive = true;
  EXPECT_EQ(log.Count("KV: There is no sprite renderer component!"), 1);
}

}  // namespace
