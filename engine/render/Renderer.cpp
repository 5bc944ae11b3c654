#include "gfx/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "gfx/Log.h"
#include "gfx/Texture.h"
#include "render/RenderDevice.h"
#include "render/TextureBacking.h"

namespace gfx {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color), "colour offset");
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord), "uv offset");

Renderer::Device::Device(SDL_Renderer* renderer) : sdl(renderer) {
    batch.reserve(4096);
    indices.reserve(6144);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
}

Renderer::Device::~Device() {
    for (SDL_Texture* t : captures) SDL_DestroyTexture(t);
}

std::unique_ptr<Renderer> makeRenderer(SDL_Renderer* device) {
    return std::make_unique<Renderer>(std::make_unique<Renderer::Device>(device));
}

Renderer::Renderer(std::unique_ptr<Device> device) : device_(std::move(device)) {}

Renderer::~Renderer() = default;

void Renderer::setViewport(int w, int h, float designW, float designH) {
    Device& d = *device_;
    d.frameW = w;
    d.frameH = h;
    float sx = designW > 0 ? float(w) / designW : 1;
    float sy = designH > 0 ? float(h) / designH : 1;
    view_ = Affine{sx, 0, 0, -sy, 0, float(h)};
}

void Renderer::beginFrame(Color4B clear) {
    Device& d = *device_;
    drawCalls_ = 0;
    d.clips.clear();
    SDL_RenderSetClipRect(d.sdl, nullptr);
    SDL_SetRenderDrawColor(d.sdl, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(d.sdl);
    d.current = nullptr;
}

void Renderer::endFrame() {
    Device& d = *device_;
    flush();
    if (!d.clips.empty()) {
        log("renderer: %d clip rectangle(s) left pushed at the end of the frame",
            int(d.clips.size()));
        d.clips.clear();
        SDL_RenderSetClipRect(d.sdl, nullptr);
    }
}

void Renderer::Device::use(SDL_Texture* texture, Renderer& owner, bool blend) {
    if (texture != current || blend != blending) owner.flush();
    current = texture;
    blending = blend;
}

void Renderer::flush() {
    Device& d = *device_;
    if (!d.batch.empty()) {
        // Blending costs a read of every covered pixel; software rasterisers feel it most.
        if (d.current)
            SDL_SetTextureBlendMode(d.current,
                                    d.blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(d.sdl, d.current, reinterpret_cast<const SDL_Vertex*>(d.batch.data()),
                           int(d.batch.size()), d.indices.data(), int(d.indices.size()));
        ++drawCalls_;
    }
    d.batch.clear();
    d.indices.clear();
}

void Renderer::drawQuad(Texture* texture, const Rect& texRect, const Rect& local,
                        const Affine& toWorld, Color4B color, bool flipX, bool flipY) {
    Device& d = *device_;
    SDL_Texture* dev = nullptr;
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    if (texture) {
        dev = Texture::Backing::deviceTexture(*texture, d.sdl);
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
    d.use(dev, *this, !(texture && Texture::Backing::isOpaque(*texture) && color.a == 255));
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
    const float maxSquared = kMaxPiecePixels * kMaxPiecePixels;
    if (alongX.x * alongX.x + alongX.y * alongX.y <= maxSquared &&
        alongY.x * alongY.x + alongY.y * alongY.y <= maxSquared) {
        // The common case, one piece: written without the grid's square roots and loops.
        const int first = int(d.batch.size());
        d.batch.push_back(Vertex{corner, color, u0, v0});
        d.batch.push_back(Vertex{corner + alongX, color, u1, v0});
        d.batch.push_back(Vertex{corner + alongX + alongY, color, u1, v1});
        d.batch.push_back(Vertex{corner + alongY, color, u0, v1});
        for (int k : {0, 1, 2, 0, 2, 3}) d.indices.push_back(first + k);
        return;
    }
    int cols = std::clamp(int(std::ceil(std::hypot(alongX.x, alongX.y) / kMaxPiecePixels)), 1, 16);
    int rows = std::clamp(int(std::ceil(std::hypot(alongY.x, alongY.y) / kMaxPiecePixels)), 1, 16);
    int base = int(d.batch.size());
    for (int j = 0; j <= rows; ++j) {
        float fy = float(j) / float(rows);
        for (int i = 0; i <= cols; ++i) {
            float fx = float(i) / float(cols);
            Vec2 at = corner + alongX * fx + alongY * fy;
            d.batch.push_back(Vertex{at, color, u0 + (u1 - u0) * fx, v0 + (v1 - v0) * fy});
        }
    }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            int a = base + j * (cols + 1) + i;  // lower left of the piece
            int b = a + 1;
            int c = a + cols + 2;  // upper right
            int e = a + cols + 1;  // upper left
            d.indices.insert(d.indices.end(), {a, b, c, a, c, e});
        }
}

void Renderer::fillRect(const Rect& local, const Affine& toWorld, Color4B color) {
    drawQuad(nullptr, Rect(), local, toWorld, color);
}

void Renderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) {
    Device& d = *device_;
    SDL_Texture* dev = nullptr;
    if (texture) {
        dev = Texture::Backing::deviceTexture(*texture, d.sdl);
        if (!dev) return;
    }
    d.use(dev, *this);
    int base = int(d.batch.size());
    for (int i = 0; i < vertexCount; ++i) {
        Vertex v = vertices[i];
        v.position = view_.apply(v.position);
        d.batch.push_back(v);
    }
    if (indices) {
        for (int i = 0; i < indexCount; ++i) d.indices.push_back(base + indices[i]);
    } else {
        for (int i = 0; i < vertexCount; ++i) d.indices.push_back(base + i);
    }
}

bool Renderer::beginCapture(Color4B clear) {
    Device& d = *device_;
    flush();
    if (d.captureW != d.frameW || d.captureH != d.frameH) {
        for (SDL_Texture* t : d.captures) SDL_DestroyTexture(t);
        d.captures.clear();
        d.captureW = d.frameW;
        d.captureH = d.frameH;
    }
    if (d.captures.size() <= d.captureDepth) {
        SDL_Texture* t =
            SDL_CreateTexture(d.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                              std::max(1, d.frameW), std::max(1, d.frameH));
        if (!t) {
            log("renderer: no offscreen capture: %s", SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        d.captures.push_back(t);
    }
    if (SDL_SetRenderTarget(d.sdl, d.captures[d.captureDepth]) != 0) return false;
    ++d.captureDepth;
    SDL_SetRenderDrawColor(d.sdl, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(d.sdl);
    return true;
}

void Renderer::endCapture() {
    Device& d = *device_;
    if (d.captureDepth == 0) return;
    flush();
    --d.captureDepth;
    SDL_SetRenderTarget(d.sdl, d.captureDepth > 0 ? d.captures[d.captureDepth - 1] : nullptr);
    d.applyClip();
}

void Renderer::drawCapture(const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
    Device& d = *device_;
    if (d.captureDepth >= d.captures.size()) return;
    flush();
    d.use(d.captures[d.captureDepth], *this);
    int base = int(d.batch.size());
    for (const Vertex& v : vertices) {
        Vertex p = v;
        p.position = view_.apply(v.position);
        d.batch.push_back(p);
    }
    for (int i : indices) d.indices.push_back(base + i);
    flush();
}

void Renderer::pushClip(const Rect& worldRect) {
    Device& d = *device_;
    flush();
    Vec2 a = view_.apply(worldRect.origin);
    Vec2 b = view_.apply(Vec2(worldRect.maxX(), worldRect.maxY()));
    Rect px(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    if (!d.clips.empty()) px = px.intersection(d.clips.back());
    d.clips.push_back(px);
    d.applyClip();
}

void Renderer::popClip() {
    Device& d = *device_;
    flush();
    assert(!d.clips.empty() && "popClip without pushClip");
    if (!d.clips.empty()) d.clips.pop_back();
    d.applyClip();
}

void Renderer::Device::applyClip() {
    if (clips.empty()) {
        SDL_RenderSetClipRect(sdl, nullptr);
        return;
    }
    const Rect& c = clips.back();
    SDL_Rect r;
    r.x = int(std::floor(c.minX() + 0.5f));
    r.y = int(std::floor(c.minY() + 0.5f));
    r.w = std::max(0, int(std::floor(c.maxX() + 0.5f)) - r.x);
    r.h = std::max(0, int(std::floor(c.maxY() + 0.5f)) - r.y);
    if (r.w == 0 || r.h == 0) {
        // An empty SDL clip rect means "no clipping"; clip to a point outside instead.
        r = SDL_Rect{-1, -1, 1, 1};
    }
    SDL_RenderSetClipRect(sdl, &r);
}

}  // namespace gfx
