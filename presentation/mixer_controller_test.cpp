/*
 * Checks which snapshot the controller picks for the states of the switches, how long the mixer
 * takes to get there, and how ads and a missing snapshot are handled. The fixture supplies the
 * mixer and its snapshots, and since the switches are static the tests write them straight into
 * SoundManager. currentSnapshot names the target as soon as a transition starts, while
 * transitionDone tells whether it has finished, so the two are checked apart.
 */
#include "presentation/mixer_controller.h"

#include <gtest/gtest.h>

#include "presentation/sound_test_fixture.h"

namespace {

using engine::Preferences;
using sound_testing::SoundFixture;

class MixerControllerTest : public SoundFixture {
 protected:
  MixerControllerTest() { controller = MakeMixerController(); }
  MixerController* controller = nullptr;
};

TEST_F(MixerControllerTest, TheSwitchesAndTheDialogFlagPickTheSnapshot) {
  struct Case {
    bool music, sound, dialog;
    engine::AudioMixerSnapshot* expected;
  };
  // The last four rows pin down that a dialog changes nothing while the music is off.
  const Case cases[] = {
      {true, true, false, standard.get()},       {true, true, true, standardDialog.get()},
      {true, false, false, soundOff.get()},      {true, false, true, musicOnDialog.get()},
      {false, true, false, musicOff.get()},      {false, true, true, musicOff.get()},
      {false, false, false, allOff.get()},       {false, false, true, allOff.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "music " << c.music << " sound " << c.sound << " dialog " << c.dialog);
    SoundManager::musicOn = c.music;
    SoundManager::soundOn = c.sound;
    controller->dialogShown = c.dialog;
    EXPECT_EQ(controller->ChosenSnapshot(), c.expected);
    controller->SoundSettingsChanged();
    EXPECT_EQ(mixer->currentSnapshot(), c.expected);
    // Lets the 1 s transition run out, so the next case starts from a settled mixer.
    RunFor(1);
    EXPECT_TRUE(mixer->transitionDone());
  }
}

TEST_F(MixerControllerTest, ADialogMovesTheMixerOverOneSecondAndBack) {
  SoundManager::soundOn = false;
  controller->DialogShown();
  EXPECT_EQ(mixer->currentSnapshot(), musicOnDialog.get());
  // Stops half way through the 1 s transition, which must still be running.
  RunFor(0.5);
  EXPECT_FALSE(mixer->transitionDone());
  EXPECT_FLOAT_EQ(mixer->ParameterValue("LevelVolume"), -40);
  RunFor(0.5);
  EXPECT_TRUE(mixer->transitionDone());
  EXPECT_FLOAT_EQ(mixer->ParameterValue("MusicVolume"), -10);
  controller->DialogClosed();
  EXPECT_FALSE(controller->dialogShown);
  EXPECT_EQ(mixer->currentSnapshot(), soundOff.get());
}

TEST_F(MixerControllerTest, TheRadioSilencesTheMusicWithAHalfSecondTransition) {
  SoundManager::radioOn = true;
  // The open dialog must have no effect here, since the radio branch comes first.
  controller->DialogShown();
  EXPECT_EQ(mixer->currentSnapshot(), musicOff.get());
  RunFor(0.5);
  EXPECT_TRUE(mixer->transitionDone());
  SoundManager::soundOn = false;
  controller->MoveToSnapshot();
  EXPECT_EQ(mixer->currentSnapshot(), allOff.get());
}

TEST_F(MixerControllerTest, AnAdBlocksBothSwitchesOnceAndTheUnblockRestoresThePlayersChoice) {
  SoundManager* m = MakeManager();
  m->SetMusic(false);  // the player's choice: sound on, music off
  controller->BlockSoundsForAds();
  EXPECT_FALSE(SoundManager::soundOn);
  EXPECT_FALSE(SoundManager::musicOn);
  EXPECT_TRUE(controller->soundsBlockedForAds());
  EXPECT_EQ(mixer->currentSnapshot(), allOff.get());
  controller->BlockSoundsForAds();  // a second block while blocked is ignored
  // Had the second block saved again, this would be false, as the switches were already off.
  EXPECT_TRUE(controller->soundStateBeforeAds);
  controller->UnblockSoundsForAds();
  EXPECT_TRUE(SoundManager::soundOn);
  EXPECT_FALSE(SoundManager::musicOn);
  EXPECT_EQ(mixer->currentSnapshot(), musicOff.get());
  // The preferences were never touched by either.
  EXPECT_TRUE(Preferences::HasKey("SoundOn"));
  // The presence of the key is what counts here: MusicOn is absent after SetMusic(false), and
  // neither the block nor the unblock has written it back.
  EXPECT_FALSE(Preferences::HasKey("MusicOn"));

  // An unblock with no block before it leaves the switches alone.
  controller->UnblockSoundsForAds();
  EXPECT_TRUE(SoundManager::soundOn);
  EXPECT_FALSE(SoundManager::musicOn);
}

TEST_F(MixerControllerTest, AMissingSnapshotIsLoggedAndTheMixerStays) {
  // With both switches off allOffSnapshot is picked, so clearing that field leads to the warning
  // branch, and the mixer keeps the snapshot it started with.
  controller->allOffSnapshot.reset();
  SoundManager::soundOn = SoundManager::musicOn = false;
  controller->MoveToSnapshot();
  EXPECT_EQ(mixer->currentSnapshot(), standard.get());
  EXPECT_EQ(log.CountContaining("allOffSnapshot is not set", engine::LogLevel::Warning), 1);
}

TEST_F(MixerControllerTest, TheLastControllerToWakeIsTheInstance) {
  EXPECT_EQ(MixerController::instance.get(), controller);
  MixerController* later = MakeMixerController();
  // Awake replaces instance without asking whether one is already set.
  EXPECT_EQ(MixerController::instance.get(), later);
}

}  // namespace
