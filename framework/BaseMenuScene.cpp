/*
 * Ties the host's shelf to the menu's enter and exit events and passes the back key to the host;
 * with shelfEnabled false, as it is by default, no shelf call is made.
 */
#include "framework/BaseMenuScene.h"

#include "framework/BVServerHelper.h"
#include "framework/SceneHolding.h"
#include "gfx/Scene.h"

gfx::Scene* BaseMenuScene::scene() {
    return bv::sceneHolding(create());
}

BaseMenuScene* BaseMenuScene::create() {
    return gfx::createWith(new BaseMenuScene(), [](BaseMenuScene* s) { return s->init(); });
}

bool BaseMenuScene::init() {
    if (!gfx::Layer::init()) return false;
    setBackKeyEnabled(true);
    return true;
}

void BaseMenuScene::onEnterTransitionDone() {
    gfx::Layer::onEnterTransitionDone();
    if (!shelfEnabled) return;
    bv::BVServerHelper::setShelfOpenOnStart(shelfOpenOnStart);
    bv::BVServerHelper::setMenuSceneOpened(true);
    bv::BVServerHelper::showShelf();
}

void BaseMenuScene::onExitTransitionStart() {
    gfx::Layer::onExitTransitionStart();
    closeShelf();
}

void BaseMenuScene::onExit() {
    // Repeats the calls of onExitTransitionStart when both events arrive, and still hides the
    // shelf if only this one does.
    closeShelf();
    gfx::Layer::onExit();
}

void BaseMenuScene::closeShelf() {
    if (!shelfEnabled) return;
    bv::BVServerHelper::setMenuSceneOpened(false);
    bv::BVServerHelper::hideShelf();
}

void BaseMenuScene::backKeyPressed() {
    bv::BVServerHelper::exitGame();
}
