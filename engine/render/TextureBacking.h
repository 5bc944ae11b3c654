#pragma once
// The SDL side of textures: decoded pixels, the device copy, and the decoding thread of the
// texture cache.

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "gfx/Texture.h"

namespace gfx {

// Decodes a picture file to 32-bit RGBA (bytes R,G,B,A in memory); null on failure. Any thread.
// A picture beyond kMaxPictureSide is refused unread, with the reason in `refused` when given.
SDL_Surface* decodePicture(const std::string& file, std::string* refused = nullptr);

// Counts pixels freed outside the texture cache (device textures the renderer made), so that the
// cache's next frame gives their pages back to the system along with the pictures'.
void noteFreedPixels(size_t bytes);

struct Texture::Backing {
    SDL_Surface* pixels = nullptr;  // kept for textures that are not files
    SDL_Texture* device = nullptr;
    SDL_Renderer* owner = nullptr;  // the renderer `device` belongs to
    bool opaque = false;            // every pixel of the picture has alpha 255
    uint64_t deviceSerial = 0;      // tells the pixels of one device copy from another's

    ~Backing();
    // Takes ownership of a 32-bit RGBA surface as the picture of `t`.
    static void adopt(Texture& t, SDL_Surface* rgba);
    // A texture of the surface's pixels, copied (autoreleased); null when it cannot be made.
    static Texture* fromSurface(SDL_Surface* surface);
    // The device texture of `t` for `renderer`, made on first use; null when it cannot be made.
    static SDL_Texture* deviceTexture(Texture& t, SDL_Renderer* renderer) {
        Backing& b = t.backing();
        if (b.device && b.owner == renderer) return b.device;
        return makeDeviceTexture(t, renderer);
    }
    // Which device copy deviceTexture() gave last: a new one (new pixels) has a new serial,
    // even where the device reuses the address of one freed.
    static uint64_t serial(const Texture& t) { return t.backing_->deviceSerial; }
    // Whether the picture has no transparent pixel, known once its device texture is made.
    static bool isOpaque(const Texture& t) { return t.backing_->opaque; }

  private:
    static SDL_Texture* makeDeviceTexture(Texture& t, SDL_Renderer* renderer);
};

// The loads of loadAsync: one worker thread decodes the pictures, and the main thread takes
// the finished loads in the order they were asked for.
class TextureCache::Loader {
  public:
    struct Job {
        std::string path;
        std::string resolved;  // "" for a picture already cached or not found: nothing to decode
        SDL_Surface* surface = nullptr;
        unsigned long id = 0;
    };

    ~Loader();
    // Main thread. A job with nothing to decode is ready at once, but is still taken after
    // the jobs submitted before it.
    void submit(Job job);
    // Main thread: appends to `out` the finished jobs that no unfinished earlier job holds back.
    void takeReady(std::deque<Job>* out);
    // Main thread: whether a submitted job has not been taken yet.
    bool hasPending() const { return nextToTake_ != nextId_; }
    // Blocks until the worker has decoded everything submitted.
    void waitIdle();
    // Stops the thread and frees every job not yet taken.
    void stop();

  private:
    void run();

    // Main thread only.
    unsigned long nextId_ = 0;
    unsigned long nextToTake_ = 0;
    std::map<unsigned long, Job> ready_;

    std::mutex mutex_;  // guards what follows
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> todo_;
    std::deque<Job> done_;
    int busy_ = 0;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace gfx
