/*
 * Drives the output with generated files in a temporary content folder and judges it by the
 * mixer's counts of playing channels and by the log. The audio driver is chosen through an
 * environment variable, which has to be set before Open. The fixture's destructor removes that
 * variable and resets the content folder, so neither setting reaches the next test.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/backend/sdl/sdl_audio_output.h"
#include "engine/core/paths.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/temp_folder.h"

namespace engine::sdl {
namespace {

// A second of 16-bit mono silence as a WAV file, or only its first `keptBytes` bytes of data.
void WriteWav(const std::filesystem::path& path, long keptBytes = -1) {
  const uint32_t rate = 22050, samples = rate, dataBytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own field and the tag before it: 44 header bytes less 8 are 36,
  // plus the data.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  // Format 1 is PCM; then follow one channel, the sample rate, bytes per second, bytes per sample
  // frame and bits per sample.
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  // The full length is announced whatever is kept: 22,050 samples of 2 bytes are 44,100, so a
  // smaller `keptBytes` yields a truncated file.
  u32(dataBytes);
  const std::vector<char> zeros(keptBytes < 0 ? dataBytes : uint32_t(keptBytes), 0);
  out.write(zeros.data(), std::streamsize(zeros.size()));
}

// SDL's dummy audio driver stands in for a device; a driver that does not exist for none.
class SdlAudioOutputTest : public testing::EngineFixture {
 protected:
  ~SdlAudioOutputTest() override {
    Paths::SetContentFolder({});
    unsetenv("SDL_AUDIODRIVER");
  }
};

TEST_F(SdlAudioOutputTest, WithoutADeviceTheGameRunsSilentWithOneLine) {
  // SDL cannot start an unknown driver, so Open fails at its first step, before the mixer is
  // touched.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_EQ(SdlAudioOutput::Open(), nullptr);
  EXPECT_EQ(log.CountContaining("Audio: no audio device"), 1);
  EXPECT_EQ(log.CountContaining("running silent"), 1);
}

TEST_F(SdlAudioOutputTest, ClipsPlayFromTheirFilesAndMissingOnesAreSilentWithOneLine) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::TempFolder content;
  Paths::SetContentFolder(content.path());
  WriteWav(content.path() / "door.wav");
  auto output = SdlAudioOutput::Open();
  ASSERT_NE(output, nullptr);

  AudioClip door("Door", 1);
  door.file = "door.wav";
  // Looping keeps this voice from ending by itself while the channels are counted.
  output->Start(1, door, 0, true);
  EXPECT_EQ(Mix_Playing(-1), 1);
  output->SetLevel(1, 0.5f, 1);
  output->SetPaused(1, true);
  EXPECT_EQ(Mix_Paused(-1), 1);
  output->SetPaused(1, false);
  output->Start(2, door, 0, false);
  EXPECT_EQ(Mix_Playing(-1), 2);
  output->Stop(1);
  EXPECT_EQ(Mix_Playing(-1), 1);

  AudioClip bell("Bell", 1);
  bell.file = "sounds/bell.ogg";
  // The second start of the same unreadable file finds the stored failure, which is why one
  // warning is expected for two voices.
  output->Start(3, bell, 0, false);
  output->Start(4, bell, 0, false);
  AudioClip quiet("Quiet", 1);  // no file at all
  output->Start(5, quiet, 0, false);
  output->Start(6, quiet, 0, false);
  // Voice 2 is the one still playing; voices 3 to 6 took no channel.
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_EQ(log.CountContaining("sounds/bell.ogg (clip 'Bell') cannot be read"), 1);
  EXPECT_EQ(log.CountContaining("Audio clip 'Quiet' has no file"), 1);
  output->Stop(3);  // a voice that never sounded stops quietly
  output->Stop(2);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioOutputTest, ATruncatedWavIsRefusedWithAWarningOnce) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::TempFolder content;
  Paths::SetContentFolder(content.path());
  WriteWav(content.path() / "cut.wav", 1000);  // the header announces 44,100 bytes of data
  auto output = SdlAudioOutput::Open();
  ASSERT_NE(output, nullptr);
  AudioClip cut("Cut", 1);
  cut.file = "cut.wav";
  // Two starts show both that no channel is taken and that the warning is not repeated.
  output->Start(1, cut, 0, false);
  output->Start(2, cut, 0, false);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(log.CountContaining("Audio clip file cut.wav (clip 'Cut') cannot be read (", LogLevel::Warning), 1)
      << log.Dump();
}

}  // namespace
}  // namespace engine::sdl
