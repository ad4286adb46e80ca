#include "shell/music_loop.h"

#include <gtest/gtest.h>

#include "presentation/sound_test_fixture.h"
#include "shell/ui_manager.h"

namespace {

using sound_testing::ClipFile;

// Two levels whose music brings the menus' loop (the same clip for both) and a level loop of its
// own under one id; the dialog hub says whether the gameplay screen is shown.
class MusicLoopTest : public sound_testing::SoundFixture {
 protected:
  MusicLoopTest() {
    folder.Write("catalog.json", R"({"locations": [
      {"address": "menu", "labels": ["Music", "Office_01", "Office_02"], "file": "menu.json"},
      {"address": "Office_01/song", "labels": ["Office_01", "Music"], "file": "o1.json"},
      {"address": "Office_02/song", "labels": ["Office_02", "Music"], "file": "o2.json"}
    ]})");
    folder.Write("menu.json", ClipFile({{"song_001", 6}}));
    folder.Write("o1.json", ClipFile({{"song_002", 4}}));
    folder.Write("o2.json", ClipFile({{"song_002", 5}}));
    sounds = MakeAll();
    hub = CreateWith<UIManager>("UIManager");
    loop = CreateWith<MusicLoop>("Music");
    loop->volume = 0.4f;
  }
  const engine::AudioSource* Source(SoundItem id) const { return sounds->GetSoundFromID(id); }
  float LevelLoopLength() const { return Source(SoundItem::song_002)->clip->length; }

  SoundManager* sounds = nullptr;
  UIManager* hub = nullptr;
  MusicLoop* loop = nullptr;
};

TEST_F(MusicLoopTest, TheMenusLoopPlaysUnderTheMenusAndTheLevelsUnderTheGameplayScreen) {
  sounds->LoadMusicForWorld("Office_01");
  RunFrames(10);
  ASSERT_TRUE(Playing(*sounds, SoundItem::song_001));
  EXPECT_TRUE(Source(SoundItem::song_001)->loop);
  EXPECT_FLOAT_EQ(Source(SoundItem::song_001)->volume, 0.4f);
  EXPECT_FALSE(Playing(*sounds, SoundItem::song_002));

  hub->OpenedDialog(DialogIDs::GamePlayMenu);
  Step();
  EXPECT_FALSE(Playing(*sounds, SoundItem::song_001));
  ASSERT_TRUE(Playing(*sounds, SoundItem::song_002));
  EXPECT_TRUE(Source(SoundItem::song_002)->loop);

  // A reaction stops it (the radio takes over): it stays stopped...
  sounds->StopSound(SoundItem::song_002);
  RunFrames(10);
  EXPECT_FALSE(Playing(*sounds, SoundItem::song_002));
  // ... until the next level brings its own loop, which plays in its place.
  sounds->LoadMusicForWorld("Office_02");
  RunFrames(10);
  ASSERT_TRUE(Playing(*sounds, SoundItem::song_002));
  EXPECT_FLOAT_EQ(LevelLoopLength(), 5);

  // Back to the menus: their loop again, from its start.
  hub->ClosedDialog(DialogIDs::GamePlayMenu);
  Step();
  EXPECT_FALSE(Playing(*sounds, SoundItem::song_002));
  EXPECT_TRUE(Playing(*sounds, SoundItem::song_001));
  hub->OpenedDialog(DialogIDs::GamePlayMenu);
  Step();
  EXPECT_TRUE(Playing(*sounds, SoundItem::song_002));  // its screen came back
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

}  // namespace
