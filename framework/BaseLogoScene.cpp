/*
 * Runs a splash on two tracks, a sprite animation and a batch of asynchronous texture loads, and
 * leaves it when both have ended. initWithScene() builds the sprites and starts the action
 * sequence, which calls loadTextures() and later callback(). A load that finishes after the
 * animation reaches the same callback() through loadImageCallBack().
 */
#include "framework/BaseLogoScene.h"

#include "gfx/Actions.h"
#include "gfx/Director.h"
#include "gfx/NotificationCenter.h"
#include "gfx/Scene.h"
#include "gfx/Sprite.h"
#include "gfx/Texture.h"

namespace {
const char kOrientationChanged[] = "event_orientation_changed";

// A missing picture (logged by the engine) leaves an empty sprite, so the splash still
// runs its course and reaches the menu.
gfx::Sprite* pictureOrEmpty(const char* path) {
    gfx::Sprite* sprite = gfx::Sprite::create(path);
    return sprite ? sprite : gfx::Sprite::create();
}
}  // namespace

BaseLogoScene::~BaseLogoScene() {
    gfx::NotificationCenter::instance().removeAllObservers(this);
}

bool BaseLogoScene::initWithScene(gfx::Scene* next, const std::vector<std::string>& paths,
                                  float delay, float labelScale) {
    if (!initWithColor(gfx::Color4B(255, 255, 255, 255))) return false;
    nextScene = next;
    textures = paths;
    gfx::NotificationCenter::instance().addObserver(
        this, kOrientationChanged, [this](gfx::Ref* sender) { onOrientationChange(sender); });

    labelSprite = pictureOrEmpty("logo/label.png");
    studiosSprite = pictureOrEmpty("logo/studios.png");
    bottomSprite = pictureOrEmpty("logo/bottom.png");
    // The layout dereferences all three sprites, so they must exist by now; it also sets the point
    // the studios line slides in from.
    onOrientationChange(nullptr);
    labelSprite->setOpacity(0);

    loadedCount = 0;
    // With no paths both counts are 0, so the end of the animation alone opens the menu.
    texturesCount = int(textures.size());
    animationFinished = false;

    namespace act = gfx::act;
    studiosSprite->runAction(act::sequence({
        act::delay(0.5f),
        act::callback([this] { loadTextures(); }),
        act::easeExponentialOut(act::moveTo(0.5f, gfx::Vec2(87, 1))),
        act::delay(delay),
        act::callback([this] { callback(); }),
    }));
    labelSprite->runAction(act::fadeIn(0.5f));

    addChild(labelSprite);
    labelSprite->addChild(studiosSprite);
    labelSprite->setScale(labelScale);
    addChild(bottomSprite);
    return true;
}

void BaseLogoScene::setNextScene(gfx::Scene* next) {
    nextScene = next;
    // In this state callback() has already run for the last time, so the switch has to be made
    // here.
    if (animationFinished && loadedCount == texturesCount) showMenuScene();
}

void BaseLogoScene::onOrientationChange(gfx::Ref*) {
    gfx::Director& director = gfx::Director::instance();
    gfx::Size size = director.visibleSize();
    bool landscape = size.width > size.height;
    setContentSize(director.designSize());
    labelSprite->setPosition(size.width * 0.5f, size.height * (landscape ? 0.64f : 0.54f));
    // Undoes the exact fit's stretch so that the label keeps its proportions.
    labelSprite->setScaleX(director.scaleY() / director.scaleX());
    studiosSprite->setAnchor(gfx::Vec2(0, 0));
    studiosSprite->setPosition(size.width, 1);
    bottomSprite->setPosition(size.width / 2, 0);
    // In landscape a fifth of the strip's height lies below the bottom edge.
    bottomSprite->setAnchor(gfx::Vec2(0.5f, landscape ? 0.2f : 0.0f));
}

void BaseLogoScene::loadTextures() {
    // Each pending load holds the splash, so a completion never reaches a destroyed one.
    gfx::RefPtr<BaseLogoScene> self(this);
    for (const std::string& path : textures)
        gfx::TextureCache::instance().loadAsync(
            path, [self](gfx::Texture* texture) { self->loadImageCallBack(texture); });
}

void BaseLogoScene::loadImageCallBack(gfx::Texture*) {
    // Failed loads count too, or one missing picture would hold the splash forever. With three
    // paths and two loaded when the animation ends, callback() returns early and the third load
    // calls it again.
    ++loadedCount;
    if (loadedCount == texturesCount && animationFinished) callback();
}

void BaseLogoScene::callback() {
    animationFinished = true;
    if (loadedCount != texturesCount) return;
    // Reached only once every load is in, so a splash still waiting for pictures keeps following
    // orientation changes.
    gfx::NotificationCenter::instance().removeObserver(this, kOrientationChanged);
    showMenuScene();
}
