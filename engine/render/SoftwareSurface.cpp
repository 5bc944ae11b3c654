#include "render/SoftwareSurface.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "gfx/Log.h"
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
    if (!device_) log("software surface: cannot create the renderer: %s", SDL_GetError());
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

bool SoftwareSurface::savePng(const std::string& path) const {
    if (!surface_ || IMG_SavePNG(surface_, path.c_str()) != 0) {
        log("headless: cannot save %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace gfx
