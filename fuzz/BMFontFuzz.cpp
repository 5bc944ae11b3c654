// The BMFont parser and the layout of text in whatever font it accepts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "gfx/BMFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    gfx::BMFontData font;
    std::string error;
    if (!gfx::parseBMFont(text, &font, &error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(font.lineHeight > 0 && !font.pages.empty());
    for (const auto& entry : font.glyphs) {
        FUZZ_CHECK(entry.second.page >= 0 && size_t(entry.second.page) < font.pages.size());
        FUZZ_CHECK(entry.second.rect.size.width >= 0 && entry.second.rect.size.height >= 0);
    }
    // The font's own text, wrapped and not, in each alignment.
    std::string sample = text.substr(0, 256) + "\nFarkle 1500 HOT DICE!";
    for (gfx::TextAlign align :
         {gfx::TextAlign::Left, gfx::TextAlign::Center, gfx::TextAlign::Right}) {
        for (float width : {0.0f, 1.0f, 120.0f}) {
            gfx::TextLayout layout = gfx::layoutText(font, sample, width, align);
            FUZZ_CHECK(layout.lineCount == int(layout.lineWidths.size()));
        }
    }
    return 0;
}
