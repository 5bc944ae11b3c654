#include "frontend/FarkleApplication.h"

#include "frontend/GameFrontEnd.h"
#include "frontend/LogoScene.h"
#include "frontend/MenuScene.h"
#include "gfx/AudioPlayer.h"
#include "gfx/Director.h"
#include "gfx/Paths.h"
#include "gfx/Scene.h"
#include "settings/GameSettings.h"
#include "settings/SoundPlayer.h"
#include "settings/Speaking.h"
#include "table/GameScene.h"

bool FarkleApplication::launched() {
    gfx::Director& director = gfx::Director::instance();
    director.setDesignResolution(1024, 600);
    director.setFrameInterval(1.0f / 60);
    GameSettings::storeDeviceNames();
    gfx::Paths::removeStaleTemporaries(getSavedGamePath());  // left by a kill mid-save
    SoundPlayer::enabled = GameSettings::isSoundOn();
    Speaking::apply();
    GameScene::setFrontEnd(&GameFrontEnd::instance());

    gfx::Scene* menu = MenuScene::scene();
    if (!menu) return false;
    gfx::Scene* splash = LogoScene::scene(menu, {"game/bg.png"}, 1, 0.8f);
    if (!splash) return false;
    director.runWithScene(splash);
    return true;
}

void FarkleApplication::enteredBackground() {
    gfx::Director::instance().pause();
    gfx::AudioPlayer::instance().pauseBackgroundMusic();
    // A program in the background may be ended without another word (the Android host does).
    GameSettings::flush();
}

void FarkleApplication::enteredForeground() {
    gfx::Director::instance().resume();
    if (GameSettings::isMusicOn()) gfx::AudioPlayer::instance().resumeBackgroundMusic();
}

bool FarkleApplication::globalKey(const gfx::KeyEvent& event) {
    if (event.key != gfx::Key::S || event.modifiers != gfx::kControl) return false;
    Speaking::toggle();
    return true;
}
