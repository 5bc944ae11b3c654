#include "gfx/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "gfx/Log.h"
#include "gfx/Texture.h"

namespace gfx {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color), "colour offset");
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord), "uv offset");

Renderer::Renderer(SDL_Renderer* device) : device_(device) {
    batch_.reserve(4096);
    indices_.reserve(6144);
    SDL_SetRenderDrawBlendMode(device_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    for (SDL_Texture* t : captures_) SDL_DestroyTexture(t);
}

void Renderer::setViewport(int w, int h, float designW, float designH) {
    frameW_ = w;
    frameH_ = h;
    float sx = designW > 0 ? float(w) / designW : 1;
    float sy = designH > 0 ? float(h) / designH : 1;
    view_ = Affine{sx, 0, 0, -sy, 0, float(h)};
}

void Renderer::beginFrame(Color4B clear) {
    drawCalls_ = 0;
    clips_.clear();
    SDL_RenderSetClipRect(device_, nullptr);
    SDL_SetRenderDrawColor(device_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(device_);
    current_ = nullptr;
}

void Renderer::endFrame() {
    flush();
    if (!clips_.empty()) {
        log("renderer: %d clip rectangle(s) left pushed at the end of the frame",
            int(clips_.size()));
        clips_.clear();
        SDL_RenderSetClipRect(device_, nullptr);
    }
}

void Renderer::use(SDL_Texture* texture) {
    if (texture != current_) flush();
    current_ = texture;
}

void Renderer::flush() {
    if (!batch_.empty()) {
        SDL_RenderGeometry(device_, current_, reinterpret_cast<const SDL_Vertex*>(batch_.data()),
                           int(batch_.size()), indices_.data(), int(indices_.size()));
        ++drawCalls_;
    }
    batch_.clear();
    indices_.clear();
}

void Renderer::drawQuad(Texture* texture, const Rect& texRect, const Rect& local,
                        const Affine& toWorld, Color4B color, bool flipX, bool flipY) {
    SDL_Texture* dev = nullptr;
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    if (texture) {
        dev = texture->deviceTexture(device_);
        if (!dev) return;
        float tw = float(texture->width()), th = float(texture->height());
        if (tw <= 0 || th <= 0) return;
        u0 = texRect.minX() / tw;
        u1 = texRect.maxX() / tw;
        // Local y grows upwards, picture rows downwards.
        v0 = texRect.maxY() / th;  // at local bottom
        v1 = texRect.minY() / th;  // at local top
        if (flipX) std::swap(u0, u1);
        if (flipY) std::swap(v0, v1);
    }
    use(dev);
    Affine m = view_ * toWorld;
    float x0 = local.minX(), y0 = local.minY(), x1 = local.maxX(), y1 = local.maxY();
    // SDL's software triangle filler loses precision on large triangles (a full-screen
    // picture comes out with its lower-right half shifted), so a quad larger than
    // kMaxPiecePixels on screen is drawn as a grid of smaller ones. The mapping is affine, so
    // the pieces meet exactly.
    constexpr float kMaxPiecePixels = 256;
    Vec2 corner = m.apply({x0, y0});
    Vec2 alongX = m.apply({x1, y0}) - corner;
    Vec2 alongY = m.apply({x0, y1}) - corner;
    int cols = std::clamp(int(std::ceil(std::hypot(alongX.x, alongX.y) / kMaxPiecePixels)), 1, 16);
    int rows = std::clamp(int(std::ceil(std::hypot(alongY.x, alongY.y) / kMaxPiecePixels)), 1, 16);
    int base = int(batch_.size());
    for (int j = 0; j <= rows; ++j) {
        float fy = float(j) / float(rows);
        for (int i = 0; i <= cols; ++i) {
            float fx = float(i) / float(cols);
            Vec2 at = corner + alongX * fx + alongY * fy;
            batch_.push_back(Vertex{at, color, u0 + (u1 - u0) * fx, v0 + (v1 - v0) * fy});
        }
    }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            int a = base + j * (cols + 1) + i;  // lower left of the piece
            int b = a + 1;
            int c = a + cols + 2;  // upper right
            int d = a + cols + 1;
            indices_.insert(indices_.end(), {a, b, c, a, c, d});
        }
}

void Renderer::fillRect(const Rect& local, const Affine& toWorld, Color4B color) {
    drawQuad(nullptr, Rect(), local, toWorld, color);
}

void Renderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) {
    SDL_Texture* dev = nullptr;
    if (texture) {
        dev = texture->deviceTexture(device_);
        if (!dev) return;
    }
    use(dev);
    int base = int(batch_.size());
    for (int i = 0; i < vertexCount; ++i) {
        Vertex v = vertices[i];
        v.position = view_.apply(v.position);
        batch_.push_back(v);
    }
    if (indices) {
        for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    } else {
        for (int i = 0; i < vertexCount; ++i) indices_.push_back(base + i);
    }
}

bool Renderer::beginCapture(Color4B clear) {
    flush();
    if (captureW_ != frameW_ || captureH_ != frameH_) {
        for (SDL_Texture* t : captures_) SDL_DestroyTexture(t);
        captures_.clear();
        captureW_ = frameW_;
        captureH_ = frameH_;
    }
    if (captures_.size() <= captureDepth_) {
        SDL_Texture* t =
            SDL_CreateTexture(device_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                              std::max(1, frameW_), std::max(1, frameH_));
        if (!t) {
            log("renderer: no offscreen capture: %s", SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        captures_.push_back(t);
    }
    if (SDL_SetRenderTarget(device_, captures_[captureDepth_]) != 0) return false;
    ++captureDepth_;
    SDL_SetRenderDrawColor(device_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(device_);
    return true;
}

void Renderer::endCapture() {
    if (captureDepth_ == 0) return;
    flush();
    --captureDepth_;
    SDL_SetRenderTarget(device_, captureDepth_ > 0 ? captures_[captureDepth_ - 1] : nullptr);
    applyClip();
}

void Renderer::drawCapture(const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
    if (captureDepth_ >= captures_.size()) return;
    flush();
    use(captures_[captureDepth_]);
    int base = int(batch_.size());
    for (const Vertex& v : vertices) {
        Vertex p = v;
        p.position = view_.apply(v.position);
        batch_.push_back(p);
    }
    for (int i : indices) indices_.push_back(base + i);
    flush();
}

void Renderer::pushClip(const Rect& worldRect) {
    flush();
    Vec2 a = view_.apply(worldRect.origin);
    Vec2 b = view_.apply(Vec2(worldRect.maxX(), worldRect.maxY()));
    Rect px(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    if (!clips_.empty()) px = px.intersection(clips_.back());
    clips_.push_back(px);
    applyClip();
}

void Renderer::popClip() {
    flush();
    assert(!clips_.empty() && "popClip without pushClip");
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(device_, nullptr);
        return;
    }
    const Rect& c = clips_.back();
    SDL_Rect r;
    r.x = int(std::floor(c.minX() + 0.5f));
    r.y = int(std::floor(c.minY() + 0.5f));
    r.w = std::max(0, int(std::floor(c.maxX() + 0.5f)) - r.x);
    r.h = std::max(0, int(std::floor(c.maxY() + 0.5f)) - r.y);
    if (r.w == 0 || r.h == 0) {
        // An empty SDL clip rect means "no clipping"; clip to a point outside instead.
        r = SDL_Rect{-1, -1, 1, 1};
    }
    SDL_RenderSetClipRect(device_, &r);
}

}  // namespace gfx
