/*
 * Converts text in both directions one code point at a time, leaving malformed UTF-8 to the
 * decoder and splitting or joining surrogate pairs here.
 */
#include "framework/jni/JavaText.h"

#include "gfx/Utf8.h"

namespace bv {
namespace {

void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower ten, 0x200,
        // give 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

bool isHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::u16string utf8ToUtf16(const std::string& utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    // decodeAt() moves i past what it read; the loop has no step of its own.
    for (size_t i = 0; i < utf8.size();)
        appendUtf16(out, gfx::utf8::decodeAt(utf8, i, &i, gfx::utf8::Malformed::MaximalSubpart));
    return out;
}

std::string utf16ToUtf8(const char16_t* units, size_t count) {
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const char16_t u = units[i];
        // The bounds test comes before the look at the next unit, so a high surrogate at the very
        // end counts as unpaired.
        if (isHighSurrogate(u) && i + 1 < count && isLowSurrogate(units[i + 1])) {
            gfx::utf8::append(&out,
                              0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            // append() turns an unpaired surrogate into U+FFFD.
            gfx::utf8::append(&out, u);
        }
    }
    return out;
}

}  // namespace bv
