#pragma once
// An offscreen 32-bit ARGB software surface and the renderer drawing into it: the surface of
// the headless and the embedded drivers.

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/Renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace gfx {

// A 32-bit ARGB surface as a PNG file's bytes ("" when it cannot be encoded).
std::string encodePng(const SDL_Surface* argb);

class SoftwareSurface {
  public:
    SoftwareSurface(int widthPixels, int heightPixels);
    ~SoftwareSurface();
    SoftwareSurface(const SoftwareSurface&) = delete;
    SoftwareSurface& operator=(const SoftwareSurface&) = delete;

    // A new surface of this size (at least 1 x 1); device textures are rebuilt on next draw.
    void resize(int widthPixels, int heightPixels);
    int width() const;
    int height() const;
    Renderer& renderer() { return *renderer_; }
    // ARGB of one pixel of the last drawn frame; (x, y) in pixels, origin top-left; 0 outside.
    uint32_t pixel(int x, int y) const;
    // False (logged) on failure. Encoded fast (encodePng): scripts save many.
    bool savePng(const std::string& path) const;

  private:
    void create(int w, int h);
    void destroy();
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* device_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace gfx
