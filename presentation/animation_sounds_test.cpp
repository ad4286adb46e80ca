/*
 * Checks sound cues against a real sound manager with a level's sounds loaded. The fixture builds
 * one object with three cues, two of them sharing a name; the tests fire them through animation
 * events or direct calls, let game time run, and look at the audio sources and the log.
 */
#include "presentation/animation_sounds.h"

#include <gtest/gtest.h>

#include "engine/render/animation_clip.h"
#include "presentation/sound_test_fixture.h"

namespace {

using sound_testing::SoundFixture;
using Cue = AnimationSounds::AnimSound;

Cue MakeCue(std::string name, SoundItem id, float delay, float volume = 1, float fadeLength = 0) {
  Cue c;
  c.animSoundID = std::move(name);
  c.soundItem = id;
  c.delay = delay;
  c.soundVolume = volume;
  c.fadeLength = fadeLength;
  // Looping keeps a sound from ending by itself, so when a test sees it silent again, the stop or
  // the fade did it.
  c.loopSound = true;
  return c;
}

// An animated object with sound cues, the sounds of a level loaded.
class AnimationSoundsTest : public SoundFixture {
 protected:
  AnimationSoundsTest() {
    m = MakeAll();
    m->LoadSoundsForLevel("Office_01");
    RunFrames(10);
    door = m->GetSoundFromID(SoundItem::door_open);
    lamp = m->GetSoundFromID(SoundItem::lamp_switch);
    cues = CreateWith<AnimationSounds>("Drawer");
    cues->animSounds = {MakeCue("open", SoundItem::door_open, 0.5f, 0.7f, 1),
                        MakeCue("open", SoundItem::lamp_switch, 0),  // never used: the first wins
                        MakeCue("click", SoundItem::lamp_switch, 0)};
  }
  // Fires the clip's events as an animation passing them would.
  void Animate(std::vector<engine::AnimationEvent> events) {
    engine::AnimationClip clip("Open");
    for (auto& e : events) clip.AddEvent(std::move(e));
    clip.FireEvents(cues->gameObject(), -1, 10, false);
  }
  static engine::AnimationEvent Event(const char* method, const char* cue) {
    engine::AnimationEvent e;
    e.functionName = method;
    e.stringParameter = cue;
    return e;
  }
  SoundManager* m = nullptr;
  engine::AudioSource* door = nullptr;
  engine::AudioSource* lamp = nullptr;
  AnimationSounds* cues = nullptr;
};

// The cue waits 0.5 s, so the sound must be silent at 0.25 s and playing at 0.55 s.
TEST_F(AnimationSoundsTest, AnAnimationEventPlaysTheFirstCueOfItsNameAfterTheCueDelay) {
  Animate({Event("PlaySound", "open")});
  RunFor(0.25);
  EXPECT_FALSE(door->isPlaying());
  // The values were taken when the cue was called.
  cues->animSounds[0].soundVolume = 0.1f;
  RunFor(0.3);
  EXPECT_TRUE(door->isPlaying());
  EXPECT_TRUE(door->loop);
  EXPECT_FLOAT_EQ(door->volume, 0.7f);
  // The lamp belongs to the second "open" entry; its silence shows that the search ended at the
  // first.
  EXPECT_FALSE(lamp->isPlaying());

  Animate({Event("StopSound", "open")});
  // Stopping waits out the same 0.5 s delay, hence 0.55 s before the check.
  RunFor(0.55);
  EXPECT_FALSE(door->isPlaying());
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(AnimationSoundsTest, FadeCuesFadeTheSoundInAndOut) {
  // Without the delay the timings below measure the fade alone, which lasts 1 s.
  cues->animSounds[0].delay = 0;
  cues->FadeInSound("open");
  RunFrames(2);
  EXPECT_TRUE(door->isPlaying());
  EXPECT_LT(door->volume, 0.1f);
  // Past the 1 s fade, the volume has to rest at the cue's own 0.7, not at 1.
  RunFor(1.1);
  EXPECT_FLOAT_EQ(door->volume, 0.7f);
  cues->FadeOutSound("open");
  // Halfway through the fade out the source must still play; it stops once the full second has
  // passed, here at 1.1 s.
  RunFor(0.5);
  EXPECT_TRUE(door->isPlaying());
  RunFor(0.6);
  EXPECT_FALSE(door->isPlaying());
}

TEST_F(AnimationSoundsTest, AnUnknownCueIsLoggedAndIgnored) {
  cues->PlaySound("shut");
  EXPECT_EQ(log.CountContaining("anim sound not found", engine::LogLevel::Info), 1);
  cues->StopSound("shut");
  cues->FadeInSound("Open");  // names are case-sensitive
  cues->FadeOutSound("shut");
  // Three errors, one for each call that isn't PlaySound; "Open" counts as unknown beside "open".
  EXPECT_EQ(log.CountContaining("anim sound not found", engine::LogLevel::Error), 3);
  RunFor(1);
  EXPECT_TRUE(audio().PlayedClips().empty());
}

TEST_F(AnimationSoundsTest, DeactivatingTheObjectDropsAWaitingCue) {
  cues->PlaySound("open");
  cues->gameObject().SetActive(false);
  RunFor(1);
  // Reactivating must not revive the dropped wait: the second run of 1 s would be long enough for
  // the 0.5 s delay.
  cues->gameObject().SetActive(true);
  RunFor(1);
  EXPECT_FALSE(door->isPlaying());
  EXPECT_TRUE(audio().PlayedClips().empty());
}

}  // namespace
