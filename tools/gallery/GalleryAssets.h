#pragma once
// The gallery's own content, drawn at start into a directory that joins the asset path: a
// few pictures (SDL surfaces saved as PNG) and a bitmap font rendered from DejaVu with SDL_ttf
// in the BMFont text format. Nothing of the game's content is needed.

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

// Renders the printable ASCII range of `ttfPath` at `pixelSize` into a BMFont: "<name>.fnt"
// and "<name>_0.png" in `dir`. Glyphs are gold with a dark outline. False (logged) on failure.
bool writeBitmapFont(const std::string& ttfPath, int pixelSize, const std::string& dir,
                     const std::string& name);

}  // namespace gallery
}  // namespace gfx
