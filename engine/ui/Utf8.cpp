/*
 * Converts between UTF-8 bytes and code points, and counts or cuts strings by code point.
 * decodeOne() holds the strict rules; decodeAt() wraps it so that bad input still yields a
 * character and moves forward, and the walking functions step with it. isValid() calls decodeOne()
 * directly because it has to see the failure itself.
 */
#include "ui/Utf8.h"

namespace gfx {
namespace utf8 {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one sequence; returns false (and leaves *cp alone) when it is malformed.
bool decodeOne(const std::string& s, size_t pos, char32_t* cp, size_t* len) {
    const unsigned char c = static_cast<unsigned char>(s[pos]);
    size_t n;
    char32_t v, min;
    if (c < 0x80) {
        *cp = c;
        *len = 1;
        return true;
    } else if ((c & 0xE0) == 0xC0) {
        // The lead byte gives the length, its payload bits and the smallest value that needs this
        // length. For C3 A9, v starts at 3 and the loop makes it (3 << 6) | 0x29 = 0xE9.
        n = 2, v = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3, v = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4, v = c & 0x07, min = 0x10000;
    } else {
        return false;
    }
    if (pos + n > s.size()) return false;
    for (size_t i = 1; i < n; ++i) {
        const unsigned char d = static_cast<unsigned char>(s[pos + i]);
        if (!isContinuation(d)) return false;
        v = (v << 6) | (d & 0x3F);
    }
    // Rejects overlong forms (C0 80 would give 0, below 0x80), values past the Unicode range and
    // surrogates.
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
    *cp = v;
    *len = n;
    return true;
}

}  // namespace

// Past the end it returns 0, as it does for a real NUL, so callers tell the end by position. pos
// is a copy, so next may point to the caller's own index.
char32_t decodeAt(const std::string& s, size_t pos, size_t* next) {
    char32_t cp;
    size_t len;
    if (pos >= s.size()) {
        *next = s.size();
        return 0;
    }
    // A bad sequence is skipped one byte at a time: a string ending in a cut-off E2 82 yields two
    // replacements. The step of at least 1 is what ends the callers' loops.
    if (!decodeOne(s, pos, &cp, &len)) {
        *next = pos + 1;
        return kReplacement;
    }
    *next = pos + len;
    return cp;
}

std::u32string decode(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out.push_back(decodeAt(s, i, &i));
    return out;
}

void append(std::string* out, char32_t cp) {
    // Surrogates and values out of range are replaced, so the output stays well formed.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // 0xE9 becomes C3 A9: the top bits go into the lead byte, the low six into the
        // continuation byte.
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string encode(const std::u32string& s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) append(&out, cp);
    return out;
}

size_t length(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) decodeAt(s, i, &i);
    return n;
}

std::string prefix(const std::string& s, size_t count) {
    size_t i = 0;
    // The cut falls between sequences; a count beyond the end returns the whole string, and
    // malformed bytes are kept as they are.
    for (size_t n = 0; n < count && i < s.size(); ++n) decodeAt(s, i, &i);
    return s.substr(0, i);
}

std::string dropLast(const std::string& s) {
    size_t last = 0;
    for (size_t i = 0; i < s.size();) {
        // Ends as the start of the last character; for an empty string it stays 0 and the result
        // is empty.
        last = i;
        decodeAt(s, i, &i);
    }
    return s.substr(0, last);
}

bool isValid(const std::string& s) {
    char32_t cp;
    size_t len;
    for (size_t i = 0; i < s.size(); i += len)
        if (!decodeOne(s, i, &cp, &len)) return false;
    return true;
}

}  // namespace utf8
}  // namespace gfx
