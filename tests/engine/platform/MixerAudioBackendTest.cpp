/*
 * Checks the audio player on top of the mixer backend in two situations: when no sound device can
 * be opened, and when SDL's dummy device is there. The player is a single shared instance, so the
 * fixture shuts it down after each test and the next one chooses its backend afresh. The device
 * test makes its own WAV files, while the silent one needs none.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "EngineUnitTest.h"
#include "gfx/AudioPlayer.h"
#include "gfx/Log.h"
#include "platform/MixerAudioBackend.h"

namespace gfx {
namespace {

class MixerAudioBackendTest : public ::testing::Test {
  protected:
    void SetUp() override { setLogQuiet(true); }
    void TearDown() override {
        AudioPlayer::shutdown();
        setLogQuiet(false);
    }
};

// Makes the player use the mixer backend opened on SDL's audio driver `driver`.
void useMixerOn(const char* driver) {
    // The variable has to be in place while the backend opens, since SDL picks its driver from it.
    // It is removed right afterwards so that later tests do not inherit the choice.
    setenv("SDL_AUDIODRIVER", driver, 1);
    AudioPlayer::useBackend(openMixerAudioBackend());
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(MixerAudioBackendTest, WithoutASoundDeviceEverythingKeepsWorkingSilently) {
    useMixerOn("no-such-driver");
    AudioPlayer& a = AudioPlayer::instance();
    EXPECT_STREQ(a.backend().name(), "silent");
    // No such file is created here, yet the silent backend still returns a positive id and keeps
    // track of whether music is playing, so callers need no special case.
    EXPECT_GT(a.playEffect("sounds/click.wav"), 0);
    a.playBackgroundMusic("sounds/bg.mp3", true);
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    a.pauseBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    EXPECT_TRUE(a.recorded().empty());  // only the recorder records
}

// A short 16-bit mono WAV of silence.
void writeWav(const std::string& path, int samples) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t rate = 22050, bytes = uint32_t(samples) * 2;
    f.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 2205 samples give 4410 data bytes
    // and a size of 4446.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (int i = 0; i < samples; ++i) u16(0);
}

// SDL's dummy driver opens a device that plays into nothing: the SDL_mixer path runs for real.
TEST_F(MixerAudioBackendTest, DevicePathPlaysPausesAndResumesThroughSdlMixer) {
    test::AssetDir assets;
    const std::string& dir = assets.path();
    ASSERT_FALSE(dir.empty());
    std::filesystem::create_directories(dir + "sounds");
    writeWav(dir + "sounds/tick.wav", 2205);
    // Five seconds of tune, so it is still playing when the checks below look; the tick lasts a
    // tenth of a second.
    writeWav(dir + "sounds/tune.wav", 22050 * 5);

    useMixerOn("dummy");
    AudioPlayer& a = AudioPlayer::instance();
    ASSERT_STREQ(a.backend().name(), "device");

    EXPECT_GT(a.playEffect("sounds/tick.wav"), 0);
    EXPECT_GT(a.playEffect("sounds/tick.wav"), 0);  // cached chunk, new channel
    // Unlike the silent backend, the device has to load the file, and a missing one gives 0
    // instead of an id.
    EXPECT_EQ(a.playEffect("sounds/none.wav"), 0);
    a.pauseAllEffects();
    a.resumeAllEffects();

    a.playBackgroundMusic("sounds/tune.wav", true);
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    a.pauseBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.resumeBackgroundMusic();
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    a.playBackgroundMusic("sounds/missing.mp3", true);  // replaces the tune, plays nothing
    EXPECT_FALSE(a.isBackgroundMusicPlaying());

    AudioPlayer::shutdown();
    // The player object outlives its shutdown and falls back to the silent backend. TearDown then
    // shuts it down a second time, which must do no harm.
    EXPECT_STREQ(a.backend().name(), "silent");
}

}  // namespace
}  // namespace gfx
