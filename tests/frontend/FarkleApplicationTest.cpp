// The launch sequence and the background and foreground hooks of the game's application.

#include <typeinfo>

#include "MenuTestSupport.h"
#include "frontend/FarkleApplication.h"
#include "frontend/LogoScene.h"
#include "frontend/MenuScene.h"
#include "gfx/Director.h"
#include "gfx/SettingsStore.h"
#include "gfx/Texture.h"
#include "settings/GameSettings.h"
#include "settings/SoundPlayer.h"

namespace frontend_test {
namespace {

using FarkleLaunch = MenuSceneTest;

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
    EXPECT_EQ(audioCount(gfx::AudioEvent::Kind::ResumeMusic), 1);
}

}  // namespace
}  // namespace frontend_test
