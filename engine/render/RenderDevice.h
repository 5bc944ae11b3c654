#pragma once
// The SDL side of the renderer: the device it draws with and the batch it fills.

#include <SDL.h>

#include <memory>
#include <vector>

#include "gfx/Renderer.h"

namespace gfx {

struct Renderer::Device {
    explicit Device(SDL_Renderer* renderer);  // not owned
    ~Device();
    // Makes `texture` current, flushing the batch of another one first.
    // Batches draw with one texture and one blend mode; a change flushes. `blend` false draws
    // the texture's pixels as they are (an opaque picture at full opacity).
    void use(SDL_Texture* texture, Renderer& owner, bool blend = true);
    void applyClip();

    SDL_Renderer* sdl;
    int frameW = 0, frameH = 0;
    SDL_Texture* current = nullptr;
    bool blending = true;
    std::vector<Vertex> batch;  // pixel positions; same layout as SDL_Vertex
    std::vector<int> indices;
    std::vector<Rect> clips;             // in pixels, y down
    std::vector<SDL_Texture*> captures;  // one per nesting level, frame-sized
    int captureW = 0, captureH = 0;
    size_t captureDepth = 0;  // captures begun and not ended
};

// A renderer drawing with `device` (not owned).
std::unique_ptr<Renderer> makeRenderer(SDL_Renderer* device);

}  // namespace gfx
