#include "frontend/StorageWarning.h"

#include <climits>
#include <string>

#include "framework/DialogLook.h"
#include "gfx/Actions.h"
#include "gfx/BitmapFontLabel.h"
#include "gfx/Layer.h"
#include "gfx/Node.h"
#include "settings/GameSettings.h"

namespace {

constexpr int kTopmost = INT_MAX;  // above dialogs and their backdrops
constexpr float kLineWidth = 700;  // design units; the text wraps to two lines

// Fades `node` in to `opacity`, holds it, fades it out; `last` then removes it.
gfx::Action* appearance(uint8_t opacity, bool last) {
    return gfx::act::sequence(
        {gfx::act::fadeTo(0.3f, opacity), gfx::act::delay(StorageWarning::kShownSeconds),
         gfx::act::fadeOut(0.5f), last ? gfx::act::removeSelf() : gfx::act::delay(0)});
}

// Shown on the owner's own scene, not the running one: during a transition the running scene
// is the transition, which goes away with the notice.
void show(gfx::Node* owner, const std::string& text) {
    gfx::Node* scene = owner;
    while (scene->parent()) scene = scene->parent();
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
    notice->setPosition(band->contentSize().width / 2, band->contentSize().height / 2);
    notice->setOpacity(0);
    band->addChild(notice);
    scene->addChild(band, kTopmost);
    notice->runAction(appearance(255, false));
    band->runAction(appearance(225, true));
}

}  // namespace

void StorageWarning::watch(gfx::Node* owner) {
    owner->schedule(
        0.5f,
        [owner](float) {
            const std::string text = GameSettings::takeStorageWarning();
            if (!text.empty()) show(owner, text);
        },
        "storage-warning");
}
