/*
 * Fonts are opened on demand and kept in one process-wide table keyed by file and pixel size,
 * failures included. The first lookup that misses starts SDL_ttf; clear() shuts it down, so
 * pointers handed out earlier must not be used after it.
 */
#include "render/FontCache.h"

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <utility>

#include "gfx/Log.h"
#include "gfx/Paths.h"

namespace gfx {

namespace {

struct Fonts {
    bool inited = false;
    std::map<std::pair<std::string, int>, TTF_Font*> open;  // null entries: known failures
    // Files whose failure was logged.
    std::set<std::string> reported;
};

Fonts& fonts() {
    // Never deleted, so no destructor runs at exit; clear() does the closing.
    static Fonts* f = new Fonts();
    return *f;
}

}  // namespace

TTF_Font* FontCache::get(const std::string& fontFile, int pixelSize) {
    Fonts& f = fonts();
    auto key = std::make_pair(fontFile, pixelSize);
    auto it = f.open.find(key);
    if (it != f.open.end()) return it->second;
    if (!f.inited) {
        if (TTF_Init() != 0) {
            warn("font: SDL_ttf cannot start: %s", TTF_GetError());
            // Only this key remembers the failed start; another file or size tries TTF_Init again.
            f.open[key] = nullptr;
            return nullptr;
        }
        f.inited = true;
    }
    TTF_Font* font = nullptr;
    std::string resolved = Paths::resolveAsset(fontFile);
    if (!resolved.empty()) font = TTF_OpenFont(resolved.c_str(), pixelSize);
    // A file that fails is logged once, not once for every size asked of it.
    if (!font && f.reported.insert(fontFile).second) {
        if (resolved.empty())
            warn("font: not found: %s", fontFile.c_str());
        else
            warn("font: cannot open %s: %s", fontFile.c_str(), TTF_GetError());
    }
    f.open[key] = font;
    return font;
}

void FontCache::clear() {
    Fonts& f = fonts();
    // Fonts have to be closed before TTF_Quit.
    for (auto& [key, font] : f.open)
        if (font) TTF_CloseFont(font);
    f.open.clear();
    f.reported.clear();
    if (f.inited) {
        TTF_Quit();
        f.inited = false;
    }
}

}  // namespace gfx
