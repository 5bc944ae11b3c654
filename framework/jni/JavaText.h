#pragma once

#include <string>

namespace bv {

// Text conversions between the game's UTF-8 strings and Java's UTF-16.
//
// Any byte string is accepted: characters outside the Basic Multilingual Plane
// become surrogate pairs, and every malformed sequence (stray continuation byte,
// truncated or overlong sequence, encoded surrogate, value above U+10FFFF)
// becomes one U+FFFD per maximal invalid subpart. A NUL byte is an ordinary
// character. The result can always be handed to NewString, which never aborts
// the virtual machine the way NewStringUTF does on bytes that are not modified
// UTF-8.
std::u16string utf8ToUtf16(const std::string& utf8);

// The reverse: well-formed UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const char16_t* units, size_t count);
inline std::string utf16ToUtf8(const std::u16string& text) {
    return utf16ToUtf8(text.data(), text.size());
}

}  // namespace bv
