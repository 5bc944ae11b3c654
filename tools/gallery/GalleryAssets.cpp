/*
 * Draws the gallery's pictures from formulas and writes them, with a bitmap font, under one
 * directory. Each shape function hands paint a colour function of the sample point, and paint
 * averages the samples and saves a PNG. The shapes share no state; their success flags are
 * gathered in prepareAssets, which adds the directory to the asset path only when everything was
 * written.
 */
#include "GalleryAssets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "BitmapFont.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"

namespace gfx {
namespace gallery {

const char* const kSansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Relative to the directory prepareAssets adds to the asset path, so it must agree with the
// subfolder and font name used there.
const char* const kBitmapFont = "gallery/gold.fnt";

namespace {

struct Rgba {
    float r, g, b, a;  // 0..1, straight alpha
};

// Gives a at t = 0 and b at t = 1. Nothing clamps t, so callers keep it within 0..1; beyond that a
// channel could leave the range paint can store in a byte.
Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The colours run from 0 to 255 but alpha from 0 to 1.
Rgba rgb(int r, int g, int b, float a = 1) {
    return {r / 255.f, g / 255.f, b / 255.f, a};
}

// Paints a w x h picture pixel by pixel with 4 x 4 supersampling; `shade` gets the sample
// point in pixels (origin top-left) and returns its colour.
bool paint(const std::string& path, int w, int h, const std::function<Rgba(float, float)>& shade) {
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which the writes to p[0]
    // to p[3] rely on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        // The pitch is the row's length in bytes and may be more than w * 4.
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid, at 0.125, 0.375, 0.625 and 0.875
                    // of the pixel each way.
                    Rgba c = shade(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
                    // Colours are weighted by alpha so that clear black samples do not darken an
                    // edge. With 8 of 16 samples opaque white and the rest clear, r and a are both
                    // 8: the pixel stays white (255) and its alpha is 127.5, rounded to 128.
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            uint8_t* p = row + x * 4;
            if (a > 0) {
                p[0] = uint8_t(std::lround(255 * r / a));
                p[1] = uint8_t(std::lround(255 * g / a));
                p[2] = uint8_t(std::lround(255 * b / a));
            } else {
                // No sample had any cover, so there is no sum to divide by.
                p[0] = p[1] = p[2] = 255;
            }
            p[3] = uint8_t(std::lround(255 * a / 16));
        }
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) warn("gallery: cannot write %s: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// Signed distance to a rounded box centred in a w x h picture (negative inside).
float roundBox(float x, float y, float w, float h, float radius) {
    // qx and qy tell how far the point lies beyond the inner box left when the radius is taken off
    // each side. For 64 x 64 and radius 14, the centre gives -18 for both and a distance of -32;
    // the corner (0, 0) gives 14 for both and about 5.8, outside. The radius must not exceed half
    // the shorter side.
    float qx = std::fabs(x - w / 2) - (w / 2 - radius);
    float qy = std::fabs(y - h / 2) - (h / 2 - radius);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

// A rounded panel: border colour within `border` of the edge, a vertical gradient inside.
bool panel(const std::string& path, int w, int h, float radius, float border, Rgba edge, Rgba top,
           Rgba bottom) {
    return paint(path, w, h, [=](float x, float y) {
        float d = roundBox(x, y, float(w), float(h), radius);
        if (d > 0) return Rgba{0, 0, 0, 0};
        if (d > -border) return edge;
        // The gradient spans the full height, so the border covers its two ends.
        return mix(top, bottom, y / float(h));
    });
}

bool disc(const std::string& path, int size, Rgba centre, Rgba rim) {
    return paint(path, size, size, [=](float x, float y) {
        float c = size / 2.f;
        float dx = x - c * 0.8f, dy = y - c * 0.8f;  // highlight up and to the left
        float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
        // Stops a pixel short of the picture's edge, so the smoothed rim is not cut off.
        if (d > c - 1) return Rgba{0, 0, 0, 0};
        // For size 96 the highlight is at 38.4 and t is the distance from it over 72. The farthest
        // rim point gives about 0.84, so the pure rim colour is not quite reached.
        float t = std::min(1.f, std::sqrt(dx * dx + dy * dy) / (size * 0.75f));
        return mix(centre, rim, t);
    });
}

bool star(const std::string& path, int size, Rgba fill, Rgba edge) {
    return paint(path, size, size, [=](float x, float y) {
        float c = size / 2.f;
        float dx = x - c, dy = y - c;
        float r = std::sqrt(dx * dx + dy * dy);
        // The quarter turn puts angle 0 at the top, since y grows downwards.
        float ang = std::atan2(dy, dx) + float(M_PI) / 2;
        // Five points: the radius of the outline swings between inner and outer.
        float k = std::fmod(std::fabs(ang) * 5 / (2 * float(M_PI)), 1.f);
        float tri = std::fabs(k - 0.5f) * 2;  // 1 at a point, 0 between
        float outline = c * (0.42f + 0.55f * tri);
        if (r > outline) return Rgba{0, 0, 0, 0};
        return r > outline - 4 ? edge : fill;
    });
}

bool die(const std::string& path, int size, int face) {
    // Indexed by face, then by cell of a 3 x 3 grid, row by row. Row 0 only fills the place so
    // that faces 1 to 6 index directly.
    static const int pips[7][9] = {{0},
                                   {0, 0, 0, 0, 1, 0, 0, 0, 0},
                                   {1, 0, 0, 0, 0, 0, 0, 0, 1},
                                   {1, 0, 0, 0, 1, 0, 0, 0, 1},
                                   {1, 0, 1, 0, 0, 0, 1, 0, 1},
                                   {1, 0, 1, 0, 1, 0, 1, 0, 1},
                                   {1, 0, 1, 1, 0, 1, 1, 0, 1}};
    return paint(path, size, size, [=](float x, float y) {
        float d = roundBox(x, y, float(size), float(size), size * 0.18f);
        if (d > 0) return Rgba{0, 0, 0, 0};
        if (d > -2) return rgb(120, 110, 90);
        for (int i = 0; i < 9; ++i) {
            if (!pips[face][i]) continue;
            // The column is i % 3 and the row i / 3, with centres at 25, 50 and 75 percent of the
            // size. On a 90 pixel die they lie at 22.5, 45 and 67.5, and a pip's radius is about
            // 8.
            float px = size * (0.25f + 0.25f * (i % 3)), py = size * (0.25f + 0.25f * (i / 3));
            if ((x - px) * (x - px) + (y - py) * (y - py) < size * size * 0.008f)
                return rgb(40, 30, 30);
        }
        return mix(rgb(255, 252, 240), rgb(225, 215, 190), y / size);
    });
}

bool pie(const std::string& path, int size, float fraction, Rgba colour) {
    return paint(path, size, size, [=](float x, float y) {
        float c = size / 2.f;
        float dx = x - c, dy = y - c;
        float r = std::sqrt(dx * dx + dy * dy);
        if (r > c - 1) return Rgba{0, 0, 0, 0};
        float ang = std::atan2(dx, -dy);  // 0 at the top, clockwise
        if (ang < 0) ang += 2 * float(M_PI);
        // A fraction of 0.25 fills from the top round to the right-hand side, and 1 fills the
        // whole disc.
        bool inside = ang <= fraction * 2 * float(M_PI);
        return inside ? colour : rgb(40, 60, 50, 0.9f);
    });
}

bool toggle(const std::string& path, bool on) {
    const int w = 84, h = 44;
    return paint(path, w, h, [=](float x, float y) {
        float d = roundBox(x, y, float(w), float(h), h / 2.f);
        if (d > 0) return Rgba{0, 0, 0, 0};
        // The knob's centre lies half the height from one end: x = 62 when on, 22 when off. Its
        // radius of 18 leaves 4 pixels of track and border around it.
        float kx = on ? w - h / 2.f : h / 2.f, ky = h / 2.f;
        if ((x - kx) * (x - kx) + (y - ky) * (y - ky) < (h / 2.f - 4) * (h / 2.f - 4))
            return rgb(250, 250, 245);
        if (d > -2) return rgb(20, 30, 25);
        return on ? rgb(70, 180, 90) : rgb(120, 120, 120);
    });
}

// The gold bitmap font: the printable ASCII range of DejaVu Sans Bold with a dark outline,
// "<name>.fnt" and its pages "<name>_0.png", ... in `dir`, made by the content generator's
// writer.
bool writeGoldFont(const std::string& dir, const std::string& name) {
    assetgen::BitmapFontStyle style;
    style.pageFile = name + "_0.png";
    style.text.face = assetgen::Face::TextBold;
    style.text.size = 30;
    style.text.fill = assetgen::rgb(255, 214, 90);
    style.text.outline = 2;
    style.text.outlineColor = assetgen::rgb(70, 35, 10);
    style.extraAdvance = 1;
    const assetgen::BitmapFontFiles files = assetgen::makeBitmapFont(style);
    // Pages are written before the .fnt that names them, so a failed page returns before a
    // description pointing to it is written.
    for (const assetgen::BitmapFontPage& page : files.pages)
        if (!Paths::writeFileAtomically(dir + page.file, page.png)) return false;
    return Paths::writeFileAtomically(dir + name + ".fnt", files.fnt);
}

}  // namespace

bool prepareAssets(const std::string& root) {
    // File names are appended straight to this, so it has to end in a slash.
    const std::string dir = Paths::directory(root);
    const std::string g = dir + "gallery/";
    if (!Paths::makeDirs(g)) {
        warn("gallery: cannot create %s", g.c_str());
        return false;
    }
    // Checked before any drawing, so a missing face ends the work early.
    for (const char* f : {kSansFont, kBoldFont}) {
        if (!Paths::fileExists(f)) {
            warn("gallery: missing font %s (install fonts-dejavu-core)", f);
            return false;
        }
    }
    const Rgba cream = rgb(255, 232, 145), darkGreen = rgb(0, 68, 39), gold = rgb(230, 180, 60);
    bool ok = true;
    // The &= does not short-circuit: after a failure the remaining files are still tried, and each
    // picture that cannot be saved gets its own warning.
    ok &= disc(g + "ball.png", 96, rgb(255, 140, 120), rgb(170, 20, 30));
    ok &= star(g + "star.png", 110, rgb(255, 215, 80), rgb(150, 90, 10));
    for (int f = 1; f <= 6; ++f) ok &= die(g + "die" + std::to_string(f) + ".png", 90, f);
    // The eight frames fill in steps of an eighth, from 1/8 to a full disc.
    for (int i = 0; i < 8; ++i)
        ok &= pie(g + "frame" + std::to_string(i) + ".png", 80, (i + 1) / 8.f, rgb(120, 200, 255));
    ok &= panel(g + "panel.png", 64, 64, 14, 4, gold, rgb(250, 240, 210), rgb(215, 195, 150));
    ok &= panel(g + "dark.png", 48, 48, 10, 3, cream, rgb(30, 95, 60), rgb(10, 60, 35));
    ok &= panel(g + "button.png", 48, 48, 12, 3, darkGreen, rgb(255, 226, 120), rgb(225, 160, 40));
    // The pressed pictures are darker at the top than at the bottom, the reverse of the normal
    // ones, which makes them look pushed in.
    ok &= panel(g + "button-press.png", 48, 48, 12, 3, darkGreen, rgb(200, 150, 40),
                rgb(240, 200, 90));
    ok &= panel(g + "item.png", 180, 60, 16, 3, darkGreen, rgb(255, 236, 160), rgb(230, 180, 70));
    ok &= panel(g + "item-press.png", 180, 60, 16, 3, darkGreen, rgb(210, 160, 50),
                rgb(250, 215, 120));
    ok &= panel(g + "item-disabled.png", 180, 60, 16, 3, rgb(90, 90, 90), rgb(190, 190, 190),
                rgb(150, 150, 150));
    ok &= panel(g + "field.png", 40, 40, 8, 2, rgb(90, 110, 100), rgb(255, 255, 255),
                rgb(235, 238, 236));
    ok &= toggle(g + "toggle-on.png", true);
    ok &= toggle(g + "toggle-off.png", false);
    ok &= disc(g + "close.png", 44, rgb(240, 90, 80), rgb(150, 20, 20));
    // This name and the folder g together make the path in kBitmapFont.
    ok &= writeGoldFont(g, "gold");
    if (!ok) return false;
    Paths::addAssetDir(dir);
    return true;
}

}  // namespace gallery
}  // namespace gfx
