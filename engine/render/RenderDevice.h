#pragma once
// The SDL side of the renderer: the device it draws with and the batch it fills.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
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

// One geometry call of a frame, or the frame's clear, as recorded for drawing at the frame's end.
struct DrawCommand {
    SDL_Texture* texture = nullptr;  // null: solid colour
    uint64_t serial = 0;             // which pixels `texture` holds (Texture::Backing::serial)
    bool blend = true;
    bool clear = false;  // fills the frame with `clearColor`; no geometry
    Color4B clearColor;
    bool clipped = false;
    SDL_Rect clip{0, 0, 0, 0};  // pixels, with `clipped`
    int firstIndex = 0, indexCount = 0;
    int vertexEnd = 0;            // the indices address vertices below it
    SDL_Rect bounds{0, 0, 0, 0};  // every pixel the command may touch
};

// What a frame drew: its vertices, indices and commands, in drawing order.
struct FrameRecord {
    BatchBuffer<Vertex> vertices{4096};  // pixel positions; same layout as SDL_Vertex
    BatchBuffer<int> indices{6144};
    std::vector<DrawCommand> commands;
    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

struct Renderer::Device {
    explicit Device(SDL_Renderer* renderer);  // not owned
    ~Device();
    // Makes `texture` (whose pixels are `serial`) current, flushing the batch of another one
    // first. Batches draw with one texture and one blend mode; a change flushes. `blend` false
    // draws the texture's pixels as they are (an opaque picture at full opacity).
    void use(SDL_Texture* texture, uint64_t serial, Renderer& owner, bool blend = true) {
        if (texture != current || blend != blending || serial != currentSerial) owner.flush();
        current = texture;
        currentSerial = serial;
        blending = blend;
    }
    bool batchEmpty() const { return int(frame.indices.size()) == batchIndex; }
    void applyClip();
    // Clears the frame now if beginFrame's clear is still to be done.
    void settleClear();
    // Draws what this frame recorded, all of it or only where it differs from the frame before.
    void drawRecorded();
    // Issues one recorded command, its clip narrowed to `within` when given.
    void issue(const DrawCommand& c, const SDL_Rect* within);
    // Issues the recorded commands drawn so far and draws the rest of the frame as it comes.
    void drawImmediately();

    SDL_Renderer* sdl;
    int frameW = 0, frameH = 0;
    Rect area;       // the design area on the frame, pixels
    Rect frameClip;  // with `framed`: nothing is drawn outside it
    bool framed = false;
    bool clearPending = false;  // beginFrame's clear, not yet done
    bool cleared = false;       // done this frame
    Color4B clearColor;
    SDL_Texture* current = nullptr;
    uint64_t currentSerial = 0;
    bool blending = true;
    // The frame being drawn and the one drawn before it. While `recording`, flushes add
    // commands and the frame is drawn at its end; otherwise each flush draws at once.
    FrameRecord frame, previous;
    int batchIndex = 0, batchVertex = 0;  // where the batch not yet flushed starts
    bool recording = false;
    bool previousKnown = false;  // the target holds `previous` as drawn
    bool clipNow = false;        // the clip of what is drawn now
    SDL_Rect clipRect{0, 0, 0, 0};
    // Where the frame is drawn when the window's buffer does not keep its pixels from one
    // present to the next: a frame-sized picture, copied to the window at the end of the frame.
    bool keepsOwnFrame = false;
    SDL_Texture* kept = nullptr;
    int keptW = 0, keptH = 0;
    // The first frame goes straight to the window: making the picture and copying it would
    // only delay it, and the next frame is drawn whole anyway.
    bool straight = false;
    bool drewAny = false;
    bool newPicture = false;             // the last frame differs from the one before
    int redrawnPixels = 0;               // how many pixels the last frame drew (tests, benchmarks)
    std::vector<Rect> clips;             // in pixels, y down
    std::vector<SDL_Texture*> captures;  // one per nesting level, frame-sized
    int captureW = 0, captureH = 0;
    size_t captureDepth = 0;  // captures begun and not ended
    // The render target outside every capture: the kept frame, or the window.
    SDL_Texture* frameTarget() const { return keepsOwnFrame && !straight ? kept : nullptr; }
};

// A renderer drawing with `device` (not owned).
std::unique_ptr<Renderer> makeRenderer(SDL_Renderer* device);

}  // namespace gfx
