#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

// A mixer like the game's: Master with Music and UISounds under it, the music level on an
// exposed parameter, and two snapshots.
class MixerTest : public testing::EngineFixture {
 protected:
  MixerTest() {
    master = std::make_unique<AudioMixerGroup>();
    master->SetName("Master");
    music = std::make_unique<AudioMixerGroup>();
    music->SetName("Music");
    music->parent = master.get();
    music->volumeParameter = "MusicVolume";
    ui = std::make_unique<AudioMixerGroup>();
    ui->SetName("UISounds");
    ui->parent = master.get();
    ui->volumeParameter = "UIVolume";
    standard = std::make_unique<AudioMixerSnapshot>();
    standard->SetName("Standard");
    standard->values = {{"MusicVolume", 0, false}, {"UIVolume", 0, false}};
    musicOff = std::make_unique<AudioMixerSnapshot>();
    musicOff->SetName("MusicOff");
    musicOff->values = {{"MusicVolume", -80, false}};
    mixer.groups = {master.get(), music.get(), ui.get()};
    mixer.snapshots = {standard.get(), musicOff.get()};
    mixer.parameters = {{"MusicVolume", 0, true}, {"UIVolume", 0, false}};
    mixer.OnEnable();
  }
  AudioMixer mixer;
  std::unique_ptr<AudioMixerGroup> master, music, ui;
  std::unique_ptr<AudioMixerSnapshot> standard, musicOff;
};

TEST_F(MixerTest, SnapshotTransitionReachesItsValuesAfterItsTime) {
  EXPECT_EQ(mixer.currentSnapshot(), standard.get());
  musicOff->TransitionTo(1);
  EXPECT_EQ(mixer.currentSnapshot(), musicOff.get());
  RunFor(0.5);
  EXPECT_FLOAT_EQ(mixer.ParameterValue("MusicVolume"), -40);
  EXPECT_FALSE(mixer.transitionDone());
  RunFor(0.5);
  EXPECT_FLOAT_EQ(mixer.ParameterValue("MusicVolume"), -80);
  EXPECT_TRUE(mixer.transitionDone());
  EXPECT_FLOAT_EQ(music->gain(), 0);
  EXPECT_FLOAT_EQ(ui->gain(), 1);

  // Back halfway, then interrupted: the next transition starts where the first one stood.
  standard->TransitionTo(1);
  RunFor(0.25);
  EXPECT_FLOAT_EQ(mixer.ParameterValue("MusicVolume"), -60);
  musicOff->TransitionTo(0.5);
  RunFor(0.25);
  EXPECT_FLOAT_EQ(mixer.ParameterValue("MusicVolume"), -70);
  RunFor(0.25);
  EXPECT_FLOAT_EQ(mixer.ParameterValue("MusicVolume"), -80);

  // A transition of 0 lands at once; time scale does not slow transitions.
  Time::SetTimeScale(0);
  standard->TransitionTo(0);
  EXPECT_FLOAT_EQ(mixer.ParameterValue("MusicVolume"), 0);
  musicOff->TransitionTo(1);
  RunFor(1);
  EXPECT_FLOAT_EQ(mixer.ParameterValue("MusicVolume"), -80);
}

TEST_F(MixerTest, GroupsByPathAndExposedParameters) {
  ASSERT_EQ(mixer.FindMatchingGroups("Music").size(), 1u);
  EXPECT_EQ(mixer.FindMatchingGroups("Music")[0], music.get());
  EXPECT_EQ(mixer.FindMatchingGroups("Master/UISounds")[0], ui.get());
  EXPECT_EQ(mixer.FindMatchingGroups("Master").size(), 3u);
  EXPECT_TRUE(mixer.FindMatchingGroups("Sounds").empty());
  EXPECT_EQ(music->path(), "Master/Music");

  float v = 1;
  EXPECT_TRUE(mixer.SetFloat("MusicVolume", -6.0206f));
  EXPECT_TRUE(mixer.GetFloat("MusicVolume", v));
  EXPECT_FLOAT_EQ(v, -6.0206f);
  EXPECT_NEAR(music->gain(), 0.5f, 1e-4);
  // An exposed value set from code holds over snapshots until cleared.
  musicOff->TransitionTo(0);
  EXPECT_NEAR(music->gain(), 0.5f, 1e-4);
  EXPECT_TRUE(mixer.ClearFloat("MusicVolume"));
  EXPECT_FLOAT_EQ(music->gain(), 0);
  EXPECT_FALSE(mixer.SetFloat("UIVolume", -10));  // not exposed
  EXPECT_FALSE(mixer.GetFloat("Nothing", v));
}

TEST_F(MixerTest, SourcesPlayOnTheClockAndAreRecorded) {
  AudioClip door("door_open", 0.5f), song("song_001", 1.0f);
  auto* src = Create("door")->AddComponent<AudioSource>();
  src->playOnAwake = false;
  src->clip = &door;
  src->outputAudioMixerGroup = ui.get();
  src->volume = 0.5f;
  AudioSystem& audio = AudioSystem::get();

  src->Play();
  EXPECT_TRUE(src->isPlaying());
  RunFor(0.25);
  EXPECT_FLOAT_EQ(src->time(), 0.25f);
  // Playing again restarts from the beginning.
  src->Play();
  EXPECT_FLOAT_EQ(src->time(), 0);
  RunFor(0.25);
  src->Pause();
  RunFor(1);
  EXPECT_FLOAT_EQ(src->time(), 0.25f);
  src->UnPause();
  RunFor(0.25);
  EXPECT_FALSE(src->isPlaying());  // ended at 0.5 s
  EXPECT_FLOAT_EQ(src->effectiveVolume(), 0.5f);
  src->mute = true;
  EXPECT_FLOAT_EQ(src->effectiveVolume(), 0);

  // A looping source wraps; a one-shot plays beside it; deactivation stops everything.
  // playOnAwake starts it when its object becomes active.
  SceneObject* musicObj = scene().CreateInactiveObject("music");
  auto* music = musicObj->AddComponent<AudioSource>();
  music->clip = &song;
  music->loop = true;
  musicObj->SetActive(true);
  RunFor(1.25);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->time(), 0.25f);
  music->PlayOneShot(&door);
  EXPECT_EQ(music->oneShotCount(), 1);
  music->gameObject().SetActive(false);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(music->oneShotCount(), 0);

  EXPECT_EQ(audio.PlayedClips(), (std::vector<std::string>{"door_open", "door_open", "song_001", "door_open"}));
  ASSERT_FALSE(audio.events().empty());
  EXPECT_EQ(audio.events().back().kind, AudioEventKind::Stop);
  EXPECT_EQ(audio.events().back().source, "music");
}

// A long run keeps a bounded record: the latest events, in order, and never more than the limit.
TEST_F(MixerTest, ThePlaybackRecordStaysBoundedOverALongRun) {
  AudioClip click("click", 0.01f);
  auto* src = Create("button")->AddComponent<AudioSource>();
  src->playOnAwake = false;
  src->clip = &click;
  AudioSystem& audio = AudioSystem::get();
  audio.ClearEvents();
  const int plays = int(AudioSystem::kRecordLimit) * 3 + 7;
  for (int i = 0; i < plays; ++i) {
    src->Play();
    Step();  // the click ends within the frame: an end follows each play
  }
  EXPECT_LE(audio.events().size(), AudioSystem::kRecordLimit);
  EXPECT_GE(audio.events().size(), AudioSystem::kRecordLimit / 2);
  EXPECT_EQ(audio.events().back().kind, AudioEventKind::End);
  EXPECT_EQ(audio.events().back().frame, Time::frameCount());
  for (size_t i = 1; i < audio.events().size(); ++i)
    ASSERT_LE(audio.events()[i - 1].frame, audio.events()[i].frame) << i;
}

}  // namespace
}  // namespace engine
