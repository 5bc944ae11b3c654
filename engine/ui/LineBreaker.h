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

inline size_t length(const std::string& s) {
    return utf8::length(s);
}
inline std::string prefix(const std::string& s, size_t n) {
    return utf8::prefix(s, n);
}
inline size_t length(const std::u32string& s) {
    return s.size();
}
inline std::u32string prefix(const std::u32string& s, size_t n) {
    return s.substr(0, n);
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
        while (length(word) > 1 && widthOf(word) > width) {
            const size_t n = length(word);
            size_t take = 1;
            while (take < n && widthOf(prefix(word, take + 1)) <= width) ++take;
            Str head = prefix(word, take);
            word.erase(0, head.size());
            lines->push_back(std::move(head));
        }
        line = word;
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
