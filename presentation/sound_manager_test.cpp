/*
 * Exercises the sound manager end to end: start-up from saved switches, clip loading by level and
 * world, play, stop and fade calls, reaction entries and the mixer snapshots. Tests build the
 * manager through the shared fixture, call it, then advance frames by hand. Checks made before a
 * step see what a call does at once, and checks after it see loads, destruction and fades. A
 * second fixture starts with a level and its music already loaded, so reaction tests can play
 * sounds immediately.
 */
#include "presentation/sound_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/content_source.h"
#include "presentation/sound_test_fixture.h"

namespace {

using engine::Preferences;
using sound_testing::SoundFixture;
using ::testing::ElementsAre;
using Entry = ReactionObject::ReactionEvent;

// Adds nothing to the base fixture. Tests create the manager themselves, because some need it
// asleep on an inactive object or made after other set-up.
class SoundManagerTest : public SoundFixture {};

// Restarts the engine for each set of saved keys and checks the static switches, the mixer
// snapshot and what was written back. A switch is on when its key is present. The exception is the
// first run, where nothing is stored and both switches come up on.
TEST_F(SoundManagerTest, TheSwitchesComeFromThePresenceMarkersAndTheMixerFollowsAtWake) {
  struct Case {
    std::vector<const char*> present;
    bool soundOn, musicOn;
    engine::AudioMixerSnapshot* snapshot;
  };
  // The two standard rows differ in how they get there: the first has an empty store and takes the
  // defaults, the last reads both markers. With just the set-up marker present, the missing keys
  // mean off, hence the all-off snapshot.
  const Case cases[] = {
      {{}, true, true, standard.get()},  // first run
      {{"SetUpSoundFirstTime", "SoundOn"}, true, false, musicOff.get()},
      {{"SetUpSoundFirstTime", "MusicOn"}, false, true, soundOff.get()},
      {{"SetUpSoundFirstTime"}, false, false, allOff.get()},
      {{"SetUpSoundFirstTime", "SoundOn", "MusicOn"}, true, true, standard.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.present.size());
    RestartEngine();
    for (const char* key : c.present) Preferences::SetString(key, "sss");
    // Switches left the other way by an earlier run of the program part.
    SoundManager::soundOn = !c.soundOn;
    SoundManager::musicOn = !c.musicOn;
    // Puts the mixer on a snapshot that no case expects, so a match below proves that start-up
    // moved it.
    musicOnDialog->TransitionTo(0);
    // The controller is made first so that it already exists when the manager wakes and the mixer
    // has to follow.
    MakeMixerController();
    MakeManager();
    EXPECT_EQ(SoundManager::soundOn, c.soundOn);
    EXPECT_EQ(SoundManager::musicOn, c.musicOn);
    EXPECT_EQ(mixer->currentSnapshot(), c.snapshot);
    if (c.present.empty())
      for (const char* key : {"SetUpSoundFirstTime", "MusicOn", "SoundOn"}) EXPECT_EQ(Preferences::GetString(key), "sss");
    else
      EXPECT_EQ(Preferences::store().size(), c.present.size());  // nothing written on later runs
  }
}

TEST_F(SoundManagerTest, ASecondManagerRemovesItsOwnObject) {
  SoundManager* first = MakeAll();
  // Held by Ref because the object is about to go: the Ref tests false after the step, where a raw
  // pointer would dangle.
  engine::Ref<SoundManager> second = MakeManager("Second");
  EXPECT_TRUE(second->destroyThis);
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(SoundManager::instance.get(), first);
  EXPECT_FALSE(first->destroyThis);
}

TEST_F(SoundManagerTest, InterfaceSoundsArriveOnSourcesOfTheirOwnAndPlayById) {
  SoundManager* m = MakeAll();
  engine::AudioSource* button = m->GetSoundFromID(SoundItem::ButtonRegular);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->gameObject().name(), "ButtonRegular");
  // Sources hang under the manager, which lets later tests count loaded clips by counting its
  // children.
  EXPECT_EQ(button->transform().parent(), &m->transform());
  EXPECT_EQ(button->outputAudioMixerGroup.get(), ui.get());
  EXPECT_FALSE(button->playOnAwake);
  EXPECT_FALSE(button->isPlaying());
  EXPECT_EQ(m->mySoundPool->at(SoundItem::ButtonRegular).SoundType(), SoundManager::SoundType::UISounds);
  EXPECT_EQ(m->mySoundPool->at(SoundItem::ButtonRegular).volumeLevel, 1);
  EXPECT_FLOAT_EQ(m->GetSoundLength(SoundItem::ButtonRegular), 0.25f);

  // Playing again while it plays restarts the one source.
  m->PlaySound(SoundItem::ButtonRegular);
  RunFrames(4);
  EXPECT_GT(button->time(), 0);
  m->PlaySound(SoundItem::ButtonRegular);
  EXPECT_EQ(button->time(), 0);
  // The log gains an entry per start, so the restart shows up as a second play of the same clip.
  EXPECT_THAT(audio().PlayedClips(), ElementsAre("ButtonRegular", "ButtonRegular"));
  m->StopSound(SoundItem::ButtonRegular);
  EXPECT_FALSE(button->isPlaying());

  // An id whose clip is not loaded plays nothing and measures 0.
  m->PlaySound(SoundItem::door_open);
  m->PlaySound(SoundItem::door_open, true, 0.5f);
  m->FadeInSound(SoundItem::door_open, 1, 1);
  m->StopSound(SoundItem::door_open);
  EXPECT_EQ(m->GetSoundFromID(SoundItem::door_open), nullptr);
  EXPECT_EQ(m->GetSoundLength(SoundItem::door_open), 0);
  // Still the two button plays from above; the calls for the unloaded id added none.
  EXPECT_EQ(audio().PlayedClips().size(), 2u);
}

// On an inactive object the component is constructed but does not wake, so the optional pool holds
// no value. Calls by id and the stop-all call must cope with that quietly, without logging an
// error.
TEST_F(SoundManagerTest, BeforeWakeThereIsNoPoolAndNothingPlays) {
  engine::SceneObject* o = scene().CreateInactiveObject("Sleeping");
  auto* m = o->AddComponent<SoundManager>();
  EXPECT_FALSE(m->mySoundPool.has_value());
  m->PlaySound(SoundItem::ButtonRegular);
  m->StopSound(SoundItem::ButtonRegular);
  m->StopAllSounds();
  EXPECT_EQ(m->GetSoundLength(SoundItem::ButtonRegular), 0);
  EXPECT_EQ(log.ErrorCount(), 0);
}

// The exclusion applies to starting and fading, while stopping, measuring and looking up still
// find the pooled source. Both overloads of play and of fade-in are tried, since each has to
// refuse the id.
TEST_F(SoundManagerTest, TheAmbienceIdsAreNeverPlayedButCanBeStoppedAndMeasured) {
  SoundManager* m = MakeAll();
  m->LoadSoundsForLevel("Office_01");
  RunFrames(8);
  engine::AudioSource* ambience = m->GetSoundFromID(SoundItem::ambience_office_02);
  ASSERT_NE(ambience, nullptr);
  EXPECT_FLOAT_EQ(m->GetSoundLength(SoundItem::ambience_office_02), 30);
  m->PlaySound(SoundItem::ambience_office_02);
  m->PlaySound(SoundItem::ambience_office_02, true, 1);
  m->FadeInSound(SoundItem::ambience_office_02, 1, 1);
  m->FadeInSound(SoundItem::ambience_office_02, 1, true, 1);
  EXPECT_FALSE(ambience->isPlaying());
  EXPECT_TRUE(audio().PlayedClips().empty());

  // Started on the source directly, since the manager refuses to play this id.
  ambience->Play();
  // A fade of no length would stop the source at once, so playback surviving the frames below
  // means the id was refused, not that a fade was still under way.
  m->FadeOutSound(SoundItem::ambience_office_02, 0);
  m->FadeOutSoundAfter(SoundItem::ambience_office_02, 0, 0);
  RunFrames(2);
  EXPECT_TRUE(ambience->isPlaying());  // no fade reaches it either
  m->StopSound(SoundItem::ambience_office_02);
  EXPECT_FALSE(ambience->isPlaying());
}

// Follows one level change through its stages: the old entries leave the pool during the call,
// their objects disappear by the next step, and the new clips arrive over later frames. Interface
// sounds stay loaded throughout.
TEST_F(SoundManagerTest, ALevelChangeReleasesOnlyThatLevelsEffectsAndMusic) {
  SoundManager* m = MakeAll();
  m->LoadSoundsForLevel("Office_01");
  m->LoadMusicForWorld("Office_01");
  RunFrames(10);
  ASSERT_TRUE(Loaded(*m, SoundItem::door_open));
  ASSERT_TRUE(Loaded(*m, SoundItem::lamp_switch));
  ASSERT_TRUE(Loaded(*m, SoundItem::song_001));
  EXPECT_EQ(m->GetSoundFromID(SoundItem::door_open)->outputAudioMixerGroup.get(), level.get());
  EXPECT_EQ(m->GetSoundFromID(SoundItem::song_001)->outputAudioMixerGroup.get(), music.get());
  EXPECT_EQ(m->mySoundPool->at(SoundItem::song_001).SoundType(), SoundManager::SoundType::Music);
  // Refs to the objects outlive the pool entries, so the test can see that unloading destroys the
  // objects and does not merely forget them.
  engine::Ref<engine::SceneObject> oldDoor = &m->GetSoundFromID(SoundItem::door_open)->gameObject();
  engine::Ref<engine::SceneObject> oldSong = &m->GetSoundFromID(SoundItem::song_001)->gameObject();
  m->PlaySound(SoundItem::song_001, true, 1);
  m->FadeOutSound(SoundItem::door_open, 1);  // a fade running when its source goes

  m->LoadSoundsForLevel("Office_02");
  m->LoadMusicForWorld("Office_02");
  // No frame has run yet: the ids are already gone from the pool, although the objects are checked
  // for destruction after the step.
  EXPECT_FALSE(Loaded(*m, SoundItem::door_open));
  EXPECT_FALSE(Loaded(*m, SoundItem::lamp_switch));
  EXPECT_FALSE(Loaded(*m, SoundItem::song_001));
  EXPECT_TRUE(Loaded(*m, SoundItem::ButtonRegular));
  EXPECT_TRUE(Loaded(*m, SoundItem::DialogOpen));
  m->PlaySound(SoundItem::door_open);  // between unloading and arrival: nothing
  Step();
  EXPECT_FALSE(oldDoor);
  EXPECT_FALSE(oldSong);
  EXPECT_FALSE(Loaded(*m, SoundItem::door_open));  // the new clips come later

  RunFrames(10);
  // Both levels supply a door_open clip, so the length is what tells the new one from the old.
  EXPECT_FLOAT_EQ(m->GetSoundLength(SoundItem::door_open), 1.5f);  // the second level's clip
  EXPECT_TRUE(Loaded(*m, SoundItem::drawer_open_short));
  EXPECT_TRUE(Loaded(*m, SoundItem::song_002));
  EXPECT_FALSE(Loaded(*m, SoundItem::lamp_switch));
  EXPECT_TRUE(Loaded(*m, SoundItem::ButtonRegular));
  EXPECT_EQ(m->transform().childCount(), 5);  // two interface sounds, two effects, one song
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// Holds content requests open to force the awkward order, in which a clip asked for by the first
// level arrives after the second level was requested. The late clip must be dropped, or it would
// take the id that the second level's clip needs.
TEST_F(SoundManagerTest, ALoadOvertakenByALaterLevelAddsNothingMore) {
  SoundManager* m = MakeAll();
  // This source answers when told to, so the test decides which request finishes and when.
  auto& source = engine::ContentSystem::Get().InstallSource<engine::ScriptedContentSource>();
  m->LoadSoundsForLevel("Office_01");
  source.Complete(0);  // its locate answers
  Step();
  ASSERT_EQ(source.pendingCount(), 1u);
  EXPECT_EQ(source.pending(0).description(), "load Office_01/door_open");

  m->LoadSoundsForLevel("Office_02");
  source.Complete(0);  // the first level's clip arrives after the change
  Step();
  EXPECT_FALSE(Loaded(*m, SoundItem::door_open));
  EXPECT_EQ(log.CountContaining("load of Office_01+FXSounds was overtaken"), 1);
  // Clips load one after another, so finishing one request can bring up the next and a single pass
  // is not enough. The limit of eight keeps a load that never ends from hanging the test.
  for (int i = 0; i < 8 && source.pendingCount() > 0; ++i) {
    source.CompleteAll();
    Step();
  }
  EXPECT_FLOAT_EQ(m->GetSoundLength(SoundItem::door_open), 1.5f);
  EXPECT_TRUE(Loaded(*m, SoundItem::drawer_open_short));
  EXPECT_FALSE(Loaded(*m, SoundItem::lamp_switch));  // never asked for
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();

  // Two changes in one frame: only the last one loads; music loads run beside sound loads.
  source.autoComplete = true;
  m->LoadSoundsForLevel("Office_01");
  m->LoadMusicForWorld("Office_01");
  m->LoadSoundsForLevel("Office_02");
  RunFrames(10);
  // The requests above unloaded the earlier clips, so this length comes from a fresh load and
  // shows that the last request won.
  EXPECT_FLOAT_EQ(m->GetSoundLength(SoundItem::door_open), 1.5f);
  EXPECT_FALSE(Loaded(*m, SoundItem::lamp_switch));
  // The music request sits between two level requests and still completes, because each kind
  // tracks its own latest change.
  EXPECT_TRUE(Loaded(*m, SoundItem::song_001));
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(SoundManagerTest, ClipsWithNoIdOrATakenIdAreSkippedWithAnError) {
  SoundManager* m = MakeAll();
  m->LoadSoundsForLevel("Broken");
  RunFrames(10);
  EXPECT_EQ(log.CountContaining("no sound id is named \"no_such_sound\"", engine::LogLevel::Error), 1);
  EXPECT_EQ(log.CountContaining("a second clip for the sound id \"door_open\"", engine::LogLevel::Error), 1);
  EXPECT_FLOAT_EQ(m->GetSoundLength(SoundItem::door_open), 4);  // the first one stays
  // Two interface sounds plus the first door_open: a skipped clip leaves no source object behind.
  EXPECT_EQ(m->transform().childCount(), 3);
}

// Destroys the manager one frame into a load, then runs on long enough for leftover work to show
// itself as a logged error. The raw pointer must not be used after the destroy call.
TEST_F(SoundManagerTest, AManagerDestroyedWhileLoadingStopsItsLoad) {
  SoundManager* m = MakeAll();
  m->LoadSoundsForLevel("Office_01");
  Step();
  engine::Destroy(&m->gameObject());
  RunFrames(10);
  EXPECT_FALSE(SoundManager::instance);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// Starts each test with the first level's effects and music loaded and the audio log emptied, so
// recorded events belong to the test itself. The door pointer stays valid because no test here
// changes level, which would destroy its source.
class ReactionSoundTest : public SoundFixture {
 protected:
  ReactionSoundTest() {
    m = MakeAll();
    m->LoadSoundsForLevel("Office_01");
    m->LoadMusicForWorld("Office_01");
    RunFrames(10);
    door = m->GetSoundFromID(SoundItem::door_open);
    audio().ClearEvents();
  }
  // Builds a play entry with the other fields at their defaults; tests then set just what they are
  // about.
  static Entry Sound(SoundItem id) {
    Entry e;
    e.reactionType = ReactionObject::ReactionType::PlaySound;
    e.soundItem = id;
    return e;
  }
  int StopsRecorded() const {
    int n = 0;
    for (const engine::AudioEvent& e : audio().events()) n += e.kind == engine::AudioEventKind::Stop;
    return n;
  }
  SoundManager* m = nullptr;
  engine::AudioSource* door = nullptr;
};

// The entry asks for both a stop at 0.25 s and a fade from 1 s to 1.5 s, and the fade wins. The
// checks fall at 0.5 s, before the fade, at 1.25 s, halfway through it with the volume near 0.4,
// and at 1.75 s, after its end.
TEST_F(ReactionSoundTest, AFadeOutEntryWithAStopTimeSchedulesOnlyTheFade) {
  Entry e = Sound(SoundItem::door_open);
  e.loopSound = true;
  e.soundVolume = 0.8f;
  e.fadeOutSound = true;
  e.fadeOutSoundAfter = 1;
  e.fadeOutSoundLength = 0.5f;
  e.disableSoundAfter = 0.25f;
  m->PlayReactionSound(e);
  EXPECT_TRUE(door->isPlaying());
  EXPECT_TRUE(door->loop);
  RunFor(0.5);
  EXPECT_TRUE(door->isPlaying());  // no stop at 0.25 s
  EXPECT_FLOAT_EQ(door->volume, 0.8f);
  RunFor(0.75);
  EXPECT_TRUE(door->isPlaying());
  EXPECT_LT(door->volume, 0.8f);
  EXPECT_GT(door->volume, 0);
  RunFor(0.5);
  EXPECT_FALSE(door->isPlaying());
  EXPECT_FLOAT_EQ(door->volume, 0.8f);  // back where the fade began
  // One stop in all, the one that ends the fade; a separately scheduled stop would have made it
  // two.
  EXPECT_EQ(StopsRecorded(), 1);
}

TEST_F(ReactionSoundTest, AStopTimeWithoutAFadeStopsTheSound) {
  Entry e = Sound(SoundItem::door_open);
  // Looping keeps the clip from ending by itself, so the silence at 0.75 s must come from the stop
  // due at 0.5 s.
  e.loopSound = true;
  e.disableSoundAfter = 0.5f;
  m->PlayReactionSound(e);
  RunFor(0.25);
  EXPECT_TRUE(door->isPlaying());
  RunFor(0.5);
  EXPECT_FALSE(door->isPlaying());
  EXPECT_FLOAT_EQ(door->volume, 1);
}

TEST_F(ReactionSoundTest, AFadeInStartsSilentAndReachesItsVolume) {
  Entry e = Sound(SoundItem::door_open);
  e.fadeInSound = true;
  e.fadeInSoundLength = 1;
  e.soundVolume = 0.5f;
  e.loopSound = true;
  m->PlayReactionSound(e);
  EXPECT_TRUE(door->isPlaying());
  // Checked before any frame runs: the source starts at zero, so no loud first moment is heard.
  EXPECT_EQ(door->volume, 0);
  RunFor(0.5);
  // Half of the 1 s fade towards 0.5 gives 0.25; the tolerance allows for the volume moving in
  // whole frames.
  EXPECT_NEAR(door->volume, 0.25f, 0.01f);
  RunFor(0.6);
  // At 1.1 s the fade is over and rests exactly on its target; carrying on at the same rate would
  // have given 0.55.
  EXPECT_FLOAT_EQ(door->volume, 0.5f);
  EXPECT_TRUE(door->isPlaying());
}

// Plays one sound of each kind first, so the stop is shown to cross all three mixer groups. The
// order matters: stopping after starting would silence the entry's own sound too.
TEST_F(ReactionSoundTest, StoppingOtherSoundsStopsEveryPooledSourceFirst) {
  m->PlaySound(SoundItem::song_001, true, 1);
  m->PlaySound(SoundItem::ButtonRegular);
  m->PlaySound(SoundItem::lamp_switch);
  Entry e = Sound(SoundItem::door_open);
  e.stopOtherSounds = true;
  m->PlayReactionSound(e);
  EXPECT_FALSE(Playing(*m, SoundItem::song_001));
  EXPECT_FALSE(Playing(*m, SoundItem::ButtonRegular));
  EXPECT_FALSE(Playing(*m, SoundItem::lamp_switch));
  EXPECT_TRUE(door->isPlaying());
}

TEST_F(ReactionSoundTest, AStopEntryFadesOutWhenItSaysSoElseStopsAtOnce) {
  m->PlaySound(SoundItem::door_open, true, 0.6f);
  Entry e = Sound(SoundItem::door_open);
  e.reactionType = ReactionObject::ReactionType::StopSound;
  e.fadeOutSound = true;
  e.fadeOutSoundLength = 0.5f;
  m->StopReactionSound(e);
  RunFor(0.25);
  EXPECT_TRUE(door->isPlaying());
  // Halfway through the 0.5 s fade, 0.6 has dropped to about 0.3. The volume is back at 0.6 once
  // the source has stopped, ready for the next play.
  EXPECT_NEAR(door->volume, 0.3f, 0.02f);
  RunFor(0.5);
  EXPECT_FALSE(door->isPlaying());
  EXPECT_FLOAT_EQ(door->volume, 0.6f);

  m->PlaySound(SoundItem::door_open, true, 0.6f);
  // The fade length is still 0.5 here, so it is the flag that decides; the stop is checked with no
  // frame in between.
  e.fadeOutSound = false;
  m->StopReactionSound(e);
  EXPECT_FALSE(door->isPlaying());
}

// No frame runs in this test, so zero and negative lengths must both finish inside the call. The
// fade out stops the source and leaves 0.7 in place, and the fade in lands directly on 0.4.
TEST_F(ReactionSoundTest, AFadeOfNoLengthCompletesAtOnce) {
  m->PlaySound(SoundItem::door_open, true, 0.7f);
  m->FadeOutSound(SoundItem::door_open, 0);
  EXPECT_FALSE(door->isPlaying());
  EXPECT_FLOAT_EQ(door->volume, 0.7f);
  m->FadeInSound(SoundItem::door_open, -1, 0.4f);
  EXPECT_TRUE(door->isPlaying());
  EXPECT_FLOAT_EQ(door->volume, 0.4f);
}

TEST_F(SoundManagerTest, TheSwitchesSaveTheirMarkersAndMoveTheMixerWithoutStoppingPlayback) {
  SoundManager* m = MakeAll();
  m->PlaySound(SoundItem::ButtonRegular);
  m->SetSound(false);
  EXPECT_FALSE(SoundManager::soundOn);
  EXPECT_FALSE(Preferences::HasKey("SoundOn"));
  EXPECT_EQ(mixer->currentSnapshot(), soundOff.get());
  // No frame has passed, so the short clip cannot have run out; a stopped source here would mean
  // the switch had stopped it.
  EXPECT_TRUE(Playing(*m, SoundItem::ButtonRegular));
  m->SetMusic(false);
  EXPECT_FALSE(Preferences::HasKey("MusicOn"));
  // Sound was already off, so turning music off as well moves the mixer from sound-off to all-off:
  // the snapshot depends on both switches together.
  EXPECT_EQ(mixer->currentSnapshot(), allOff.get());
  m->SetSound(true);
  m->SetMusic(true);
  EXPECT_EQ(Preferences::GetString("SoundOn"), "sss");
  EXPECT_EQ(Preferences::GetString("MusicOn"), "sss");
  EXPECT_EQ(mixer->currentSnapshot(), standard.get());
  EXPECT_TRUE(SoundManager::soundOn && SoundManager::musicOn);
}

}  // namespace
