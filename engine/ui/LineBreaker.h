#pragma once
// Line breaking shared by the engine's labels, for UTF-8 (std::string) or decoded
// (std::u32string) text.
//
// The text breaks at '\n' ('\r' is dropped). With a width above 0 each paragraph is wrapped
// greedily: a line ends before a word that would end past the width and loses its trailing
// blanks; a word wider than the width alone is cut between characters, at least one character
// a line. Without a width a paragraph is one line, kept as it stands. `widthOf(s)` measures a
// run that ends in a non-blank character, in the caller's units.

#include <string>
#include <vector>

#include "gfx/Utf8.h"

namespace gfx {

namespace linebreak {

// Offset of the character after the one at `pos`.
inline size_t nextChar(const std::string& s, size_t pos) {
    ++pos;
    while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) ++pos;
    return pos;
}
inline size_t nextChar(const std::u32string&, size_t pos) {
    return pos + 1;
}

template <class Str>
bool isBlank(typename Str::value_type c) {
    return c == ' ' || c == '\t';
}

template <class Str>
void trimRight(Str* s) {
    while (!s->empty() && isBlank<Str>(s->back())) s->pop_back();
}

template <class Str, class WidthOf>
void wrap(const Str& para, float width, const WidthOf& widthOf, std::vector<Str>* lines) {
    if (width <= 0) {
        lines->push_back(para);
        return;
    }
    Str line;
    size_t i = 0;
    while (i < para.size()) {
        if (isBlank<Str>(para[i])) {
            line.push_back(para[i++]);
            continue;
        }
        size_t end = i;
        while (end < para.size() && !isBlank<Str>(para[end])) ++end;
        Str word = para.substr(i, end - i);
        i = end;
        Str candidate = line + word;
        if (widthOf(candidate) <= width) {
            line = std::move(candidate);
            continue;
        }
        Str trimmed = line;
        trimRight(&trimmed);
        if (!trimmed.empty()) {
            lines->push_back(trimmed);
            line.clear();
        }
        // Cut the word into the longest pieces that fit. Only runs up to one character past
        // the current piece are measured, so the cost follows the text's length, not its
        // square.
        size_t pos = 0;
        while (true) {
            size_t cut = nextChar(word, pos);
            while (cut < word.size()) {
                size_t next = nextChar(word, cut);
                if (widthOf(word.substr(pos, next - pos)) > width) break;
                cut = next;
            }
            if (cut >= word.size()) break;
            lines->push_back(word.substr(pos, cut - pos));
            pos = cut;
        }
        line = word.substr(pos);
    }
    trimRight(&line);
    lines->push_back(line);
}

}  // namespace linebreak

template <class Str, class WidthOf>
std::vector<Str> breakLines(const Str& text, float width, const WidthOf& widthOf) {
    std::vector<Str> lines;
    Str para;
    for (auto c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            linebreak::wrap(para, width, widthOf, &lines);
            para.clear();
        } else {
            para.push_back(c);
        }
    }
    linebreak::wrap(para, width, widthOf, &lines);
    return lines;
}

}  // namespace gfx
