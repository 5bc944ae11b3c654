#include "frontend/StorageWarning.h"

#include <climits>
#include <string>

#include "framework/DialogLook.h"
#include "gfx/Actions.h"
#include "gfx/BitmapFontLabel.h"
#include "gfx/Director.h"
#include "gfx/Layer.h"
#include "gfx/Node.h"
#include "gfx/Speech.h"
#include "gfx/StorageHealth.h"
#include "settings/GameSettings.h"

namespace {

constexpr int kTopmost = INT_MAX;   // above dialogs and their backdrops
constexpr float kLineWidth = 700;   // design units; the text wraps to two lines
constexpr int kNoticeTag = 0x5707;  // the band, to find a notice already on a scene

// The notice last shown, and when (Director time): a scene that takes over while it is still
// up shows it for the rest of its time, so a change of screen does not take it away.
std::string current;
double shownAt = 0;

// Fades `node` in to `opacity`, holds it `hold` seconds, fades it out; `last` then removes it.
gfx::Action* appearance(uint8_t opacity, float hold, bool last) {
    return gfx::act::sequence({gfx::act::fadeTo(0.3f, opacity), gfx::act::delay(hold),
                               gfx::act::fadeOut(0.5f),
                               last ? gfx::act::removeSelf() : gfx::act::delay(0)});
}

void show(gfx::Node* scene, const std::string& text, float hold) {
    gfx::BitmapFontLabel* notice = gfx::BitmapFontLabel::create(text, bv::DialogLook::messageFont,
                                                                kLineWidth, gfx::TextAlign::Center);
    if (!notice) return;
    // A dark band under the text, so it reads over any screen; opacity does not cascade, so
    // band and text fade side by side.
    const gfx::Size size = notice->contentSize();
    gfx::LayerColor* band =
        gfx::LayerColor::create(gfx::Color4B(0, 0, 0, 255), size.width + 48, size.height + 28);
    band->setPosition(512 - band->contentSize().width / 2, 300 - band->contentSize().height / 2);
    band->setOpacity(0);
    band->setTag(kNoticeTag);
    notice->setPosition(band->contentSize().width / 2, band->contentSize().height / 2);
    notice->setOpacity(0);
    band->addChild(notice);
    scene->addChild(band, kTopmost);
    notice->runAction(appearance(255, hold, false));
    band->runAction(appearance(225, hold, true));
}

// On the owner's own scene, not the running one: during a transition the running scene is the
// transition, which goes away with the notice.
void check(gfx::Node* owner) {
    gfx::Node* scene = owner;
    while (scene->parent()) scene = scene->parent();
    const double now = gfx::Director::instance().time();
    GameSettings::retryDeferredWrites();
    const std::string text = GameSettings::takeStorageWarning();
    if (!text.empty()) {
        current = text;
        shownAt = now;
        gfx::Speech::instance().say(text);
        show(scene, text, StorageWarning::kShownSeconds);
        return;
    }
    // Only while the failure lasts; a clock that went back belongs to a new run of the engine.
    const double left = StorageWarning::kShownSeconds - (now - shownAt);
    if (current.empty() || now < shownAt || left <= 0 || !gfx::StorageHealth::failing()) return;
    if (!scene->childByTag(kNoticeTag)) show(scene, current, float(left));
}

}  // namespace

void StorageWarning::watch(gfx::Node* owner) {
    owner->schedule(
        0.5f, [owner](float) { check(owner); }, "storage-warning");
}
