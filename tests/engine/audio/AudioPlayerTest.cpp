/*
 * Checks the shared audio player without a sound device, by reading back what a recording backend
 * was asked to do. Requests made on the player become events, which describe() turns into short
 * strings so that whole sequences compare as lists, and the player's own music state is checked
 * beside them. Because the player is one shared instance, the fixture calls startRecorder() before
 * the requests and shutdown() after them; otherwise one test's tune could reach the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gfx/AudioPlayer.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"

namespace gfx {
namespace {

using Kind = AudioEvent::Kind;

// Keeps the order of the events, so one comparison checks both order and content.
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

// The same file is played twice, so an id has to belong to the playback and not to the path.
TEST_F(AudioPlayerTest, EffectsGetDistinctIds) {
    AudioPlayer& a = AudioPlayer::instance();
    int first = a.playEffect("sounds/click.wav");
    int second = a.playEffect("sounds/click.wav");
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
}

// A platform may open its sound device after the launch: the tune asked for before carries over,
// in the state it was left in; effects already played do not.
TEST_F(AudioPlayerTest, BackendInstalledLaterTakesUpTheTuneAskedFor) {
    struct Case {
        bool paused;
        std::vector<std::string> carried;
    };
    for (const Case& c : {Case{false, {"play-music sounds/bg.mp3 once"}},
                          Case{true, {"play-music sounds/bg.mp3 once", "pause-music"}}}) {
        // Each case needs its own fresh start, or the tune of the case before could be carried
        // over too.
        AudioPlayer::startRecorder();
        AudioPlayer& a = AudioPlayer::instance();
        a.playEffect("sounds/click.wav");
        a.playBackgroundMusic("sounds/bg.mp3", false);
        if (c.paused) a.pauseBackgroundMusic();
        auto later = std::make_unique<RecordingAudioBackend>();
        // Ownership moves to the player below, so the raw pointer is taken first. It is valid only
        // while the player keeps that backend.
        RecordingAudioBackend* device = later.get();
        AudioPlayer::useBackend(std::move(later));
        std::vector<std::string> got;
        for (const AudioEvent& e : device->events()) got.push_back(describe(e));
        EXPECT_EQ(got, c.carried) << "paused " << c.paused;
        EXPECT_EQ(a.isBackgroundMusicPlaying(), !c.paused);
    }
}

TEST_F(AudioPlayerTest, FreshRecorderAndShutdownStartWithoutMusic) {
    AudioPlayer& a = AudioPlayer::instance();
    a.playBackgroundMusic("sounds/bg.mp3", true);
    AudioPlayer::startRecorder();
    EXPECT_TRUE(a.recorded().empty());
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.playBackgroundMusic("sounds/bg.mp3", true);
    // The reference stays usable after shutdown(): the player then reports no music and an empty
    // path.
    AudioPlayer::shutdown();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    EXPECT_EQ(a.backgroundMusicPath(), "");
}

}  // namespace
}  // namespace gfx
