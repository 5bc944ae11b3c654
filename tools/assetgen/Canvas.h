#pragma once

// Drawing helpers over cairo for the generated pictures. Coordinates are cairo's:
// origin at the top-left, y downwards (the game's own coordinates are y-up; the
// painters convert where a game coordinate decides a position).

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

namespace assetgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// Colour from 0-255 components.
Rgba rgb(int r, int g, int b, double a = 1.0);
Rgba mix(const Rgba& a, const Rgba& b, double t);

// The game's text colours.
extern const Rgba kCream;      // 255, 232, 145
extern const Rgba kDarkGreen;  // 0, 68, 39

enum class Face {
    Caption,   // DejaVu Sans Condensed Bold (the game's "impact" face)
    Text,      // DejaVu Sans
    TextBold,  // DejaVu Sans Bold
    Serif,     // DejaVu Serif Bold, for the title wordmark
};

// cairo font face for one of the faces; shared, thread-safe through cairo.
cairo_font_face_t* fontFace(Face face);
// Sets `face` at `size` pixels on `cr`, unhinted, as every text of the content is
// drawn and measured.
void applyFont(cairo_t* cr, Face face, double size);
// Full path of a DejaVu file.
std::string dejaVuPath(const char* file);

struct TextStyle {
    Face face = Face::Caption;
    double size = 20;
    Rgba fill = {1, 1, 1, 1};
    Rgba fillBottom = {-1, 0, 0, 0};  // r < 0: flat fill; else vertical gradient to this
    double outline = 0;               // outline width in pixels, drawn under the fill
    Rgba outlineColor = {0, 0, 0, 1};
    double shadowBlur = 0;  // 0: no shadow
    double shadowDx = 0, shadowDy = 2;
    Rgba shadowColor = {0, 0, 0, 0.5};
};

enum class Align { Left, Center, Right };

// Deterministic hash noise in [0, 1).
double hashNoise(int x, int y, uint32_t seed);
// Smooth value noise in [0, 1), lattice spacing 1.
double valueNoise(double x, double y, uint32_t seed);
// Sum of octaves of value noise, roughly in [0, 1).
double fractalNoise(double x, double y, uint32_t seed, int octaves);

class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    void setColor(const Rgba& c);
    // Fills the current path with a vertical gradient from `top` at y0 to `bottom` at y1.
    void fillVertical(const Rgba& top, const Rgba& bottom, double y0, double y1,
                      bool preserve = false);

    // A soft shadow of the shape that `path` traces, offset by (dx, dy), blurred by
    // `blur` pixels, composited under whatever is drawn afterwards.
    void shadow(const std::function<void(cairo_t*)>& path, double dx, double dy, double blur,
                const Rgba& color);
    // A soft glow: the shape blurred, in `color`, without offset.
    void glow(const std::function<void(cairo_t*)>& path, double blur, const Rgba& color);

    // Fills the current path with a wood texture (grain along x), keeping the path.
    void fillWood(const Rgba& base, uint32_t seed, double grainScale = 1.0, bool vertical = false);
    // Fills the current path with felt of the given colour, keeping the path.
    void fillFelt(const Rgba& base, uint32_t seed, double noiseAmount = 0.06);
    // Fills the current path with a leather grain, keeping the path.
    void fillLeather(const Rgba& base, uint32_t seed);

    // Text: `x` per `align`, `y` the vertical centre of the capital letters.
    void text(const std::string& s, double x, double y, const TextStyle& style,
              Align align = Align::Center);
    double textWidth(const std::string& s, Face face, double size) const;
    // Left-aligned text with its baseline at y.
    void textBaseline(const std::string& s, double x, double y, const TextStyle& style);

    // Draws another canvas at (x, y) with the given opacity.
    void paintCanvas(const Canvas& other, double x, double y, double alpha = 1.0);

    // PNG bytes of the picture.
    std::string png() const;

  private:
    cairo_surface_t* blurredMask(const std::function<void(cairo_t*)>& path, double blur,
                                 int* originX, int* originY) const;

    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Box blur (three passes approximate a Gaussian of about `radius`) of an ARGB32 or
// A8 image surface, in place.
void blurSurface(cairo_surface_t* surface, double radius);

// PNG bytes of any image surface.
std::string encodePng(cairo_surface_t* surface);

}  // namespace assetgen
