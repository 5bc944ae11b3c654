#include <gtest/gtest.h>

#include <vector>

#include "gfx/AudioPlayer.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"

namespace gfx {
namespace {

using Kind = AudioEvent::Kind;

std::vector<std::string> described() {
    std::vector<std::string> out;
    for (const AudioEvent& e : AudioPlayer::instance().recorded()) out.push_back(describe(e));
    return out;
}

class AudioPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogQuiet(true);
        AudioPlayer::startRecorder();
    }
    void TearDown() override {
        AudioPlayer::shutdown();
        setLogQuiet(false);
    }
};

TEST_F(AudioPlayerTest, RecorderKeepsEveryRequestInOrder) {
    AudioPlayer& a = AudioPlayer::instance();
    a.playBackgroundMusic("sounds/bg.mp3", true);
    a.playEffect("sounds/click.wav");
    a.pauseBackgroundMusic();
    a.pauseAllEffects();
    a.resumeAllEffects();
    a.resumeBackgroundMusic();
    EXPECT_EQ(described(), (std::vector<std::string>{
                               "play-music sounds/bg.mp3 loop", "play-effect sounds/click.wav",
                               "pause-music", "pause-effects", "resume-effects", "resume-music"}));
    EXPECT_FALSE(a.recorded()[0].found);  // no asset directory holds it
}

TEST_F(AudioPlayerTest, MusicIsPlayingOnlyBetweenPlayOrResumeAndPause) {
    AudioPlayer& a = AudioPlayer::instance();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.resumeBackgroundMusic();  // nothing started: stays silent
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.playBackgroundMusic("sounds/bg.mp3", true);
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    a.pauseBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.resumeBackgroundMusic();
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    EXPECT_EQ(a.backgroundMusicPath(), "sounds/bg.mp3");
}

TEST_F(AudioPlayerTest, EffectsGetDistinctIds) {
    AudioPlayer& a = AudioPlayer::instance();
    int first = a.playEffect("sounds/click.wav");
    int second = a.playEffect("sounds/click.wav");
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
}

}  // namespace
}  // namespace gfx
