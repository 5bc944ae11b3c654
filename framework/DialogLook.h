#pragma once
// The shared look of the game's dialogs: text colours, fonts, the standard captioned button
// and the close button.

#include <string>

#include "gfx/Geometry.h"
#include "gfx/Label.h"
#include "gfx/Menu.h"

namespace bv {

struct DialogLook {
    static constexpr gfx::Color3B cream{255, 232, 145};
    static constexpr gfx::Color3B darkGreen{0, 68, 39};
    static constexpr const char* captionFont = "fonts/impact.ttf";  // TrueType
    static constexpr const char* messageFont = "fonts/e3.fnt";      // bitmap font
    static constexpr float buttonCaptionSize = 34;

    // A label in the caption font.
    static gfx::Label* caption(const std::string& text, float size, const gfx::Color3B& color);
    // "menu/bt.png" (pressed "menu/bt-press.png") with a cream size-34 caption at (half the
    // button's width, half its height + 5). `captionOut`, when given, receives the caption.
    static gfx::PictureItem* standardButton(const std::string& text,
                                            gfx::MenuItem::Callback callback = {},
                                            gfx::Label** captionOut = nullptr);
    // "dialogs/x.png" in both states; said "Close, button".
    static gfx::PictureItem* closeButton(gfx::MenuItem::Callback callback = {});
};

}  // namespace bv
