#pragma once
// TrueType text rasterised with SDL_ttf, for the labels. Sizes are in pixels; fonts are opened
// through the font cache. Main thread only.

#include <string>
#include <vector>

#include "gfx/Geometry.h"
#include "gfx/Ref.h"

namespace gfx {

class Texture;

struct FontMetrics {
    int height = 0;    // ascent to descent
    int lineSkip = 0;  // from one baseline to the next
};

// False when the font cannot be opened (logged once per file and size).
bool fontMetrics(const std::string& fontFile, int pixelSize, FontMetrics* out);
// Width of one line of UTF-8 text; 0 when the font cannot be opened or the text is empty.
int textWidth(const std::string& fontFile, int pixelSize, const std::string& text);

// Renders `lines` white into a block at least `minWidth` x `minHeight` pixels (wider when a
// line comes out wider), line k at k x `lineSkip` pixels from the top, each placed across the
// block by `alignment` (0 left, 0.5 centred, 1 right). The rest of the block is transparent
// white, so that filtering at glyph edges never pulls in a dark fringe. The pixels go into
// `*texture`, made when null; it is reset when nothing can be drawn.
void renderLines(const std::string& fontFile, int pixelSize, const std::vector<std::string>& lines,
                 float alignment, float lineSkip, int minWidth, int minHeight,
                 RefPtr<Texture>* texture);

}  // namespace gfx
