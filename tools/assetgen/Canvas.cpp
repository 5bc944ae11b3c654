/*
 * Paints shapes, noise-based textures and text onto an ARGB32 cairo image and encodes it as PNG. A
 * Canvas owns one surface and one drawing context; callers trace a path on the context and then
 * call a fill, while shadow and glow take the path as a callback. Soft shadows go through a
 * separate alpha mask that is blurred on its pixels and painted back in colour. The textures
 * depend on position, seed and settings alone, so equal calls give equal pictures. The table of
 * font faces is shared between canvases.
 */
#include "Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "Manifest.h"

namespace assetgen {

const Rgba kCream = {255 / 255.0, 232 / 255.0, 145 / 255.0, 1};
const Rgba kDarkGreen = {0, 68 / 255.0, 39 / 255.0, 1};

Rgba rgb(int r, int g, int b, double a) {
    return Rgba{r / 255.0, g / 255.0, b / 255.0, a};
}

// t is not clamped: 0 gives a, 1 gives b, and 0.25 between 0.2 and 0.6 gives 0.3.
Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
}

std::string dejaVuPath(const char* file) {
    // Joined without a separator, so kDejaVuDir has to end in one.
    return std::string(kDejaVuDir) + file;
}

namespace {

struct Fonts {
    FT_Library library = nullptr;
    cairo_font_face_t* faces[4] = {};
};

Fonts& fonts() {
    // Loaded once and kept for the life of the process; cairo serialises its use
    // of each FreeType face, so painters on several threads share them.
    static Fonts f;
    static std::once_flag once;
    std::call_once(once, [] {
        FT_Init_FreeType(&f.library);
        // fontFace indexes the faces with the numeric value of Face, so the order here has to
        // follow that enum.
        const char* files[4] = {kCaptionFontFile, kTextFontFile, "DejaVuSans-Bold.ttf",
                                "DejaVuSerif-Bold.ttf"};
        for (int i = 0; i < 4; ++i) {
            FT_Face face = nullptr;
            if (FT_New_Face(f.library, dejaVuPath(files[i]).c_str(), 0, &face) != 0) {
                // A font file that cannot be opened is replaced by cairo's own sans face, so text
                // is still drawn, though with other metrics.
                f.faces[i] = cairo_toy_font_face_create("sans", CAIRO_FONT_SLANT_NORMAL,
                                                        CAIRO_FONT_WEIGHT_BOLD);
                continue;
            }
            // The cairo face borrows the FreeType face and does not free it, so neither that face
            // nor the library is released here.
            f.faces[i] = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
        }
    });
    return f;
}

uint32_t mixBits(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

}  // namespace

cairo_font_face_t* fontFace(Face face) {
    return fonts().faces[static_cast<int>(face)];
}

void applyFont(cairo_t* cr, Face face, double size) {
    cairo_set_font_face(cr, fontFace(face));
    cairo_set_font_size(cr, size);
    // With hinting and metric rounding off, shapes and advances scale evenly with size. Measuring
    // and drawing both come through here, so measured widths fit the drawn text.
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

double hashNoise(int x, int y, uint32_t seed) {
    uint32_t h = mixBits(static_cast<uint32_t>(x) * 0x9e3779b1U ^
                         mixBits(static_cast<uint32_t>(y) + seed * 0x85ebca6bU));
    // Keeps the top 24 bits and divides by 2^24, giving a value from 0 up to but not including 1.
    return (h >> 8) / 16777216.0;
}

double valueNoise(double x, double y, uint32_t seed) {
    // floor rather than a plain cast, so that -0.5 falls in cell -1 and the fraction stays between
    // 0 and 1.
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    double fx = x - x0, fy = y - y0;
    // Eases the fraction so that the slope is zero at the lattice points, which softens creases
    // between cells: 0.25 becomes 0.15625, 0.5 stays 0.5.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = hashNoise(x0, y0, seed), b = hashNoise(x0 + 1, y0, seed);
    double c = hashNoise(x0, y0 + 1, seed), d = hashNoise(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

double fractalNoise(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x, y, seed + i * 101) * amp;
        norm += amp;
        x *= 2;
        y *= 2;
        amp *= 0.5;
    }
    // Dividing by the summed weights keeps the result between 0 and 1: three octaves weigh 0.5,
    // 0.25 and 0.125, together 0.875. At least one octave is needed, or this is 0 / 0.
    return sum / norm;
}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::setColor(const Rgba& c) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
}

void Canvas::fillVertical(const Rgba& top, const Rgba& bottom, double y0, double y1,
                          bool preserve) {
    // Above y0 and below y1 cairo continues the end colours, so the two need not enclose the
    // shape.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    if (preserve)
        cairo_fill_preserve(cr_);
    else
        cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

// Three box blurs in a row approximate a Gaussian. Works in place on the raw bytes and treats
// premultiplied colour and alpha alike, so they stay consistent. A radius of 4 gives r = 2, a
// window of 5 pixels.
void blurSurface(cairo_surface_t* surface, double radius) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int channels = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int r = std::max(1, static_cast<int>(std::lround(radius / 1.7)));
    const int div = 2 * r + 1;
    std::vector<int> line(std::max(w, h));
    // One channel of one row or column: `step` bytes between neighbours.
    auto run = [&](unsigned char* p, int n, int step) {
        // The line is copied first because the results overwrite pixels that later windows still
        // need.
        for (int i = 0; i < n; ++i) line[i] = p[i * step];
        int sum = 0;
        for (int i = 0; i <= r && i < n; ++i) sum += line[i];
        for (int i = 0; i < n; ++i) {
            // sum covers i - r to i + r. Pixels past the ends count as 0 while the divisor stays
            // whole, so the picture fades at its border: with r = 1 a single 255 at the edge
            // becomes 85.
            p[i * step] = static_cast<unsigned char>(sum / div);
            int out = i - r, in = i + r + 1;
            if (out >= 0) sum -= line[out];
            if (in < n) sum += line[in];
        }
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < channels; ++c) run(data + y * stride + c, w, channels);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) run(data + x * channels + c, h, stride);
    }
    cairo_surface_mark_dirty(surface);
}

cairo_surface_t* Canvas::blurredMask(const std::function<void(cairo_t*)>& path, double blur,
                                     int* originX, int* originY) const {
    // Only the shape's box plus the blur's reach is worked on.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    // Fill extents depend on the path and not on the surface size, so one pixel is enough to
    // measure with.
    cairo_t* pc = cairo_create(probe);
    path(pc);
    double x0, y0, x1, y1;
    cairo_fill_extents(pc, &x0, &y0, &x1, &y1);
    cairo_destroy(pc);
    cairo_surface_destroy(probe);
    // The box grows by the blur's spread, 7 pixels for a blur of 2.5, and is then cut to the
    // canvas.
    const int margin = static_cast<int>(std::ceil(blur * 2)) + 2;
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - margin);
    int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - margin);
    int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)) + margin);
    int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)) + margin);
    // When the grown box misses the canvas the result is null and the origins stay untouched.
    // Otherwise the caller owns the mask and has to destroy it.
    if (ix1 <= ix0 || iy1 <= iy0) return nullptr;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, ix1 - ix0, iy1 - iy0);
    cairo_t* m = cairo_create(mask);
    cairo_translate(m, -ix0, -iy0);
    // Set before path runs, because the callback may paint as well as trace: textBaseline strokes
    // its outline into the mask this way.
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    path(m);
    cairo_fill(m);
    cairo_destroy(m);
    blurSurface(mask, blur);
    *originX = ix0;
    *originY = iy0;
    return mask;
}

void Canvas::shadow(const std::function<void(cairo_t*)>& path, double dx, double dy, double blur,
                    const Rgba& color) {
    int ox = 0, oy = 0;
    cairo_surface_t* mask = blurredMask(
        [&](cairo_t* m) {
            // Cairo transforms points as they are added, so the path stays shifted after the
            // translation is undone, and the caller's path code needs no offset.
            cairo_translate(m, dx, dy);
            path(m);
            cairo_translate(m, -dx, -dy);
        },
        blur, &ox, &oy);
    if (!mask) return;
    cairo_save(cr_);
    setColor(color);
    // The mask supplies only coverage; the colour set above, its alpha included, is painted
    // through it.
    cairo_mask_surface(cr_, mask, ox, oy);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
}

void Canvas::glow(const std::function<void(cairo_t*)>& path, double blur, const Rgba& color) {
    shadow(path, 0, 0, blur, color);
}

namespace {

// A texture covering the current path's box of `cr`; returns it with its origin.
cairo_surface_t* textureSurface(cairo_t* cr, int maxW, int maxH, int* ox, int* oy,
                                const std::function<Rgba(int, int)>& pixel) {
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    // Extents come in user coordinates, but pixels are indexed in device ones. A transform can
    // swap the corners, hence min and max below.
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    int ix0 = std::clamp(static_cast<int>(std::floor(std::min(x0, x1))) - 1, 0, maxW);
    int iy0 = std::clamp(static_cast<int>(std::floor(std::min(y0, y1))) - 1, 0, maxH);
    int ix1 = std::clamp(static_cast<int>(std::ceil(std::max(x0, x1))) + 1, 0, maxW);
    int iy1 = std::clamp(static_cast<int>(std::ceil(std::max(y0, y1))) + 1, 0, maxH);
    // For a path off the canvas both edges clamp to the same value; one pixel keeps the surface
    // usable.
    const int w = std::max(1, ix1 - ix0), h = std::max(1, iy1 - iy0);
    *ox = ix0;
    *oy = iy0;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // pixel gets canvas coordinates, not texture ones, so neighbouring shapes filled with
            // the same settings join without a seam.
            Rgba c = pixel(x + ix0, y + iy0);
            auto ch = [](double v) {
                return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5);
            };
            // Alpha is fixed at full, so the base colour's own alpha has no effect and no
            // premultiplying is needed.
            row[x] = 0xff000000U | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

void fillWithSurface(cairo_t* cr, cairo_surface_t* s, int ox, int oy) {
    // Painters call the texture fills with an identity transform.
    cairo_set_source_surface(cr, s, ox, oy);
    cairo_fill_preserve(cr);
    cairo_surface_destroy(s);
}

Rgba scale(const Rgba& c, double k) {
    return Rgba{c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

void Canvas::fillWood(const Rgba& base, uint32_t seed, double grainScale, bool vertical) {
    int ox, oy;
    cairo_surface_t* s = textureSurface(cr_, width_, height_, &ox, &oy, [&](int px, int py) {
        double x = vertical ? py : px;
        double y = vertical ? px : py;
        // A low frequency along x and a higher one along y stretch the noise into streaks. It
        // bends the rings below, which repeat about every 14 pixels across the grain at a
        // grainScale of 1. grainScale must not be 0.
        double warp = fractalNoise(x * 0.004 / grainScale, y * 0.03 / grainScale, seed, 3);
        double rings = std::sin((y / grainScale) * 0.45 + warp * 14.0);
        double fine = fractalNoise(x * 0.05, y * 0.9, seed + 7, 2);
        double k = 0.86 + 0.10 * rings + 0.12 * (fine - 0.5) +
                   0.08 * (fractalNoise(x * 0.002, y * 0.01, seed + 3, 2) - 0.5);
        return scale(base, k);
    });
    fillWithSurface(cr_, s, ox, oy);
}

void Canvas::fillFelt(const Rgba& base, uint32_t seed, double noiseAmount) {
    const double cx = width_ / 2.0, cy = height_ / 2.0;
    const double maxd = std::sqrt(cx * cx + cy * cy);
    int ox, oy;
    cairo_surface_t* s = textureSurface(cr_, width_, height_, &ox, &oy, [&](int x, int y) {
        double fibre = hashNoise(x, y, seed) - 0.5;
        double cloud = fractalNoise(x * 0.02, y * 0.02, seed + 11, 4) - 0.5;
        double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / maxd;
        // Runs from 1.08 in the middle to 0.66 in the corners. The distance is taken on the whole
        // canvas, not the filled shape, so a panel near a corner comes out darker.
        double vignette = 1.08 - 0.42 * d * d;
        double k = vignette * (1 + noiseAmount * fibre + 0.10 * cloud);
        return scale(base, k);
    });
    fillWithSurface(cr_, s, ox, oy);
}

void Canvas::fillLeather(const Rgba& base, uint32_t seed) {
    int ox, oy;
    cairo_surface_t* s = textureSurface(cr_, width_, height_, &ox, &oy, [&](int x, int y) {
        // The 0.18 step gives grain with cells of 5 to 6 pixels, the 0.01 step below shades areas
        // about 100 pixels wide.
        double cells = fractalNoise(x * 0.18, y * 0.18, seed, 2);
        double cloud = fractalNoise(x * 0.01, y * 0.01, seed + 5, 3) - 0.5;
        double k =
            0.92 + 0.14 * (cells - 0.5) + 0.16 * cloud + 0.03 * (hashNoise(x, y, seed) - 0.5);
        return scale(base, k);
    });
    fillWithSurface(cr_, s, ox, oy);
}

double Canvas::textWidth(const std::string& s, Face face, double size) const {
    cairo_save(cr_);
    applyFont(cr_, face, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, s.c_str(), &e);
    cairo_restore(cr_);
    // The advance, not the width of the ink, so spaces at the end count too.
    return e.x_advance;
}

void Canvas::textBaseline(const std::string& s, double x, double y, const TextStyle& st) {
    cairo_save(cr_);
    applyFont(cr_, st.face, st.size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr_, &fe);
    auto tracePath = [&](cairo_t* c) {
        // The font is set again because the shadow's mask is drawn on a context of its own.
        applyFont(c, st.face, st.size);
        cairo_move_to(c, x, y);
        cairo_text_path(c, s.c_str());
    };
    if (st.shadowBlur > 0) {
        shadow(
            [&](cairo_t* c) {
                tracePath(c);
                if (st.outline > 0) {
                    cairo_set_line_width(c, st.outline * 2);
                    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                    cairo_stroke_preserve(c);
                }
            },
            st.shadowDx, st.shadowDy, st.shadowBlur, st.shadowColor);
    }
    // cairo_save does not cover the current path, so one left by the caller would be outlined and
    // filled along with the text.
    cairo_new_path(cr_);
    tracePath(cr_);
    if (st.outline > 0) {
        setColor(st.outlineColor);
        // Half the stroke falls inside the letters and is covered by the fill that follows: an
        // outline of 2 is stroked 4 wide and shows 2 pixels outside.
        cairo_set_line_width(cr_, st.outline * 2);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr_);
    }
    // A negative red in fillBottom selects the flat fill. The gradient spans less than the full
    // ascent and descent, so that the letters themselves show most of its range.
    if (st.fillBottom.r >= 0) {
        fillVertical(st.fill, st.fillBottom, y - fe.ascent * 0.75, y + fe.descent * 0.3);
    } else {
        setColor(st.fill);
        cairo_fill(cr_);
    }
    cairo_new_path(cr_);
    cairo_restore(cr_);
}

void Canvas::text(const std::string& s, double x, double y, const TextStyle& st, Align align) {
    cairo_save(cr_);
    applyFont(cr_, st.face, st.size);
    cairo_text_extents_t e, cap;
    cairo_text_extents(cr_, s.c_str(), &e);
    cairo_text_extents(cr_, "H", &cap);
    cairo_restore(cr_);
    double left = x;
    if (align == Align::Center) left = x - e.x_advance / 2;
    if (align == Align::Right) left = x - e.x_advance;
    // Centres on the height of a capital H rather than on the text's own ink, so labels with and
    // without descenders share a baseline. The bearing is negative above the baseline: -20 puts
    // the baseline at y + 10.
    textBaseline(s, left, y - cap.y_bearing / 2, st);
}

void Canvas::paintCanvas(const Canvas& other, double x, double y, double alpha) {
    cairo_save(cr_);
    cairo_set_source_surface(cr_, other.surface(), x, y);
    // A clip set by the caller still applies; makeBitmapFont relies on it to copy just the kept
    // part of a glyph's tile.
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

std::string encodePng(cairo_surface_t* surface) {
    // libpng directly rather than cairo's writer: a faster zlib level keeps the
    // build quick, and nothing time-dependent goes into the file.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const bool a8 = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8;
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so an empty string means that encoding failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep bytes, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(bytes), n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 4);
    png_set_filter(png, 0, PNG_FILTER_SUB | PNG_FILTER_UP | PNG_FILTER_PAETH);
    png_write_info(png, info);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = data + static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            unsigned char* d = &row[static_cast<size_t>(x) * 4];
            if (a8) {
                // A mask has no colour of its own: its coverage becomes the alpha of black pixels.
                d[0] = d[1] = d[2] = 0;
                d[3] = src[x];
                continue;
            }
            uint32_t px = reinterpret_cast<const uint32_t*>(src)[x];
            uint32_t a = px >> 24;
            // Without this case the divisions below would divide by zero.
            if (a == 0) {
                d[0] = d[1] = d[2] = d[3] = 0;
                continue;
            }
            // Cairo stores premultiplied colour; PNG wants it straight.
            d[0] = static_cast<unsigned char>((((px >> 16) & 0xff) * 255 + a / 2) / a);
            // Adding a / 2 rounds to the nearest value: a stored 64 at alpha 128 gives (16320 +
            // 64) / 128 = 128.
            d[1] = static_cast<unsigned char>((((px >> 8) & 0xff) * 255 + a / 2) / a);
            d[2] = static_cast<unsigned char>(((px & 0xff) * 255 + a / 2) / a);
            d[3] = static_cast<unsigned char>(a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string Canvas::png() const {
    return encodePng(surface_);
}

}  // namespace assetgen
