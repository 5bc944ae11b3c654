/*
 * Puts the process-wide state the menu code depends on (asset and writable paths, sound switch,
 * host bridge, random seed) into a known condition, and has TearDown release what must not outlast
 * a test. Between the two, tests drive scenes through the headless host and judge sound by the
 * audio player's recorded events.
 */
#include "MenuTestSupport.h"

#include <unistd.h>

#include <filesystem>

#include "framework/PlayServices.h"
#include "frontend/MenuScene.h"
#include "gfx/Application.h"
#include "gfx/Director.h"
#include "gfx/Paths.h"
#include "gfx/SettingsStore.h"
#include "gfx/Transition.h"
#include "settings/SoundPlayer.h"

namespace frontend_test {

void MenuSceneTest::SetUp() {
    // The facade lives for the process; make it before the fixture counts live objects.
    bv::PlayServices::instance();
    HeadlessSceneTest::SetUp();
    gfx::Paths::addAssetDir(std::string(FARKLE_ASSET_DIR) + "/");
    // A failure leaves SetUp at once, before the bridge and seed are set; TearDown still runs and
    // resets both.
    ASSERT_TRUE(data.ok());
    gfx::Paths::setWritableDir(dataDir);
    SoundPlayer::enabled = true;
    bv::setHostBridge(&bridge);
    gfx::setRandomSeedOverride(1);
}

void MenuSceneTest::TearDown() {
    saveFrameIfFailed();
    // The bridge is a member of the fixture, so the global pointer to it must go before the
    // fixture does.
    bv::setHostBridge(nullptr);
    gfx::clearRandomSeedOverride();
    gfx::SettingsStore::instance().close();
    HeadlessSceneTest::TearDown();
}

MenuScene* MenuSceneTest::showMenu() {
    gfx::Scene* next = MenuScene::scene();
    if (!next) return nullptr;
    auto* menu = static_cast<MenuScene*>(next->children().front());
    gfx::Director::instance().replaceScene(gfx::TileFadeTransition::create(0.5f, next));
    // 0.6 s of frames outlasts the 0.5 s fade.
    host->step(0.6f);
    return menu;
}

bv::BVBaseDialog* MenuSceneTest::dialogOver(gfx::Node* layer) {
    // Searches direct children only, and the first one showing wins.
    for (gfx::Node* child : layer->children())
        if (auto* dialog = dynamic_cast<bv::BVBaseDialog*>(child))
            if (dialog->isShowing()) return dialog;
    return nullptr;
}

void MenuSceneTest::tapAt(float x, float y, float seconds) {
    host->tap(x, y);
    host->step(seconds);
}

int MenuSceneTest::musicStarts() const {
    int n = 0;
    for (const gfx::AudioEvent& e : gfx::AudioPlayer::instance().recorded())
        if (e.kind == gfx::AudioEvent::Kind::PlayMusic && e.path == "sounds/bg.mp3" && e.loop) ++n;
    return n;
}

int MenuSceneTest::clicks() const {
    int n = 0;
    for (const gfx::AudioEvent& e : gfx::AudioPlayer::instance().recorded())
        if (e.kind == gfx::AudioEvent::Kind::PlayEffect && e.path == "sounds/click.wav") ++n;
    return n;
}

}  // namespace frontend_test
