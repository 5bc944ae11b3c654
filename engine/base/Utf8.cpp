/*
 * Converts between UTF-8 bytes and code points and cuts strings without splitting a character. All
 * reading rests on decodeOne(), which checks a single sequence. isValid() calls it directly and
 * stops at the first error, while the other readers go through decodeAt(), which turns an error
 * into kReplacement and still moves on by at least one byte, so their loops end. Writing goes
 * through append(), which replaces code points that UTF-8 cannot carry.
 */
#include "gfx/Utf8.h"

namespace gfx {
namespace utf8 {

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Decodes one sequence at `pos`. On success sets *cp and *len; on failure sets *len to the
// length of the maximal invalid subpart (at least 1) and leaves *cp alone.
bool decodeOne(const std::string& s, size_t pos, char32_t* cp, size_t* len) {
    const unsigned char lead = static_cast<unsigned char>(s[pos]);
    *len = 1;
    if (lead < 0x80) {
        *cp = lead;
        return true;
    }
    // Length of the sequence and the allowed range of its second byte, which rules out
    // overlong forms, surrogates and values past U+10FFFF.
    size_t n;
    char32_t v;
    unsigned char low = 0x80, high = 0xBF;
    // 0xC0 and 0xC1 could only begin overlong forms of values below 0x80, so two-byte leads start
    // at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2, v = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3, v = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4, v = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return false;
    }
    // Each further byte adds six bits: E2 82 AC starts with v = 2, then gives 0x82 and 0x20AC. In
    // E2 82 41 the third byte fails with *len at 2, so the two bytes before it count as one error.
    for (size_t i = 1; i < n; ++i) {
        if (pos + i >= s.size()) return false;
        const unsigned char d = static_cast<unsigned char>(s[pos + i]);
        if (i == 1 ? (d < low || d > high) : !isContinuation(d)) return false;
        v = (v << 6) | (d & 0x3F);
        *len = i + 1;
    }
    *cp = v;
    *len = n;
    return true;
}

}  // namespace

char32_t decodeAt(const std::string& s, size_t pos, size_t* next, Malformed malformed) {
    char32_t cp;
    size_t len;
    if (pos >= s.size()) {
        *next = s.size();
        return 0;
    }
    if (!decodeOne(s, pos, &cp, &len)) {
        *next = pos + (malformed == Malformed::MaximalSubpart ? len : 1);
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
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: the top bits give 3, the low six 0x29.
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

// Malformed input counts as decodeAt() steps over it; a count past the end gives the whole string.
std::string prefix(const std::string& s, size_t count) {
    size_t i = 0;
    for (size_t n = 0; n < count && i < s.size(); ++n) decodeAt(s, i, &i);
    return s.substr(0, i);
}

// Walks from the front, so that the cut falls on the same boundaries as in decode(), malformed
// text included. An empty string stays empty.
std::string dropLast(const std::string& s) {
    size_t last = 0;
    for (size_t i = 0; i < s.size();) {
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
