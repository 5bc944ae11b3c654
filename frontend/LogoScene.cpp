/*
 * Wraps the splash in a scene and, when its time is over, fades to the scene it was given.
 */
#include "frontend/LogoScene.h"

#include "framework/SceneHolding.h"
#include "gfx/Director.h"
#include "gfx/Scene.h"
#include "gfx/Transition.h"

gfx::Scene* LogoScene::scene(gfx::Scene* nextScene, const std::vector<std::string>& textures,
                             float delay, float labelScale) {
    return bv::sceneHolding(create(nextScene, textures, delay, labelScale));
}

LogoScene* LogoScene::create(gfx::Scene* nextScene, const std::vector<std::string>& textures,
                             float delay, float labelScale) {
    return gfx::createWith(new LogoScene(), [&](LogoScene* s) {
        return s->initWithScene(nextScene, textures, delay, labelScale);
    });
}

void LogoScene::showMenuScene() {
    // The reference is dropped after the first switch, so a repeated call stops here and cannot
    // replace the scene a second time.
    if (!nextScene) return;
    gfx::Director::instance().replaceScene(gfx::TileFadeTransition::create(0.5f, nextScene.get()));
    nextScene.reset();
}
