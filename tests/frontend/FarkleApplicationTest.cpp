// The launch sequence and the background and foreground hooks of the game's application.

#include <sys/time.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <typeinfo>

#include "MenuTestSupport.h"
#include "frontend/FarkleApplication.h"
#include "frontend/LogoScene.h"
#include "frontend/MenuScene.h"
#include "gfx/Director.h"
#include "gfx/SettingsStore.h"
#include "gfx/Speech.h"
#include "gfx/Texture.h"
#include "settings/GameSettings.h"
#include "settings/SoundPlayer.h"

namespace frontend_test {
namespace {

using FarkleLaunch = MenuSceneTest;

// Counts over the whole recording. The test below never clears it, so its counts add up from
// launch onwards.
int audioCount(gfx::AudioEvent::Kind kind) {
    int n = 0;
    for (const gfx::AudioEvent& e : gfx::AudioPlayer::instance().recorded())
        if (e.kind == kind) ++n;
    return n;
}

TEST_F(FarkleLaunch, ShowsTheSplashFirstThenRewritesTheBotNamesReadsTheEffectsSwitchBehindIt) {
    gfx::SettingsStore& store = gfx::SettingsStore::instance();
    store.setString("KEY_PLAYER_DEVICE_1", "Renamed");
    store.setBool("KEY_SOUND", false);
    store.flush();
    gfx::Director::instance().setDesignResolution(800, 480);
    gfx::Director::instance().setFrameInterval(1.0f / 30);

    FarkleApplication app;
    ASSERT_TRUE(app.launched());
    gfx::Director& director = gfx::Director::instance();
    EXPECT_EQ(director.designSize(), gfx::Size(1024, 600));
    EXPECT_FLOAT_EQ(director.frameInterval(), 1.0f / 60);
    // The first frame shows the splash before the store is opened or the menu built.
    host->advance(0);
    gfx::Scene* running = director.runningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(typeid(*running->children().front()), typeid(LogoScene));
    EXPECT_EQ(gfx::SettingsStore(dataDir).getString("KEY_PLAYER_DEVICE_1", ""), "Renamed");
    EXPECT_TRUE(SoundPlayer::enabled);

    host->step(0.1f);
    const char* bots[] = {"Megabot", "Superbot", "Dreambot", "Spiderbot"};
    for (int seat = 0; seat < 4; ++seat) {
        gfx::SettingsStore reader(dataDir);  // what another process would read: flushed
        EXPECT_EQ(reader.getString("KEY_PLAYER_DEVICE_" + std::to_string(seat), ""), bots[seat]);
    }
    EXPECT_FALSE(SoundPlayer::enabled);

    host->step(2.6f);
    running = director.runningScene();
    EXPECT_EQ(typeid(*running->children().front()), typeid(MenuScene));
}

// The launch reads the speech switch; Ctrl+S flips it wherever the focus is, and says so.
TEST_F(FarkleLaunch, ReadsTheSpeechSwitchAndCtrlSFlipsIt) {
    FarkleApplication app;
    ASSERT_TRUE(app.launched());
    host->step(0.1f);  // the switch is read behind the splash's first frame
    gfx::Speech& speech = gfx::Speech::instance();
    EXPECT_FALSE(speech.isEnabled());

    GameSettings::setSpeechOn(true);
    ASSERT_TRUE(app.launched());
    host->step(0.1f);
    EXPECT_TRUE(speech.isEnabled());
    speech.clearRecorded();

    EXPECT_FALSE(app.globalKey(gfx::KeyEvent::letter('s')));  // plain S is left to the screens
    EXPECT_FALSE(app.globalKey(gfx::KeyEvent::letter('s', gfx::kControl | gfx::kShift)));
    EXPECT_TRUE(app.globalKey(gfx::KeyEvent::letter('s', gfx::kControl)));
    EXPECT_FALSE(speech.isEnabled());
    EXPECT_FALSE(gfx::SettingsStore(dataDir).getBool("KEY_SPEECH", true));
    EXPECT_TRUE(app.globalKey(gfx::KeyEvent::letter('s', gfx::kControl)));
    EXPECT_TRUE(speech.isEnabled());
    EXPECT_TRUE(gfx::SettingsStore(dataDir).getBool("KEY_SPEECH", false));
    const std::vector<gfx::Utterance> expected = {{"Speech off", true}, {"Speech on", true}};
    EXPECT_EQ(speech.recorded(), expected);
}

// A kill between writing the saved game's temporary and renaming it leaves the temporary; the
// next launch removes it even when no game is saved in that run. A young one may belong to
// another copy of the game at work and stays.
TEST_F(FarkleLaunch, RemovesTheTemporariesOfAKilledSave) {
    const std::string stale = getSavedGamePath() + ".tmp-Ab12Cd",
                      fresh = getSavedGamePath() + ".tmp-Xy34Zw";
    std::ofstream(stale) << "0 0 2\n0 0";
    std::ofstream(fresh) << "0 0 2\n0 0";
    timeval old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimes(stale.c_str(), old), 0);
    FarkleApplication app;
    ASSERT_TRUE(app.launched());
    host->step(0.1f);  // behind the splash's first frame
    EXPECT_NE(access(stale.c_str(), F_OK), 0);
    EXPECT_EQ(access(fresh.c_str(), F_OK), 0);
}

TEST_F(FarkleLaunch, TheMenuShowsNoPictureItsPreloadsLeaveOut) {
    gfx::TextureCache& cache = gfx::TextureCache::instance();
    cache.clear();
    for (const std::string& path : MenuScene::pictures()) ASSERT_NE(cache.get(path), nullptr);
    const size_t preloaded = cache.size();
    gfx::RefPtr<gfx::Scene> menu(MenuScene::scene());
    ASSERT_NE(menu.get(), nullptr);
    EXPECT_EQ(cache.size(), preloaded) << "a picture the menu decodes on the spot";
}

TEST_F(FarkleLaunch, BackgroundPausesClockAndMusicForegroundResumesMusicOnlyWhenOn) {
    FarkleApplication app;
    ASSERT_TRUE(app.launched());
    host->step(2.6f);
    gfx::AudioPlayer& audio = gfx::AudioPlayer::instance();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    app.enteredBackground();
    EXPECT_TRUE(gfx::Director::instance().isPaused());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    app.enteredForeground();
    EXPECT_FALSE(gfx::Director::instance().isPaused());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audioCount(gfx::AudioEvent::Kind::ResumeMusic), 1);

    GameSettings::setMusicOn(false);
    app.enteredBackground();
    app.enteredForeground();
    EXPECT_FALSE(gfx::Director::instance().isPaused());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The total staying at 1 proves that the second return made no resume call; the playing state
    // alone would not show whether one was tried.
    EXPECT_EQ(audioCount(gfx::AudioEvent::Kind::ResumeMusic), 1);
}

// A program in the background may be ended without another word: what is pending (the roll
// counts of a turn in play) is stored when it goes there.
TEST_F(FarkleLaunch, GoingToTheBackgroundStoresWhatIsPending) {
    FarkleApplication app;
    ASSERT_TRUE(app.launched());
    GameSettings::recordRoll(4, false);
    ASSERT_EQ(gfx::SettingsStore(dataDir).getInt("KEY_ROLLS_4", 0), 0);
    app.enteredBackground();
    EXPECT_EQ(gfx::SettingsStore(dataDir).getInt("KEY_ROLLS_4", 0), 1);
    app.enteredForeground();
}

}  // namespace
}  // namespace frontend_test
