#include "frontend/FarkleApplication.h"

#include <memory>
#include <string>
#include <vector>

#include "framework/SceneHolding.h"
#include "frontend/GameFrontEnd.h"
#include "frontend/LogoScene.h"
#include "frontend/MenuScene.h"
#include "gfx/AudioPlayer.h"
#include "gfx/Director.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/Scene.h"
#include "gfx/Texture.h"
#include "settings/GameSettings.h"
#include "settings/SoundPlayer.h"
#include "settings/Speaking.h"
#include "table/GameScene.h"

namespace {

// The menu, once its pictures are in the cache, handed to the splash.
void buildMenu(LogoScene* logo) {
    gfx::Scene* menu = MenuScene::scene();
    if (!menu) {
        gfx::warn("farkle: the main menu cannot be built");
        gfx::Director::instance().end();
        return;
    }
    logo->setNextScene(menu);
}

// What the splash does not show: the store (the computer players' names, the effects
// switch) and the menu, whose pictures decode on the texture cache's worker meanwhile.
void launchBehindSplash(LogoScene* logo) {
    GameSettings::storeDeviceNames();
    gfx::Paths::removeStaleTemporaries(getSavedGamePath());  // left by a kill mid-save
    SoundPlayer::enabled = GameSettings::isSoundOn();
    Speaking::apply();
    const std::vector<std::string>& pictures = MenuScene::pictures();
    gfx::RefPtr<LogoScene> held(logo);
    auto left = std::make_shared<size_t>(pictures.size());
    for (const std::string& path : pictures)
        gfx::TextureCache::instance().loadAsync(path, [held, left](gfx::Texture*) {
            if (--*left == 0) buildMenu(held.get());
        });
    if (pictures.empty()) buildMenu(logo);
}

}  // namespace

bool FarkleApplication::launched() {
    gfx::Director& director = gfx::Director::instance();
    director.setDesignResolution(1024, 600);
    director.setFrameInterval(1.0f / 60);
    // Shown only where the picture keeps its proportions in a window of another shape.
    director.setBandPicture("game/band.png");
    GameScene::setFrontEnd(&GameFrontEnd::instance());

    // The first frame shows the splash and nothing else waits for it.
    LogoScene* logo = LogoScene::create(nullptr, {"game/bg.png"}, 1, 0.8f);
    gfx::Scene* splash = bv::sceneHolding(logo);
    if (!splash) return false;
    director.runWithScene(splash);
    // Registered now, the outer step runs in the first frame, before it is drawn; registered
    // there, the inner one runs in the second, once the splash is on screen.
    logo->scheduleOnce(0, [logo] { logo->scheduleOnce(0, [logo] { launchBehindSplash(logo); }); });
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
    // The setting is read again here, so music that is switched off stays paused.
    if (GameSettings::isMusicOn()) gfx::AudioPlayer::instance().resumeBackgroundMusic();
}

bool FarkleApplication::globalKey(const gfx::KeyEvent& event) {
    if (event.key != gfx::Key::S || event.modifiers != gfx::kControl) return false;
    Speaking::toggle();
    return true;
}
