#pragma once
// The gallery's own content, drawn at start into a directory that joins the asset path: a
// few pictures (SDL surfaces saved as PNG) and a bitmap font in the BMFont text format,
// rendered from DejaVu by the content generator's font writer. Nothing of the game's content
// is needed.

#include <string>

namespace gfx {
namespace gallery {

// TrueType faces from Debian's DejaVu fonts (absolute paths).
extern const char* const kSansFont;
extern const char* const kBoldFont;

// Asset paths of the generated content.
extern const char* const kBitmapFont;  // "gallery/gold.fnt"

// Writes everything into `dir` (created when missing) and adds it to the asset path. False
// (logged) when a file cannot be written or a DejaVu face is missing.
bool prepareAssets(const std::string& dir);

}  // namespace gallery
}  // namespace gfx
