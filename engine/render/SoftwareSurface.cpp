#include "render/SoftwareSurface.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/Texture.h"
#include "render/RenderDevice.h"

namespace gfx {

SoftwareSurface::SoftwareSurface(int w, int h) {
    create(w, h);
}

SoftwareSurface::~SoftwareSurface() {
    destroy();
}

void SoftwareSurface::create(int w, int h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    device_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!device_) warn("software surface: cannot create the renderer: %s", SDL_GetError());
    renderer_ = makeRenderer(device_);
}

void SoftwareSurface::destroy() {
    // Device textures belong to the renderer about to go.
    TextureCache::instance().reloadAll();
    renderer_.reset();
    if (device_) SDL_DestroyRenderer(device_);
    device_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

void SoftwareSurface::resize(int w, int h) {
    destroy();
    create(w, h);
}

int SoftwareSurface::width() const {
    return surface_ ? surface_->w : 0;
}

int SoftwareSurface::height() const {
    return surface_ ? surface_->h : 0;
}

uint32_t SoftwareSurface::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

namespace {

// An SDL stream that appends whatever is written to a string.
size_t appendToString(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}

int closeStringStream(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

// The picture is encoded in memory and then written atomically, so a disk that fills midway
// fails the save and leaves no truncated file.
bool SoftwareSurface::savePng(const std::string& path) const {
    std::string png;
    SDL_RWops* rw = surface_ ? SDL_AllocRW() : nullptr;
    if (rw) {
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->write = appendToString;
        rw->close = closeStringStream;
        rw->hidden.unknown.data1 = &png;
    }
    if (!rw || IMG_SavePNG_RW(surface_, rw, 1) != 0 || png.empty()) {
        warn("headless: cannot save %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return Paths::writeFileAtomically(path, png);
}

}  // namespace gfx
