#pragma once
// Pictures on the drawing device.
//
// Contract:
// - Texture sizes are in pixels, which are design units for sprites (one picture pixel = one
//   design unit at scale 1).
// - A texture keeps what it needs to rebuild itself: its file (re-decoded) or a copy of its
//   pixels. TextureCache::reloadAll() (drawing context lost) drops every device texture;
//   each is rebuilt on its next draw.
// - Device textures are made lazily for the renderer that draws them, so textures can be
//   created before any renderer exists.
// - TextureCache::get loads synchronously; loadAsync decodes on a worker thread and delivers
//   on the main thread, from Director::runFrame (TextureCache::deliverLoaded), calling back with
//   the texture or with null when the file could not be loaded. Completions are delivered in
//   the order the loads were asked for; a cached picture is still delivered through a later
//   frame, never from inside loadAsync. With setFramesWaitForLoads(true) (headless runs) every
//   frame first waits for the loads asked for before it, so they all complete in that frame and
//   a run repeats exactly.
// - Paths are asset-relative ("game/bg.png"), resolved with Paths::resolveAsset; the cache key
//   is the path as given.
// - Everything here is for the main thread; only the decoding of loadAsync runs elsewhere.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gfx/Geometry.h"
#include "gfx/Ref.h"

namespace gfx {

class Texture : public Ref {
  public:
    // Loads and decodes a picture file now (autoreleased; null and a log line on failure).
    static Texture* createFromFile(const std::string& assetPath);
    // Copies 32-bit RGBA pixels (bytes R,G,B,A in memory order); `pitch` in bytes.
    static Texture* createFromPixels(const void* rgba, int width, int height, int pitch);
    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return Size(float(width_), float(height_)); }
    const std::string& path() const { return path_; }

    // Replaces the picture with new RGBA pixels (labels re-render into their texture).
    void updatePixels(const void* rgba, int width, int height, int pitch);
    // Forgets the device texture (the context is gone).
    void dropDeviceTexture();

    // The pixels and the device copy, private to the renderer.
    struct Backing;
    Backing& backing() { return *backing_; }

  private:
    friend class TextureCache;
    Texture();
    void setSize(int width, int height);

    std::string path_;
    int width_ = 0, height_ = 0;
    std::unique_ptr<Backing> backing_;
};

// A rectangle of a texture (texture pixels, origin at the picture's top-left).
class SpriteFrame : public Ref {
  public:
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    // The rectangle of a cached picture; null when the picture cannot be loaded.
    static SpriteFrame* create(const std::string& assetPath, const Rect& rect);
    Texture* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }

  private:
    RefPtr<Texture> texture_;
    Rect rect_;
};

class TextureCache {
  public:
    using LoadedFn = std::function<void(Texture* texture)>;
    static TextureCache& instance();

    // The cached texture, loading it now when needed; null (logged) when it cannot be loaded.
    // A picture that failed is not decoded again (nor logged again) until its file changes.
    Texture* get(const std::string& assetPath);
    Texture* find(const std::string& assetPath) const;
    void loadAsync(const std::string& assetPath, LoadedFn done);
    // Main thread: uploads decoded pictures and runs their callbacks. Returns how many.
    int deliverLoaded();
    // Blocks until the worker has decoded everything asked so far (tests).
    void waitForWorker();
    bool hasPendingLoads() const;
    // Pictures now in the cache.
    size_t size() const { return cache_.size(); }
    // Whether deliverLoaded first waits for every load asked for (headless runs). Default off.
    void setFramesWaitForLoads(bool wait) { framesWait_ = wait; }
    // Whether frames wait for work started before them (headless runs, which repeat exactly).
    bool framesWaitForLoads() const { return framesWait_; }

    void remove(const std::string& assetPath);
    // Drops every cached texture that nothing else holds and no pending load waits for.
    void removeUnused();
    void clear();
    // Drops all device textures of every live texture (the drawing context was lost).
    void reloadAll();
    // Stops the worker thread (engine shutdown; restarted on demand).
    void shutdown();

    // The decoding thread, private to the cache.
    class Loader;

  private:
    friend class Texture;
    TextureCache();
    ~TextureCache();
    // Every live Texture registers here so that reloadAll reaches uncached ones too.
    void track(Texture* t);
    void untrack(Texture* t);

    std::unordered_map<std::string, Texture*> cache_;  // each holds one reference
    // Pictures that could not be loaded, with the signature of their file then.
    std::unordered_map<std::string, std::string> failed_;
    std::unordered_set<Texture*> live_;
    std::unordered_map<std::string, std::vector<LoadedFn>> waiting_;
    std::unique_ptr<Loader> loader_;
    bool framesWait_ = false;
};

}  // namespace gfx
