#pragma once
// UTF-8 helpers for text the player types, labels show and the host receives.
//
// Malformed input (stray continuation bytes, truncated sequences, overlong forms, surrogates,
// values past U+10FFFF) decodes as U+FFFD, by default one byte at a time, so counting and
// cutting never split or lose a valid character and never read past the end.

#include <cstdint>
#include <string>
#include <vector>

namespace gfx {
namespace utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// How much of a malformed sequence one U+FFFD stands for: its first byte, or its maximal
// invalid subpart (the lead byte and the continuation bytes that fit it so far, as the
// Unicode standard recommends for conversions).
enum class Malformed { OneByte, MaximalSubpart };

// Decodes the code point at `pos`, sets `*next` to the byte after it.
char32_t decodeAt(const std::string& s, size_t pos, size_t* next,
                  Malformed malformed = Malformed::OneByte);
std::u32string decode(const std::string& s);
void append(std::string* out, char32_t cp);
std::string encode(const std::u32string& s);

// Number of characters (code points).
size_t length(const std::string& s);
// The first `count` characters.
std::string prefix(const std::string& s, size_t count);
// `s` without its last character ("" stays "").
std::string dropLast(const std::string& s);
bool isValid(const std::string& s);

}  // namespace utf8
}  // namespace gfx
