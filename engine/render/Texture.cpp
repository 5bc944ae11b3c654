#include "gfx/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gfx/ContentCheck.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/Threads.h"
#include "render/TextureBacking.h"

namespace gfx {

// A picture whose header claims more than kMaxPictureSide on a side is refused before any of
// it is decoded: a hostile or damaged file could otherwise ask for gigabytes. "" when it may be
// decoded, else why not.
std::string sizeRefusal(const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return "";  // IMG_Load reports it
    char head[24];
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    int w = 0, h = 0;
    if (!pngSize(std::string(head, n), &w, &h) || (w <= kMaxPictureSide && h <= kMaxPictureSide))
        return "";
    return "the picture claims " + std::to_string(w) + " x " + std::to_string(h) +
           " pixels, more than " + std::to_string(kMaxPictureSide) + " on a side";
}

SDL_Surface* decodePicture(const std::string& file, std::string* refused) {
    std::string why = sizeRefusal(file);
    if (!why.empty()) {
        if (refused) *refused = why;
        return nullptr;
    }
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return nullptr;
    // Most pictures decode as RGBA already; converting those would briefly hold two copies.
    if (raw->format->format == SDL_PIXELFORMAT_RGBA32) return raw;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return rgba;
}

namespace {
// Bytes of pictures freed since the allocator last gave free pages back.
size_t freedSinceTrim = 0;
// Below this, freed pixels are left to the allocator to reuse.
constexpr size_t kTrimAfterBytes = 512 * 1024;
}  // namespace

// The counter has no lock, so call this on the thread that runs deliverLoaded().
void noteFreedPixels(size_t bytes) {
    freedSinceTrim += bytes;
}

namespace {
void freePixels(SDL_Surface* s) {
    // A 512 x 256 picture with a pitch of 2048 counts 524288 bytes, which alone reaches
    // kTrimAfterBytes.
    freedSinceTrim += size_t(s->pitch) * size_t(s->h);
    SDL_FreeSurface(s);
}

// Pictures decode on the loader's thread, so their pixels live in that thread's allocator
// arena, which the device copies (made on the main thread) never reuse: without a trim, a
// picture freed after its upload would keep its pages resident beside its device copy.
void returnFreedPixels() {
    if (freedSinceTrim < kTrimAfterBytes) return;
    freedSinceTrim = 0;
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
}  // namespace

// -- Texture::Backing

Texture::Backing::~Backing() {
    if (device) SDL_DestroyTexture(device);
    if (pixels) freePixels(pixels);
}

void Texture::Backing::adopt(Texture& t, SDL_Surface* s) {
    t.setSize(s->w, s->h);
    // The device copy still shows the old picture; without it, the next deviceTexture() call
    // uploads the new one.
    t.dropDeviceTexture();
    Backing& b = *t.backing_;
    // `s` must not be the surface already held, since that one is freed before `s` is stored.
    if (b.pixels) freePixels(b.pixels);
    b.pixels = s;
}

Texture* Texture::Backing::fromSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    // The conversion makes a new surface even when the format already matches, so the caller keeps
    // its own.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return nullptr;
    auto* t = new Texture;
    adopt(*t, s);
    t->autorelease();
    return t;
}

namespace {
// `rgba`: 32-bit RGBA (alpha the fourth byte in memory).
bool everyPixelOpaque(SDL_Surface* rgba) {
    // A different format or a failed lock counts as not opaque; true means that the alpha bytes
    // were really checked.
    if (rgba->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    if (SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < rgba->h && opaque; ++y) {
        const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    return opaque;
}
}  // namespace

SDL_Texture* Texture::Backing::makeDeviceTexture(Texture& t, SDL_Renderer* renderer) {
    Backing& b = *t.backing_;
    t.dropDeviceTexture();
    SDL_Surface* src = b.pixels;
    SDL_Surface* decoded = nullptr;
    if (!src && !t.path_.empty()) {
        // Pictures from files are decoded again after the context was lost.
        std::string file = Paths::resolveAsset(t.path_);
        decoded = file.empty() ? nullptr : decodePicture(file);
        src = decoded;
    }
    if (!src) return nullptr;
    b.opaque = everyPixelOpaque(src);
    b.device = SDL_CreateTextureFromSurface(renderer, src);
    if (decoded) freePixels(decoded);
    if (!b.device) {
        warn("texture: cannot upload %s: %s", t.path_.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(b.device, SDL_BLENDMODE_BLEND);
    b.owner = renderer;
    static uint64_t serials = 0;
    b.deviceSerial = ++serials;
    // A file picture can be decoded again; keep only the device copy.
    if (!t.path_.empty() && b.pixels) {
        freePixels(b.pixels);
        b.pixels = nullptr;
    }
    // Now rather than at the next frame: a scene's first frame uploads all its pictures, and
    // their decoded pixels and device copies would otherwise all be resident at once.
    returnFreedPixels();
    return b.device;
}

// -- Texture

namespace {
// The file as it is now: its path, size and modification time ("" when there is none). A
// picture that failed is tried again only once its file has changed.
std::string fileSignature(const std::string& file) {
    struct stat st;
    if (file.empty() || ::stat(file.c_str(), &st) != 0) return "";
    return file + " " + std::to_string(static_cast<long long>(st.st_size)) + " " +
           std::to_string(static_cast<long long>(st.st_mtim.tv_sec)) + "." +
           std::to_string(static_cast<long>(st.st_mtim.tv_nsec));
}
}  // namespace

Texture* Texture::createFromFile(const std::string& assetPath) {
    std::string file = Paths::resolveAsset(assetPath);
    std::string refused;
    SDL_Surface* s = file.empty() ? nullptr : decodePicture(file, &refused);
    if (!s) {
        warn("texture: cannot load %s%s%s", assetPath.c_str(), file.empty() ? " (not found)" : ": ",
             file.empty()       ? ""
             : !refused.empty() ? refused.c_str()
                                : IMG_GetError());
        return nullptr;
    }
    auto* t = new Texture;
    t->path_ = assetPath;
    Backing::adopt(*t, s);
    t->autorelease();
    return t;
}

Texture* Texture::createFromPixels(const void* rgba, int width, int height, int pitch) {
    auto* t = new Texture;
    t->updatePixels(rgba, width, height, pitch);
    t->autorelease();
    return t;
}

Texture::Texture() : backing_(std::make_unique<Backing>()) {
    TextureCache::instance().track(this);
}

Texture::~Texture() {
    TextureCache::instance().untrack(this);
}

void Texture::setSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void Texture::updatePixels(const void* rgba, int width, int height, int pitch) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    // Without a new surface the texture keeps its previous picture and size.
    if (!s) return;
    if (rgba && width > 0 && height > 0) {
        // Copied row by row because the source's pitch and the surface's may differ.
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                        static_cast<const uint8_t*>(rgba) + y * pitch, size_t(width) * 4);
    } else {
        std::memset(s->pixels, 0, size_t(s->pitch) * s->h);
    }
    // adopt() sets the size of the surface, which is at least 1 x 1, so the requested size is put
    // back after it: 0 x 5 is stored as 1 x 5 transparent pixels but reported as 0 x 5.
    Backing::adopt(*this, s);
    setSize(width, height);
}

// Must run while the renderer that made the texture still exists, because SDL destroys a
// renderer's textures along with it.
void Texture::dropDeviceTexture() {
    Backing& b = *backing_;
    if (b.device) SDL_DestroyTexture(b.device);
    b.device = nullptr;
    b.owner = nullptr;
}

// -- SpriteFrame

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    if (!texture) return nullptr;
    auto* f = new SpriteFrame;
    f->texture_ = texture;
    f->rect_ = rect;
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::create(const std::string& assetPath, const Rect& rect) {
    return create(TextureCache::instance().get(assetPath), rect);
}

// -- TextureCache::Loader

TextureCache::Loader::~Loader() {
    stop();
}

void TextureCache::Loader::submit(Job job) {
    job.id = nextId_++;
    if (job.resolved.empty()) {
        ready_.emplace(job.id, std::move(job));
        return;
    }
    if (!kThreadsAvailable) {
        // No worker to decode on: decoded here, and handed over at the next frame as always.
        job.surface = decodePicture(job.resolved);
        ready_.emplace(job.id, std::move(job));
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    todo_.push_back(std::move(job));
    ++busy_;
    if (!worker_.joinable()) {
        stop_ = false;
        worker_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void TextureCache::Loader::run() {
    // A picture that fails to decode leaves SDL's error text in this thread's storage, which
    // SDL frees only for threads of its own.
    struct ThreadStorage {
        ~ThreadStorage() { SDL_TLSCleanup(); }
    } storage;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !todo_.empty(); });
        if (stop_) return;
        Job job = std::move(todo_.front());
        todo_.pop_front();
        lock.unlock();
        if (!job.resolved.empty()) job.surface = decodePicture(job.resolved);
        lock.lock();
        done_.push_back(std::move(job));
        --busy_;
        idle_.notify_all();
    }
}

void TextureCache::Loader::takeReady(std::deque<Job>* out) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Job& job : done_) ready_.emplace(job.id, std::move(job));
        done_.clear();
    }
    // Stops at the first gap in the ids. If 6 and 7 are decoded while 5 is not, nothing is taken;
    // when 5 arrives, all three go out in order and nextToTake_ becomes 8.
    for (auto it = ready_.begin(); it != ready_.end() && it->first == nextToTake_;) {
        out->push_back(std::move(it->second));
        it = ready_.erase(it);
        ++nextToTake_;
    }
}

void TextureCache::Loader::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return busy_ == 0; });
}

void TextureCache::Loader::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        wake_.notify_all();
    }
    // Joined with the mutex released, since the worker needs it to wake and see stop_.
    if (worker_.joinable()) worker_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    for (Job& j : todo_)
        if (j.surface) SDL_FreeSurface(j.surface);
    for (Job& j : done_)
        if (j.surface) SDL_FreeSurface(j.surface);
    for (auto& [id, j] : ready_)
        if (j.surface) SDL_FreeSurface(j.surface);
    todo_.clear();
    done_.clear();
    ready_.clear();
    // The discarded ids will never arrive. Skipping them makes hasPending() false and keeps later
    // jobs from waiting behind them.
    nextToTake_ = nextId_;
    busy_ = 0;
    stop_ = false;
}

// -- TextureCache

TextureCache& TextureCache::instance() {
    static TextureCache* cache = new TextureCache;  // outlives static destructors
    return *cache;
}

TextureCache::TextureCache() : loader_(std::make_unique<Loader>()) {}

TextureCache::~TextureCache() {
    shutdown();
}

void TextureCache::track(Texture* t) {
    live_.insert(t);
}

void TextureCache::untrack(Texture* t) {
    live_.erase(t);
}

Texture* TextureCache::find(const std::string& assetPath) const {
    auto it = cache_.find(assetPath);
    return it == cache_.end() ? nullptr : it->second;
}

// Every sprite showing a picture asks for it; one that cannot be loaded is decoded (and
// logged) once, not at every request, until its file changes.
Texture* TextureCache::get(const std::string& assetPath) {
    if (Texture* t = find(assetPath)) return t;
    auto failed = failed_.find(assetPath);
    if (failed != failed_.end() && failed->second == fileSignature(Paths::resolveAsset(assetPath)))
        return nullptr;
    Texture* t = Texture::createFromFile(assetPath);
    if (!t) {
        failed_[assetPath] = fileSignature(Paths::resolveAsset(assetPath));
        return nullptr;
    }
    failed_.erase(assetPath);
    t->addRef();
    cache_[assetPath] = t;
    return t;
}

void TextureCache::loadAsync(const std::string& assetPath, LoadedFn done) {
    auto& waiters = waiting_[assetPath];
    waiters.push_back(std::move(done));
    // One job serves all the callbacks waiting for a path.
    if (waiters.size() > 1) return;  // already on its way
    Loader::Job job;
    job.path = assetPath;
    // A cached picture still goes through the queue with nothing to decode, so its callback runs
    // from deliverLoaded() in request order, not inside this call.
    if (!find(assetPath)) job.resolved = Paths::resolveAsset(assetPath);
    loader_->submit(std::move(job));
}

int TextureCache::deliverLoaded() {
    returnFreedPixels();  // what the previous frame uploaded or dropped
    // Nearly every frame: nothing was asked for (and so the worker is idle).
    if (!loader_->hasPending()) return 0;
    if (framesWait_) loader_->waitIdle();
    std::deque<Loader::Job> finished;
    loader_->takeReady(&finished);
    int n = 0;
    for (Loader::Job& job : finished) {
        Texture* t = find(job.path);
        if (!t && job.surface) {
            auto* fresh = new Texture;  // one reference, kept by the cache
            fresh->path_ = job.path;
            Texture::Backing::adopt(*fresh, job.surface);
            job.surface = nullptr;
            cache_[job.path] = fresh;
            t = fresh;
        } else if (!t) {
            warn("texture: cannot load %s%s", job.path.c_str(),
                 job.resolved.empty() ? " (not found)" : "");
            failed_[job.path] = fileSignature(job.resolved);
        }
        if (job.surface) freePixels(job.surface);
        std::vector<LoadedFn> callbacks;
        auto it = waiting_.find(job.path);
        if (it != waiting_.end()) {
            callbacks.swap(it->second);
            waiting_.erase(it);
        }
        RefPtr<Texture> hold(t);
        for (auto& cb : callbacks) {
            ++n;
            if (cb) cb(t);
        }
    }
    return n;
}

void TextureCache::waitForWorker() {
    loader_->waitIdle();
}

bool TextureCache::hasPendingLoads() const {
    return !waiting_.empty();
}

void TextureCache::remove(const std::string& assetPath) {
    auto it = cache_.find(assetPath);
    if (it == cache_.end()) return;
    Texture* t = it->second;
    // The entry goes first, since release() may destroy the texture. A picture still referenced
    // elsewhere lives on outside the cache.
    cache_.erase(it);
    t->release();
}

void TextureCache::removeUnused() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A picture with loads still to deliver stays: they were told it is cached.
        if (it->second->refCount() == 1 && !waiting_.count(it->first)) {
            Texture* t = it->second;
            // Its device copy goes too; the next frame gives the pages back.
            noteFreedPixels(size_t(t->width()) * size_t(t->height()) * 4);
            it = cache_.erase(it);
            t->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::clear() {
    failed_.clear();
    auto all = std::move(cache_);
    cache_.clear();
    for (auto& kv : all) kv.second->release();
}

void TextureCache::reloadAll() {
    for (Texture* t : live_) t->dropDeviceTexture();
}

void TextureCache::shutdown() {
    loader_->stop();
    // The callbacks are dropped without being called. A list left here would make a later
    // loadAsync() of that path join a job that no longer exists, and it would never be delivered.
    waiting_.clear();
}

}  // namespace gfx
