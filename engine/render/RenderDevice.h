#pragma once
// The SDL side of the renderer: the device it draws with and the batch it fills.

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "gfx/Renderer.h"

namespace gfx {

// A growable array that hands out room for n elements at a time, so that callers write
// vertices and indices in place. Never shrinks; clear() keeps the storage for the next batch.
template <typename T>
class BatchBuffer {
  public:
    explicit BatchBuffer(size_t capacity) : store_(capacity), capacity_(capacity) {}
    // Room for `n` more elements, to be written by the caller; valid until the next append.
    T* append(size_t n) {
        if (size_ + n > capacity_) grow(n);
        T* at = store_.data() + size_;
        size_ += n;
        return at;
    }
    void clear() { size_ = 0; }
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    const T* data() const { return store_.data(); }

  private:
    // Out of line, so that the common path keeps its values in registers.
    __attribute__((noinline)) void grow(size_t n) {
        capacity_ = std::max(capacity_ * 2, size_ + n);
        store_.resize(capacity_);
    }

    std::vector<T> store_;
    size_t capacity_;  // store_.size(), kept to spare a division on every append
    size_t size_ = 0;
};

struct Renderer::Device {
    explicit Device(SDL_Renderer* renderer);  // not owned
    ~Device();
    // Makes `texture` current, flushing the batch of another one first.
    // Batches draw with one texture and one blend mode; a change flushes. `blend` false draws
    // the texture's pixels as they are (an opaque picture at full opacity).
    void use(SDL_Texture* texture, Renderer& owner, bool blend = true) {
        if (texture != current || blend != blending) owner.flush();
        current = texture;
        blending = blend;
    }
    void applyClip();
    // Clears the frame now if beginFrame's clear is still to be done.
    void settleClear();

    SDL_Renderer* sdl;
    int frameW = 0, frameH = 0;
    Rect area;       // the design area on the frame, pixels
    Rect frameClip;  // with `framed`: nothing is drawn outside it
    bool framed = false;
    bool clearPending = false;  // beginFrame's clear, not yet done
    bool cleared = false;       // done this frame
    Color4B clearColor;
    SDL_Texture* current = nullptr;
    bool blending = true;
    BatchBuffer<Vertex> batch{4096};  // pixel positions; same layout as SDL_Vertex
    BatchBuffer<int> indices{6144};
    std::vector<Rect> clips;             // in pixels, y down
    std::vector<SDL_Texture*> captures;  // one per nesting level, frame-sized
    int captureW = 0, captureH = 0;
    size_t captureDepth = 0;  // captures begun and not ended
};

// A renderer drawing with `device` (not owned).
std::unique_ptr<Renderer> makeRenderer(SDL_Renderer* device);

}  // namespace gfx
