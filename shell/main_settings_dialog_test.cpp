/*
 * Tests both settings screens with preferences kept in a temporary folder: the switches across an
 * engine restart, the missing sound manager, the rate button, and the way home from a replayed
 * level. Make builds a screen and Faces turns its four switch objects into one string to compare.
 * The sound and music flags are static and outlive an engine restart, so the fixture and the
 * relaunch test set them by hand.
 */
#include "shell/main_settings_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/paths.h"
#include "engine/data/preferences.h"
#include "engine/testing/temp_folder.h"
#include "shell/game_details.h"
#include "shell/menu_test_fixture.h"
#include "shell/settings_dialog.h"

namespace shell_testing {
namespace {

using engine::Preferences;

// Saves go to a data folder, so that a relaunch reads them back.
class SettingsTest : public MenuFixture {
 protected:
  // The data folder is set before the restart so that the new engine reads from it. The base
  // fixture has already made a hub, but that one belonged to the engine just replaced, so it is
  // made again.
  SettingsTest() {
    engine::Paths::SetDataFolder(data.path());
    RestartEngine();
    Hub();
    SoundManager::soundOn = SoundManager::musicOn = true;
  }
  ~SettingsTest() override {
    // The engine is replaced while the temporary folder still exists: `data` is destroyed only
    // after this body has run.
    RestartEngine();
    engine::Paths::SetDataFolder({});
    SoundManager::soundOn = SoundManager::musicOn = true;
  }

  // The settings screen's component with its four faces, woken now.
  template <class T>
  T* Make() {
    // Stays inactive until its references are filled, because OnEnable already uses them.
    engine::SceneObject* o = scene().CreateInactiveObject("Settings");
    auto* s = o->AddComponent<T>();
    for (auto [slot, name] : {std::pair{&s->soundOn, "sound on"}, {&s->soundOff, "sound off"},
                              {&s->musicOn, "music on"}, {&s->musicOff, "music off"}})
      *slot = Create(name, o);
    // The branch is dropped when T is another screen, which therefore need not have these fields.
    if constexpr (std::is_same_v<T, MainSettingsDialog>) {
      s->rateButton = Create("Rate", o);
      s->unlockButton = Create("Unlock", o);
      s->gameDetails = &details;
    }
    o->SetActive(true);
    return s;
  }
  // Names the active faces in a fixed order, joined by spaces; with sound on and music off the
  // result is "sound on music off".
  template <class T>
  static std::string Faces(const T* s) {
    std::string out;
    for (const auto& face : {s->soundOn, s->soundOff, s->musicOn, s->musicOff})
      if (face->activeSelf()) out += (out.empty() ? "" : " ") + face->name();
    return out;
  }

  engine::testing::TempFolder data;
  GameDetails details;
};

TEST_F(SettingsTest, TheSoundAndMusicSwitchesAreStoredAndRestoredOnRelaunch) {
  CreateWith<SoundManager>("Sounds");
  auto* settings = Make<MainSettingsDialog>();
  EXPECT_EQ(Faces(settings), "sound on music on");
  settings->ToggleMusic();
  EXPECT_EQ(Faces(settings), "sound on music off");
  // Three flips starting from on: off, on, off.
  settings->ToggleSound();
  settings->ToggleSound();
  settings->ToggleSound();
  EXPECT_EQ(Faces(settings), "sound off music off");
  // Off is stored as a missing key; switching the sound back on, at the end of this test, makes
  // its key appear.
  EXPECT_FALSE(Preferences::HasKey("SoundOn"));
  EXPECT_FALSE(Preferences::HasKey("MusicOn"));

  RestartEngine();  // quit and launch again
  // Both flags are put back to on, so the off values expected below can only come from the stored
  // preferences.
  SoundManager::soundOn = SoundManager::musicOn = true;
  Hub();
  CreateWith<SoundManager>("Sounds");
  EXPECT_FALSE(SoundManager::soundOn);
  EXPECT_FALSE(SoundManager::musicOn);
  auto* inGame = Make<SettingsDialog>();
  EXPECT_EQ(Faces(inGame), "sound off music off");
  inGame->ToggleSound();
  EXPECT_EQ(Faces(inGame), "sound on music off");
  EXPECT_TRUE(Preferences::HasKey("SoundOn"));
}

TEST_F(SettingsTest, WithoutASoundManagerTheSwitchesStayAndTheFaultIsLogged) {
  auto* settings = Make<MainSettingsDialog>();
  settings->ToggleSound();
  EXPECT_EQ(Faces(settings), "sound on music on");
  EXPECT_EQ(log.Count("SoundManager missing"), 1);
}

TEST_F(SettingsTest, TheMainSettingsHoldTheFirstPlayPointerBackWhileOpenAndRateOnce) {
  auto* settings = Make<MainSettingsDialog>();
  EXPECT_EQ(Preferences::GetInt("spinWheel"), 0);
  EXPECT_FALSE(settings->unlockButton->activeSelf());
  EXPECT_TRUE(settings->rateButton->activeSelf());
  settings->RateGame();
  EXPECT_FALSE(settings->rateButton->activeSelf());
  EXPECT_EQ(Preferences::GetString("GameRated"), "aaa");
  settings->gameObject().SetActive(false);
  EXPECT_EQ(Preferences::GetInt("spinWheel"), 1);
  // Shown by hand, so that reopening the screen has something to hide.
  settings->rateButton->SetActive(true);
  settings->gameObject().SetActive(true);
  EXPECT_FALSE(settings->rateButton->activeSelf());  // and on every later opening
}

TEST_F(SettingsTest, TheInGameSettingsHideTheSettingsButtonAndHomeLeavesAReplayedLevel) {
  auto* blur = CreateWith<RecordingBlur>("Blur");
  Launch({{"L1", LevelState::Completed}, {"L2", LevelState::Active}});
  // L1 is completed and L2 is the active level, so going home from here has to load L2 again.
  order->SpawnLevelByIndex(0, false);  // a replay
  RunFor(1.1);
  engine::SceneObject* button = Create("Settings button");
  engine::SceneObject* o = scene().CreateInactiveObject("In-game settings");
  auto* settings = o->AddComponent<SettingsDialog>();
  settings->settingsButton = button;
  o->SetActive(true);
  EXPECT_FALSE(button->activeSelf());
  // Drops what was recorded during the launch, leaving only the calls made by the home button.
  blur->calls.clear();
  settings->HomeButtonClicked();
  EXPECT_EQ(Loaded(), "L2");
  EXPECT_THAT(blur->calls, ::testing::ElementsAre("show over next hide"));
  o->SetActive(false);
  EXPECT_TRUE(button->activeSelf());
}

}  // namespace
}  // namespace shell_testing
