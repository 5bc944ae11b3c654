/*
 * Checks which requests the sound effect functions make by reading the event list that AudioPlayer
 * records, so no sound has to be heard. The fixture starts the recorder before each test and shuts
 * the player down afterwards. SoundPlayer::enabled is static and outlives a test, so it is set to
 * true on both sides of each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/AudioPlayer.h"
#include "gfx/Log.h"
#include "settings/SoundPlayer.h"

namespace {

using gfx::AudioEvent;
using gfx::AudioPlayer;

class SoundPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gfx::setLogQuiet(true);  // the sound files are not in the test's asset path
        AudioPlayer::startRecorder();
        SoundPlayer::enabled = true;
    }
    void TearDown() override {
        SoundPlayer::enabled = true;
        AudioPlayer::shutdown();
        gfx::setLogQuiet(false);
    }
    static const std::vector<AudioEvent>& played() { return AudioPlayer::instance().recorded(); }
};

TEST_F(SoundPlayerTest, EachEffectPlaysItsFileOnceAsAnEffect) {
    struct Case {
        void (*play)();
        const char* file;
    } cases[] = {
        {SoundPlayer::playClick, "sounds/click.wav"},
        {SoundPlayer::playRoll, "sounds/shakeroll.wav"},
        {SoundPlayer::playSwoosh, "sounds/swoosh.wav"},
        {SoundPlayer::playBankIt, "sounds/coin_click.mp3"},
        {SoundPlayer::playFarkle, "sounds/lose.wav"},
        {SoundPlayer::playError, "sounds/error.mp3"},
        {SoundPlayer::playWins, "sounds/wins.mp3"},
    };
    for (const Case& c : cases) {
        // Emptied before each call, so a size of 1 below means that this effect made exactly one
        // request; otherwise the second case would already find two events.
        AudioPlayer::instance().clearRecorded();
        c.play();
        ASSERT_EQ(played().size(), 1u) << c.file;
        EXPECT_EQ(played()[0].kind, AudioEvent::Kind::PlayEffect) << c.file;
        EXPECT_EQ(played()[0].path, c.file);
    }
}

TEST_F(SoundPlayerTest, DisabledEffectsPlayNothingAndLeaveMusicAlone) {
    // Puts one PlayMusic event at index 0. The seven muted calls below must leave the count at 1,
    // and the click after switching on again lands at index 1.
    AudioPlayer::instance().playBackgroundMusic("sounds/bg.mp3", true);
    SoundPlayer::enabled = false;
    SoundPlayer::playClick();
    SoundPlayer::playRoll();
    SoundPlayer::playSwoosh();
    SoundPlayer::playBankIt();
    SoundPlayer::playFarkle();
    SoundPlayer::playError();
    SoundPlayer::playWins();
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played()[0].kind, AudioEvent::Kind::PlayMusic);
    EXPECT_TRUE(AudioPlayer::instance().isBackgroundMusicPlaying());

    // The switch is read at every call: on again, the next effect plays.
    SoundPlayer::enabled = true;
    SoundPlayer::playClick();
    ASSERT_EQ(played().size(), 2u);
    EXPECT_EQ(played()[1].path, "sounds/click.wav");
}

}  // namespace
