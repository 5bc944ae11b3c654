/*
 * Takes one die through its cycle: thrown or placed, set aside, returned, cleared. A press only
 * marks the die and calls the listener's reorderHoldCubes(); the listener answers through
 * setHoldPosition(), which starts the movement. The two share holdRow (-1 free, kPicked just
 * chosen, otherwise the row of the roll it was held after) and toggled, which marks a change whose
 * animation has not started yet. The listener must be set before a die is pressed or released.
 */
#include "table/Cube.h"

#include <cstdio>
#include <vector>

#include "gfx/Actions.h"
#include "gfx/Layer.h"
#include "gfx/Texture.h"
#include "settings/SoundPlayer.h"
#include "table/Placement.h"
#include "table/Random.h"

using namespace gfx;

namespace {

constexpr float kTwist = 45;
constexpr Rect kTumbleFrame(0, 0, 180, 180);

}  // namespace

Cube* Cube::create(const char* file, int index) {
    return createWith(new Cube, [&](Cube* c) {
        c->index = index;
        return c->initWithFile(file);
    });
}

Cube::Cube() : touchRegistration_(this, 0, true) {}

Cube::~Cube() = default;

bool Cube::initWithFile(const std::string& file) {
    if (!Sprite::initWithFile(file)) return false;
    light = Sprite::create("game/light.png");
    if (!light) return false;
    light->setAnchor(Vec2(0, 0));
    light->setPosition(-1, -8);
    light->setVisible(false);
    addChild(light);
    return true;
}

// The format takes value as its one %d. A path beyond 31 characters would be cut short;
// "game/cube/6.1.png" has 17.
void Cube::showFace(const char* format) {
    char path[32];
    std::snprintf(path, sizeof path, format, value);
    setPicture(path);
}

void Cube::rollTo(Vec2 point, int newValue) {
    if (isHolded()) return;
    light->setVisible(false);
    light->setOpacity(0);

    // A move still running would compete with the new flight for position, angle and scale.
    stopAllActions();
    setRotation(0);
    setScale(kTableScale);
    setPosition(kThrowSpot);

    std::vector<SpriteFrame*> frames;
    for (const char* file : {"game/roll/1.png", "game/roll/2.png", "game/roll/3.png"})
        if (SpriteFrame* frame = SpriteFrame::create(file, kTumbleFrame)) frames.push_back(frame);
    // The tumble lasts 2 x 3 x 0.05 = 0.3 s, as long as the flight, so the face appears on
    // landing. With no frame loaded the delay keeps that timing.
    Action* tumble =
        act::sequence({frames.empty() ? act::delay(2 * 3 * kTumbleFrameTime)
                                      : act::animateFrames(frames, kTumbleFrameTime, 2),
                       act::callback([this] { actionCallback(); })});

    value = newValue;
    // A random 0.75 gives a tilt of 40 x 0.75 - 20 = 10 degrees.
    restAngle = static_cast<float>(40 * table::randomUnit() - 20);
    holdRow = -1;
    tableSpot = point;

    runAction(act::spawn(
        {tumble, act::moveTo(kFlightTime, point), act::rotateTo(kFlightTime, restAngle)}));
    setVisible(true);
}

void Cube::placeAt(Vec2 point, int newValue) {
    stopAllActions();
    value = newValue;
    holdRow = -1;
    toggled = false;
    restAngle = static_cast<float>(40 * table::randomUnit() - 20);
    setRotation(restAngle);
    setScale(kTableScale);
    setPosition(point);
    tableSpot = point;
    light->setVisible(false);
    // Opaque though hidden: no fade-in follows here as it does after a roll, so
    // setLightVisibility(true) alone must be enough to show the hint.
    light->setOpacity(255);
    showFace("game/cube/%d.1.png");
    setVisible(true);
}

void Cube::actionCallback() {
    light->setOpacity(0);
    light->runAction(act::fadeIn(kLightFadeTime));
    showFace("game/cube/%d.1.png");
}

void Cube::setLightVisibility(bool visible) {
    light->setVisible(visible);
}

void Cube::hold(bool notify) {
    light->stopAllActions();
    light->setOpacity(0);
    holdRow = kPicked;
    toggled = true;
    // For a computer's move the table marks its dice without notice, then reorders once for all of
    // them.
    if (notify) gameListener->reorderHoldCubes();
}

void Cube::unhold() {
    // A die held after an earlier roll has a lower row and stays where it is; so does one still
    // marked kPicked.
    if (holdRow != gameListener->getLine()) return;
    light->runAction(act::fadeIn(kLightFadeTime));
    holdRow = -1;
    toggled = true;
    gameListener->reorderHoldCubes();
}

void Cube::toggle() {
    if (isHolded())
        unhold();
    else
        hold(true);
}

void Cube::setHoldPosition(int row, int place) {
    if (place >= 0)
        animateHold(row, place);
    else
        animateUnhold();
}

void Cube::animateHold(int row, int place) {
    stopAllActions();
    // Only a die just picked starts from the twist, at -35 degrees for a restAngle of 10. One that
    // merely shifts to another slot keeps its angle.
    if (toggled) {
        setRotation(restAngle - kTwist);
        toggled = false;
    }
    // Replaces kPicked with the real row, which unhold() later compares with the current one.
    holdRow = row;
    runAction(act::spawn({act::moveTo(kPlaceTime, placement::holdSlot(place)),
                          act::rotateTo(kPlaceTime, 0), act::scaleTo(kPlaceTime, kHeldScale)}));
    showFace("game/cube/%d_2.png");
}

void Cube::animateUnhold() {
    // The table calls this for its free dice at every change of the selection; without the check,
    // dice lying still would twist and move again.
    if (!toggled) return;
    toggled = false;
    stopAllActions();
    setRotation(-kTwist);
    runAction(act::spawn({act::moveTo(kPlaceTime, tableSpot), act::rotateTo(kPlaceTime, restAngle),
                          act::scaleTo(kPlaceTime, kTableScale)}));
    showFace("game/cube/%d.1.png");
}

void Cube::clear() {
    holdRow = -1;
    setVisible(false);
    setPosition(0, 0);
}

bool Cube::canBePressed() const {
    // Running actions rule out a press until a flight or a placement has ended.
    return touchEnabled_ && isRunning() && isVisible() && !hasRunningActions() &&
           !gameListener->isDeviceTurn();
}

void Cube::press() {
    SoundPlayer::playSwoosh();
    toggle();
}

bool Cube::touchBegan(const Touch& touch) {
    if (!canBePressed()) return false;
    // A dialog over the table switches the table's touch off; a tap on the dialog's panel
    // where it has no button is then not meant for a die beneath it.
    if (auto* table = dynamic_cast<const gfx::Layer*>(parent()); table && !table->isTouchEnabled())
        return false;
    return touchReaches(touch.location) && hitTest(touch.location);
}

void Cube::touchEnded(const Touch& touch) {
    // Touches switched off since this one began (Roll or Bank pressed meanwhile by another
    // finger or a key; Roll also hides the free dice): it ends as if cancelled.
    if (!touchEnabled_ || !isVisible() || gameListener->isDeviceTurn()) return;
    press();
}

void Cube::onEnter() {
    Sprite::onEnter();
    touchRegistration_.enter();
}

void Cube::onExit() {
    // Undone in the reverse order of onEnter(), so the die is registered for touches only while
    // the sprite is entered.
    touchRegistration_.leave();
    Sprite::onExit();
}
