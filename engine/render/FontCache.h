#pragma once
// Open TrueType fonts, shared by every label (SDL_ttf). Main thread only.

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace gfx {

class FontCache {
  public:
    // The font at that size, opened on first use; null when the file cannot be opened (logged
    // once per file and size).
    static TTF_Font* get(const std::string& fontFile, int pixelSize);
    // Closes every font (and SDL_ttf).
    static void clear();
};

}  // namespace gfx
