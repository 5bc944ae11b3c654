#include "gfx/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "gfx/Log.h"
#include "gfx/Texture.h"
#include "render/RenderDevice.h"
#include "render/TextureBacking.h"

namespace gfx {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color), "colour offset");
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord), "uv offset");

Renderer::Device::Device(SDL_Renderer* renderer) : sdl(renderer) {
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
}

Renderer::Device::~Device() {
    for (SDL_Texture* t : captures) SDL_DestroyTexture(t);
    if (kept) SDL_DestroyTexture(kept);
}

std::unique_ptr<Renderer> makeRenderer(SDL_Renderer* device) {
    return std::make_unique<Renderer>(std::make_unique<Renderer::Device>(device));
}

Renderer::Renderer(std::unique_ptr<Device> device) : device_(std::move(device)) {}

Renderer::~Renderer() = default;

void Renderer::setViewport(int w, int h, float designW, float designH) {
    setViewport(w, h, Rect(0, 0, float(w), float(h)), designW, designH);
}

void Renderer::setViewport(int w, int h, const Rect& area, float designW, float designH) {
    Device& d = *device_;
    if (d.frameW != w || d.frameH != h) d.previousKnown = false;
    d.frameW = w;
    d.frameH = h;
    d.area = area;
    float sx = designW > 0 ? area.size.width / designW : 1;
    float sy = designH > 0 ? area.size.height / designH : 1;
    view_ = Affine{sx, 0, 0, -sy, area.minX(), area.maxY()};
}

Rect Renderer::designAreaInCapture() const {
    const Device& d = *device_;
    if (d.frameW <= 0 || d.frameH <= 0) return Rect(0, 0, 1, 1);
    return Rect(d.area.minX() / float(d.frameW), d.area.minY() / float(d.frameH),
                d.area.size.width / float(d.frameW), d.area.size.height / float(d.frameH));
}

void Renderer::clipFrameTo(const Rect& area) {
    Device& d = *device_;
    flush();
    d.frameClip = area;
    d.framed = true;
    d.applyClip();
}

void Renderer::beginFrame(Color4B clear) {
    Device& d = *device_;
    drawCalls_ = 0;
    d.clips.clear();
    d.framed = false;
    d.frame.clear();
    d.batchIndex = d.batchVertex = 0;
    d.clipNow = false;
    d.straight = d.keepsOwnFrame && !d.drewAny;
    if (d.keepsOwnFrame && !d.straight) {
        if (d.kept && (d.keptW != d.frameW || d.keptH != d.frameH)) {
            SDL_DestroyTexture(d.kept);
            d.kept = nullptr;
        }
        if (!d.kept) {
            d.previousKnown = false;
            d.kept = SDL_CreateTexture(d.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       std::max(1, d.frameW), std::max(1, d.frameH));
            if (d.kept) {
                d.keptW = d.frameW;
                d.keptH = d.frameH;
                SDL_SetTextureBlendMode(d.kept, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(d.kept, SDL_ScaleModeNearest);
            } else {
                warn("renderer: no picture to keep the frame in: %s", SDL_GetError());
            }
        }
        if (SDL_SetRenderTarget(d.sdl, d.kept) != 0) d.previousKnown = false;
    }
    d.recording = true;
    SDL_RenderSetClipRect(d.sdl, nullptr);
    // Cleared before the first thing drawn, unless that is an opaque picture covering the
    // whole frame (a screen's background): clearing what it hides costs a fill of the frame.
    d.clearPending = true;
    d.cleared = false;
    d.clearColor = clear;
    d.current = nullptr;
    d.currentSerial = 0;
}

bool Renderer::clearedFrame() const {
    return device_->cleared;
}

void Renderer::keepOwnFrame(bool keep) {
    Device& d = *device_;
    if (d.keepsOwnFrame == keep) return;
    d.keepsOwnFrame = keep;
    d.previousKnown = false;
    if (!keep && d.kept) {
        SDL_DestroyTexture(d.kept);
        d.kept = nullptr;
    }
}

void Renderer::forgetFrame() {
    device_->previousKnown = false;
}

bool Renderer::newPicture() const {
    return device_->newPicture;
}

int Renderer::redrawnPixels() const {
    return device_->redrawnPixels;
}

void Renderer::Device::settleClear() {
    if (!clearPending) return;
    clearPending = false;
    cleared = true;
    if (recording) {
        DrawCommand c;
        c.clear = true;
        c.clearColor = clearColor;
        c.firstIndex = batchIndex;
        c.vertexEnd = batchVertex;
        c.bounds = SDL_Rect{0, 0, frameW, frameH};
        frame.commands.push_back(c);
        return;
    }
    const bool clipped = framed || !clips.empty();
    if (clipped) SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(sdl);
    if (clipped) applyClip();
}

void Renderer::endFrame() {
    Device& d = *device_;
    d.settleClear();
    flush();
    if (!d.clips.empty()) {
        warn("renderer: %d clip rectangle(s) left pushed at the end of the frame",
             int(d.clips.size()));
        d.clips.clear();
    }
    d.framed = false;
    d.clipNow = false;
    if (d.recording) {
        d.drawRecorded();
        d.recording = false;
        std::swap(d.frame, d.previous);
    } else {
        // Drawn as it came (a capture): nothing to compare the next frame with.
        d.newPicture = true;
        d.previousKnown = false;
        d.redrawnPixels = d.frameW * d.frameH;
    }
    SDL_RenderSetClipRect(d.sdl, nullptr);
    d.drewAny = true;
    if (d.frameTarget()) {
        SDL_SetRenderTarget(d.sdl, nullptr);
        if (d.newPicture) SDL_RenderCopy(d.sdl, d.kept, nullptr, nullptr);
    }
}

namespace {

bool isEmpty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &r)) return SDL_Rect{0, 0, 0, 0};
    return r;
}

SDL_Rect unionOf(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

// Whether the two overlap or touch.
bool meet(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

long area(const SDL_Rect& r) {
    return isEmpty(r) ? 0 : long(r.w) * long(r.h);
}

// The pixels that triangles with corners in [minX, maxX] x [minY, maxY] may touch, with a
// pixel to spare on each side.
SDL_Rect pixelsAround(float minX, float minY, float maxX, float maxY) {
    // Far outside the frame positions are clamped before they are turned into ints.
    constexpr float kFar = 1 << 24;
    minX = std::clamp(minX, -kFar, kFar);
    minY = std::clamp(minY, -kFar, kFar);
    maxX = std::clamp(maxX, -kFar, kFar);
    maxY = std::clamp(maxY, -kFar, kFar);
    if (!(minX <= maxX && minY <= maxY)) return SDL_Rect{0, 0, 0, 0};  // NaN among them
    const int x0 = int(std::floor(minX)) - 1, y0 = int(std::floor(minY)) - 1;
    const int x1 = int(std::ceil(maxX)) + 1, y1 = int(std::ceil(maxY)) + 1;
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// The rectangles a frame differs in from the one before, kept few by merging those that
// meet, and the closest pair when there are more than kMost.
class Damage {
  public:
    static constexpr size_t kMost = 8;
    explicit Damage(SDL_Rect frame) : frame_(frame) {}

    void add(SDL_Rect r) {
        r = intersection(r, frame_);
        if (isEmpty(r)) return;
        for (size_t k = 0; k < rects_.size();) {
            if (meet(rects_[k], r)) {
                r = unionOf(rects_[k], r);
                rects_.erase(rects_.begin() + long(k));
                k = 0;
            } else {
                ++k;
            }
        }
        rects_.push_back(r);
        if (rects_.size() > kMost) mergeClosest();
    }
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    long pixels() const {
        long n = 0;
        for (const SDL_Rect& r : rects_) n += area(r);
        return n;
    }

  private:
    void mergeClosest() {
        size_t bestA = 0, bestB = 1;
        long bestGrowth = -1;
        for (size_t a = 0; a < rects_.size(); ++a)
            for (size_t b = a + 1; b < rects_.size(); ++b) {
                const long growth =
                    area(unionOf(rects_[a], rects_[b])) - area(rects_[a]) - area(rects_[b]);
                if (bestGrowth < 0 || growth < bestGrowth) {
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        const SDL_Rect merged = unionOf(rects_[bestA], rects_[bestB]);
        rects_.erase(rects_.begin() + long(bestB));
        rects_.erase(rects_.begin() + long(bestA));
        add(merged);
    }

    SDL_Rect frame_;
    std::vector<SDL_Rect> rects_;
};

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Whether the two commands draw with the same state the same number of triangles.
bool sameKind(const DrawCommand& a, const DrawCommand& b) {
    if (a.clear != b.clear) return false;
    if (a.clear) return std::memcmp(&a.clearColor, &b.clearColor, sizeof a.clearColor) == 0;
    return a.texture == b.texture && a.serial == b.serial && a.blend == b.blend &&
           a.clipped == b.clipped && (!a.clipped || sameRect(a.clip, b.clip)) &&
           a.indexCount == b.indexCount;
}

// The pixels triangle `t` of command `c` of `record` may touch.
SDL_Rect trianglePixels(const FrameRecord& record, const DrawCommand& c, int t) {
    const int* at = record.indices.data() + c.firstIndex + t;
    const Vertex* v = record.vertices.data();
    const Vec2 &a = v[at[0]].position, &b = v[at[1]].position, &e = v[at[2]].position;
    SDL_Rect r = pixelsAround(std::min({a.x, b.x, e.x}), std::min({a.y, b.y, e.y}),
                              std::max({a.x, b.x, e.x}), std::max({a.y, b.y, e.y}));
    return c.clipped ? intersection(r, c.clip) : r;
}

bool sameTriangle(const FrameRecord& ra, const DrawCommand& a, const FrameRecord& rb,
                  const DrawCommand& b, int t) {
    const int* ia = ra.indices.data() + a.firstIndex + t;
    const int* ib = rb.indices.data() + b.firstIndex + t;
    for (int k = 0; k < 3; ++k)
        if (std::memcmp(ra.vertices.data() + ia[k], rb.vertices.data() + ib[k], sizeof(Vertex)) !=
            0)
            return false;
    return true;
}

// Where `now` differs from `before`: every pixel that a triangle of one covers and the
// other does not draw alike in the same place of the drawing order.
void findDamage(const FrameRecord& before, const FrameRecord& now, Damage* damage) {
    const size_t common = std::min(before.commands.size(), now.commands.size());
    for (size_t i = 0; i < common; ++i) {
        const DrawCommand& a = before.commands[i];
        const DrawCommand& b = now.commands[i];
        if (!sameKind(a, b)) {
            damage->add(a.bounds);
            damage->add(b.bounds);
            continue;
        }
        if (a.clear) continue;
        for (int t = 0; t + 2 < b.indexCount; t += 3) {
            if (sameTriangle(before, a, now, b, t)) continue;
            damage->add(trianglePixels(before, a, t));
            damage->add(trianglePixels(now, b, t));
        }
    }
    for (size_t i = common; i < before.commands.size(); ++i) damage->add(before.commands[i].bounds);
    for (size_t i = common; i < now.commands.size(); ++i) damage->add(now.commands[i].bounds);
}

}  // namespace

void Renderer::Device::issue(const DrawCommand& c, const SDL_Rect* within) {
    const SDL_Rect whole{0, 0, frameW, frameH};
    SDL_Rect clip = c.clipped ? intersection(c.clip, whole) : whole;
    if (within) clip = intersection(clip, *within);
    if (isEmpty(clip)) return;
    const bool narrowed = c.clipped || within;
    if (c.clear) {
        SDL_SetRenderDrawColor(sdl, c.clearColor.r, c.clearColor.g, c.clearColor.b, c.clearColor.a);
        if (!narrowed) {
            SDL_RenderSetClipRect(sdl, nullptr);
            SDL_RenderClear(sdl);
            return;
        }
        // A clear ignores the clip; a fill that replaces the pixels it covers does not.
        SDL_RenderSetClipRect(sdl, &clip);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(sdl, &clip);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_RenderSetClipRect(sdl, narrowed ? &clip : nullptr);
    // Blending costs a read of every covered pixel; software rasterisers feel it most.
    if (c.texture)
        SDL_SetTextureBlendMode(c.texture, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(sdl, c.texture, reinterpret_cast<const SDL_Vertex*>(frame.vertices.data()),
                       c.vertexEnd, frame.indices.data() + c.firstIndex, c.indexCount);
}

void Renderer::Device::drawRecorded() {
    const SDL_Rect whole{0, 0, frameW, frameH};
    const bool keepsPixels = !keepsOwnFrame || frameTarget();
    Damage damage(whole);
    bool all = !(previousKnown && keepsPixels);
    if (!all) {
        findDamage(previous, frame, &damage);
        // Drawing the commands once per rectangle beats drawing them once over the whole
        // frame only while the rectangles are a small part of it.
        all = damage.pixels() * 2 > long(frameW) * long(frameH);
    }
    if (all) {
        for (const DrawCommand& c : frame.commands) issue(c, nullptr);
        redrawnPixels = frameW * frameH;
    } else {
        for (const SDL_Rect& r : damage.rects())
            for (const DrawCommand& c : frame.commands)
                if (SDL_HasIntersection(&c.bounds, &r)) issue(c, &r);
        redrawnPixels = int(damage.pixels());
    }
    newPicture = redrawnPixels > 0;
    previousKnown = keepsPixels;
}

void Renderer::Device::drawImmediately() {
    if (!recording) return;
    for (const DrawCommand& c : frame.commands) issue(c, nullptr);
    recording = false;
    previousKnown = false;
    frame.clear();
    batchIndex = batchVertex = 0;
    applyClip();
}

void Renderer::flush() {
    Device& d = *device_;
    FrameRecord& f = d.frame;
    if (!d.batchEmpty()) {
        ++drawCalls_;
        if (d.recording) {
            DrawCommand c;
            c.texture = d.current;
            c.serial = d.currentSerial;
            c.blend = d.blending;
            c.clipped = d.clipNow;
            c.clip = d.clipRect;
            c.firstIndex = d.batchIndex;
            c.indexCount = int(f.indices.size()) - d.batchIndex;
            c.vertexEnd = int(f.vertices.size());
            float minX = 0, minY = 0, maxX = -1, maxY = -1;
            const Vertex* v = f.vertices.data();
            for (int i = d.batchVertex; i < c.vertexEnd; ++i) {
                const Vec2 p = v[i].position;
                if (i == d.batchVertex) {
                    minX = maxX = p.x;
                    minY = maxY = p.y;
                    continue;
                }
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
            c.bounds = pixelsAround(minX, minY, maxX, maxY);
            if (c.clipped) c.bounds = intersection(c.bounds, c.clip);
            f.commands.push_back(c);
        } else {
            // Blending costs a read of every covered pixel; software rasterisers feel it most.
            if (d.current)
                SDL_SetTextureBlendMode(d.current,
                                        d.blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_RenderGeometry(d.sdl, d.current,
                               reinterpret_cast<const SDL_Vertex*>(f.vertices.data()),
                               int(f.vertices.size()), f.indices.data(), int(f.indices.size()));
        }
    }
    if (!d.recording) {
        f.vertices.clear();
        f.indices.clear();
    }
    d.batchIndex = int(f.indices.size());
    d.batchVertex = int(f.vertices.size());
}

namespace {

// SDL's software triangle filler loses precision on large triangles (a full-screen picture
// comes out with its lower-right half shifted), so a quad larger than kMaxPiecePixels on screen
// is drawn as a grid of smaller ones. The mapping is affine, so the pieces meet exactly.
constexpr float kMaxPiecePixels = 256;

// Pieces (1-16) along one edge of a quad, `along` being that edge in pixels.
int piecesAlong(Vec2 along) {
    // Well below the limit the squared length decides alone; the margin keeps the answer that
    // of the exact length whatever the rounding.
    constexpr float kSurelyOne = (kMaxPiecePixels - 1) * (kMaxPiecePixels - 1);
    if (along.x * along.x + along.y * along.y <= kSurelyOne) return 1;
    return std::clamp(int(std::ceil(std::hypot(along.x, along.y) / kMaxPiecePixels)), 1, 16);
}

// A quad on the device: the corner at its local origin and its two edges, in pixels; texture
// coordinates (u0, v0) at that corner and (u1, v1) at the opposite one.
struct QuadPixels {
    Vec2 corner, alongX, alongY;
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    Color4B color;
};

// Two triangles of the piece whose lower-left vertex is `a` in a grid `cols` pieces wide.
void appendPiece(int* out, int a, int cols) {
    const int b = a + 1, upperRight = a + cols + 2, upperLeft = a + cols + 1;
    out[0] = a;
    out[1] = b;
    out[2] = upperRight;
    out[3] = a;
    out[4] = upperRight;
    out[5] = upperLeft;
}

// The quad as a grid of cols x rows pieces.
void appendGrid(Renderer::Device& d, const QuadPixels& q, int cols, int rows) {
    const int base = int(d.frame.vertices.size());
    const float du = q.u1 - q.u0, dv = q.v1 - q.v0;
    Vertex* v = d.frame.vertices.append(size_t(rows + 1) * size_t(cols + 1));
    for (int j = 0; j <= rows; ++j) {
        const float fy = float(j) / float(rows);
        for (int i = 0; i <= cols; ++i, ++v) {
            const float fx = float(i) / float(cols);
            v->position = q.corner + q.alongX * fx + q.alongY * fy;
            v->color = q.color;
            v->u = q.u0 + du * fx;
            v->v = q.v0 + dv * fy;
        }
    }
    int* out = d.frame.indices.append(size_t(rows) * size_t(cols) * 6);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i, out += 6) appendPiece(out, base + j * (cols + 1) + i, cols);
}

void putVertex(Vertex* v, float x, float y, Color4B color, float u, float tv) {
    v->position.x = x;
    v->position.y = y;
    v->color = color;
    v->u = u;
    v->v = tv;
}

// A quad of one piece, nearly every quad: the grid's vertices without its loops, written
// field by field (plain stores beat assembling whole vertices in vector registers).
__attribute__((always_inline)) inline void appendOnePiece(Renderer::Device& d,
                                                          const QuadPixels& q) {
    const int base = int(d.frame.vertices.size());
    Vertex* v = d.frame.vertices.append(4);
    const float x = q.corner.x, y = q.corner.y;
    const float rx = x + q.alongX.x, ry = y + q.alongX.y;
    putVertex(v, x, y, q.color, q.u0, q.v0);
    putVertex(v + 1, rx, ry, q.color, q.u1, q.v0);
    putVertex(v + 2, x + q.alongY.x, y + q.alongY.y, q.color, q.u0, q.v1);
    putVertex(v + 3, rx + q.alongY.x, ry + q.alongY.y, q.color, q.u1, q.v1);
    appendPiece(d.frame.indices.append(6), base, 1);
}

// Appends `vertices` mapped by `view`; returns the batch index of the first.
int appendVertices(Renderer::Device& d, const Affine& view, const Vertex* vertices, size_t n) {
    int base = int(d.frame.vertices.size());
    Vertex* out = d.frame.vertices.append(n);
    for (size_t i = 0; i < n; ++i) {
        out[i] = vertices[i];
        out[i].position = view.apply(vertices[i].position);
    }
    return base;
}

void appendIndices(Renderer::Device& d, int base, const int* indices, size_t n) {
    int* out = d.frame.indices.append(n);
    for (size_t i = 0; i < n; ++i) out[i] = base + indices[i];
}

// Whether the quad covers every pixel of the frame, unclipped: its corners on the frame's
// corners and its edges along the frame's.
bool coversFrame(const Renderer::Device& d, const QuadPixels& q) {
    if (d.framed || !d.clips.empty() || d.captureDepth != 0) return false;
    const float w = float(d.frameW), h = float(d.frameH);
    const float minX = std::min(q.corner.x, q.corner.x + q.alongX.x + q.alongY.x);
    const float maxX = std::max(q.corner.x, q.corner.x + q.alongX.x + q.alongY.x);
    const float minY = std::min(q.corner.y, q.corner.y + q.alongX.y + q.alongY.y);
    const float maxY = std::max(q.corner.y, q.corner.y + q.alongX.y + q.alongY.y);
    constexpr float kEpsilon = 0.01f;
    const bool axisAligned = q.alongX.y == 0 && q.alongY.x == 0;
    return axisAligned && minX <= kEpsilon && minY <= kEpsilon && maxX >= w - kEpsilon &&
           maxY >= h - kEpsilon;
}

// The quad of size w x h at `origin` under `t` then `view`, into the batch of `texture`;
// `origin` is t.apply(the quad's local origin), which callers drawing from the local origin
// have as (t.tx, t.ty). Inlined into its two callers: passing its dozen arguments cost more
// than its arithmetic.
__attribute__((always_inline)) inline void appendQuad(Renderer& r, Renderer::Device& d,
                                                      const Affine& view, SDL_Texture* texture,
                                                      uint64_t serial, bool opaque,
                                                      const QuadUV& uv, Vec2 origin, float w,
                                                      float h, const Affine& t, Color4B color) {
    const bool blend = !(opaque && color.a == 255);
    d.use(texture, serial, r, blend);
    // The view only scales, flips y and moves (setViewport), so it is applied by hand; the
    // edges are mapped as vectors rather than as differences of mapped corners.
    const float sx = view.a, sy = view.d;
    QuadPixels q;
    q.corner = {sx * origin.x + view.tx, sy * origin.y + view.ty};
    q.alongX = {sx * (t.a * w), sy * (t.b * w)};
    q.alongY = {sx * (t.c * h), sy * (t.d * h)};
    if (d.clearPending) {
        if (blend || !texture || !coversFrame(d, q)) d.settleClear();
        d.clearPending = false;
    }
    q.u0 = uv.u0;
    q.u1 = uv.u1;
    q.v0 = uv.v0;
    q.v1 = uv.v1;
    q.color = color;
    const int cols = piecesAlong(q.alongX);
    const int rows = piecesAlong(q.alongY);
    if (cols == 1 && rows == 1)
        appendOnePiece(d, q);
    else
        appendGrid(d, q, cols, rows);
}

}  // namespace

QuadUV Renderer::texCoords(const Texture& texture, const Rect& texRect, bool flipX, bool flipY) {
    QuadUV uv;
    const float tw = float(texture.width()), th = float(texture.height());
    if (tw <= 0 || th <= 0) return uv;
    uv.u0 = texRect.minX() / tw;
    uv.u1 = texRect.maxX() / tw;
    // Local y grows upwards, picture rows downwards.
    uv.v0 = texRect.maxY() / th;  // at local bottom
    uv.v1 = texRect.minY() / th;  // at local top
    if (flipX) std::swap(uv.u0, uv.u1);
    if (flipY) std::swap(uv.v0, uv.v1);
    return uv;
}

void Renderer::drawQuad(Texture* texture, const Rect& texRect, const Rect& local,
                        const Affine& toWorld, Color4B color) {
    SDL_Texture* dev = nullptr;
    QuadUV uv;
    if (texture) {
        dev = Texture::Backing::deviceTexture(*texture, device_->sdl);
        if (!dev || texture->width() <= 0 || texture->height() <= 0) return;
        uv = texCoords(*texture, texRect, false, false);
    }
    appendQuad(*this, *device_, view_, dev, texture ? Texture::Backing::serial(*texture) : 0,
               texture && Texture::Backing::isOpaque(*texture), uv, toWorld.apply(local.origin),
               local.size.width, local.size.height, toWorld, color);
}

void Renderer::drawQuad(Texture* texture, const QuadUV& uv, const Size& size, const Affine& toWorld,
                        Color4B color) {
    SDL_Texture* dev = Texture::Backing::deviceTexture(*texture, device_->sdl);
    if (!dev) return;
    appendQuad(*this, *device_, view_, dev, Texture::Backing::serial(*texture),
               Texture::Backing::isOpaque(*texture), uv, {toWorld.tx, toWorld.ty}, size.width,
               size.height, toWorld, color);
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
    d.settleClear();
    d.use(dev, texture ? Texture::Backing::serial(*texture) : 0, *this);
    int base = appendVertices(d, view_, vertices, size_t(vertexCount));
    if (indices) {
        appendIndices(d, base, indices, size_t(indexCount));
    } else {
        int* out = d.frame.indices.append(size_t(vertexCount));
        for (int i = 0; i < vertexCount; ++i) out[i] = base + i;
    }
}

void Renderer::releaseCaptures() {
    Device& d = *device_;
    if (d.captureDepth != 0) return;
    for (SDL_Texture* t : d.captures) SDL_DestroyTexture(t);
    noteFreedPixels(d.captures.size() * size_t(d.captureW) * size_t(d.captureH) * 4);
    d.captures.clear();
}

bool Renderer::beginCapture(Color4B clear) {
    Device& d = *device_;
    d.settleClear();
    flush();
    // What the capture holds is known only once it is drawn: the frame is drawn as it comes.
    d.drawImmediately();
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
            warn("renderer: no offscreen capture: %s", SDL_GetError());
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
    SDL_SetRenderTarget(d.sdl,
                        d.captureDepth > 0 ? d.captures[d.captureDepth - 1] : d.frameTarget());
    d.applyClip();
}

void Renderer::drawCapture(const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
    Device& d = *device_;
    if (d.captureDepth >= d.captures.size()) return;
    d.settleClear();
    flush();
    d.use(d.captures[d.captureDepth], 0, *this);
    int base = appendVertices(d, view_, vertices.data(), vertices.size());
    appendIndices(d, base, indices.data(), indices.size());
    flush();
}

void Renderer::pushClip(const Rect& worldRect) {
    Device& d = *device_;
    flush();
    Vec2 a = view_.apply(worldRect.origin);
    Vec2 b = view_.apply(Vec2(worldRect.maxX(), worldRect.maxY()));
    Rect px(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    if (!d.clips.empty())
        px = px.intersection(d.clips.back());
    else if (d.framed)
        px = px.intersection(d.frameClip);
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
    clipNow = framed || !clips.empty();
    if (clipNow) {
        const Rect& c = clips.empty() ? frameClip : clips.back();
        SDL_Rect& r = clipRect;
        r.x = int(std::floor(c.minX() + 0.5f));
        r.y = int(std::floor(c.minY() + 0.5f));
        r.w = std::max(0, int(std::floor(c.maxX() + 0.5f)) - r.x);
        r.h = std::max(0, int(std::floor(c.maxY() + 0.5f)) - r.y);
        // An empty SDL clip rect means "no clipping"; clip to a point outside instead.
        if (r.w == 0 || r.h == 0) r = SDL_Rect{-1, -1, 1, 1};
    }
    // Recorded commands carry their clip to the end of the frame.
    if (!recording) SDL_RenderSetClipRect(sdl, clipNow ? &clipRect : nullptr);
}

}  // namespace gfx
