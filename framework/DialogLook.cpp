/*
 * Makes labels and picture buttons that share one look; each factory returns null when its main
 * object cannot be created, so callers must check.
 */
#include "framework/DialogLook.h"

namespace bv {

gfx::Label* DialogLook::caption(const std::string& text, float size, const gfx::Color3B& color) {
    gfx::Label* label = gfx::Label::create(text, captionFont, size);
    if (label) label->setColor(color);
    return label;
}

gfx::PictureItem* DialogLook::standardButton(const std::string& text,
                                             gfx::MenuItem::Callback callback,
                                             gfx::Label** captionOut) {
    gfx::PictureItem* button =
        gfx::PictureItem::create("menu/bt.png", "menu/bt-press.png", {}, std::move(callback));
    if (!button) return nullptr;
    gfx::Label* label = caption(text, buttonCaptionSize, cream);
    if (label) {
        const gfx::Size& size = button->contentSize();
        // Centred, then raised by 5: on a 200 by 80 button the caption sits at (100, 45).
        label->setPosition(size.width / 2, size.height / 2 + 5);
        button->addChild(label);
    }
    // Null here means the button has no caption; when the button itself fails, the caller's
    // pointer is left untouched.
    if (captionOut) *captionOut = label;
    return button;
}

gfx::PictureItem* DialogLook::closeButton(gfx::MenuItem::Callback callback) {
    gfx::PictureItem* button =
        gfx::PictureItem::create("dialogs/x.png", "dialogs/x.png", {}, std::move(callback));
    if (button) button->setSpokenText([] { return std::string("Close, button"); });
    return button;
}

}  // namespace bv
