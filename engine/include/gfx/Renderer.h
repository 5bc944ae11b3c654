#pragma once
// Draws textured triangles into a window or an offscreen surface. A platform makes the renderer;
// nodes draw through the one they are given.
//
// Contract:
// - Callers give positions in design units (world space, origin lower left) through the
//   node's world transform; the renderer maps design units to device pixels (exact fit) and
//   flips y.
// - Consecutive draws with the same texture (and clip) are batched into one geometry call;
//   flush() happens automatically on texture or clip changes and at endFrame(). Within a
//   frame the calls are recorded and made at endFrame() (see "drawing only what changed").
// - Colours are straight (non-premultiplied) RGBA; alpha blending is on.
// - Clip rectangles are in world design units and nest (each push intersects with the
//   current one); every push needs its pop within the same frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Geometry.h"

namespace gfx {

class Texture;

struct Vertex {
    Vec2 position;  // world design units
    Color4B color;
    float u = 0, v = 0;  // normalised texture coordinates (0,0 top-left of the picture)
};

// Texture coordinates of a quad: (u0, v0) at its local origin, (u1, v1) at the opposite corner.
struct QuadUV {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class Renderer {
  public:
    // The drawing device, private to the platforms.
    struct Device;
    explicit Renderer(std::unique_ptr<Device> device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    Device& device() { return *device_; }

    // Frame size in pixels and design size in units (exact fit); call whenever either changes.
    void setViewport(int framePixelsW, int framePixelsH, float designW, float designH);
    // The same with the design area drawn into `area` (pixels, origin top-left) of the frame.
    void setViewport(int framePixelsW, int framePixelsH, const Rect& area, float designW,
                     float designH);
    // Where the design area lies in a capture (and the frame), as fractions of its size:
    // (0, 0, 1, 1) when it fills the frame.
    Rect designAreaInCapture() const;
    // Until endFrame nothing is drawn outside `area` (pixels, origin top-left); clip
    // rectangles pushed meanwhile lie within it.
    void clipFrameTo(const Rect& area);
    const Affine& viewTransform() const { return view_; }

    void beginFrame(Color4B clearColor = Color4B(0, 0, 0, 255));
    void endFrame();  // flushes; the platform presents

    // A quad of the texture rectangle `texRect` (texture pixels, top-left origin) covering
    // `local` (node space) under `toWorld`. A null texture draws a solid quad.
    void drawQuad(Texture* texture, const Rect& texRect, const Rect& local, const Affine& toWorld,
                  Color4B color);
    // The same quad with its coordinates worked out: `size` from the local origin, `uv` from
    // texCoords(). For drawables that draw the same rectangle of a picture every frame.
    void drawQuad(Texture* texture, const QuadUV& uv, const Size& size, const Affine& toWorld,
                  Color4B color);
    // The coordinates drawQuad gives the texture rectangle `texRect` (texture pixels) of
    // `texture`; a flip swaps them. All zero for a texture without pixels.
    static QuadUV texCoords(const Texture& texture, const Rect& texRect, bool flipX, bool flipY);
    void fillRect(const Rect& local, const Affine& toWorld, Color4B color);
    // Triangles (3 vertices each, or indexed) in world design units.
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                       const int* indices = nullptr, int indexCount = 0);
    // Offscreen capture (transitions): between beginCapture and endCapture everything is
    // drawn into a frame-sized picture cleared to `clearColor`; drawCapture then draws the
    // picture of the capture ended last with triangles whose uv address it (0,0 top-left ..
    // 1,1 bottom-right), into whatever is being drawn to. Captures nest (a transition whose
    // outgoing scene is a transition still running).
    // False when the device cannot render to a texture (drawing then goes on as before).
    bool beginCapture(Color4B clearColor);
    void endCapture();
    void drawCapture(const std::vector<Vertex>& vertices, const std::vector<int>& indices);
    // Frees the frame-sized pictures captures draw into (between frames, no capture open);
    // the next capture makes them again.
    void releaseCaptures();

    void pushClip(const Rect& worldRect);
    void popClip();
    void flush();

    // -- drawing only what changed
    // A frame is drawn at endFrame: where the device keeps its pixels from one frame to the
    // next, only the rectangles in which it differs from the frame before are drawn again
    // (the whole of each command, clipped to them), and the whole frame when those make up
    // most of it or a capture was drawn. The picture is the one a full redraw gives.
    // For a window whose buffer holds nothing known after a present: frames are drawn into a
    // frame-sized picture of the renderer's own, which endFrame copies to the window when it
    // changed.
    void keepOwnFrame(bool keep);
    // The next frame is drawn whole (what the device shows was lost: an exposed window).
    void forgetFrame();
    // Whether the last frame differs from the one before it: when not, nothing needs to be
    // presented.
    bool newPicture() const;
    // Pixels the last frame drew again (benchmarks and tests).
    int redrawnPixels() const;

    // Geometry calls made since beginFrame (benchmarks and tests).
    int drawCalls() const { return drawCalls_; }
    // Whether this frame was cleared: not when the first thing drawn was an opaque picture
    // covering the whole frame (benchmarks and tests).
    bool clearedFrame() const;

  private:
    std::unique_ptr<Device> device_;
    Affine view_;
    int drawCalls_ = 0;
};

}  // namespace gfx
