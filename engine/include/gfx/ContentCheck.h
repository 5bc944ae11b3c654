#pragma once
// A cheap look at a content tree before anything is loaded from it.
//
// The tree lists its files in "manifest.txt" (one path a line, relative to the tree; blank
// lines and lines starting with '#' are skipped). checkContent opens each listed file and reads
// its first bytes only: the file must be a regular file that can be read, not be empty, and
// begin as its kind begins (by extension: ".png" a PNG whose header gives at most
// kMaxPictureSide on a side, ".fnt" a BMFont text descriptor, ".ttf" a TrueType or OpenType
// font, ".wav" a RIFF WAVE file, ".mp3" an ID3 tag or an MPEG audio frame). Nothing is decoded,
// so a file damaged past its header still fails later, where it is loaded.

#include <string>

namespace gfx {

// No picture the engine decodes is larger than this on either side; a larger one is refused
// from its header, before any memory is taken for it.
constexpr int kMaxPictureSide = 4096;

// "" when every file of the manifest of `dir` (a directory with or without a trailing '/')
// passes; otherwise one line naming the first file that does not and why, such as
// "/usr/share/farkle/fonts/e3.fnt is missing". A missing manifest is named the same way.
std::string checkContent(const std::string& dir);

// Width and height from the first bytes of a PNG file (its signature and IHDR chunk); false
// when `head` does not begin as a PNG does.
bool pngSize(const std::string& head, int* width, int* height);

}  // namespace gfx
