/*
 * Draws the game's pictures with cairo when they are asked for and hands them back as canvases.
 * paintPicture joins two tables: the manifest gives a path its kind and size, and painters() gives
 * it a drawing function, so a picture needs an entry in both. The drawing functions work from back
 * to front and describe a shape as a PathFn, which they trace again for the shadow, the fill, the
 * sheen and the rim, since cairo's plain fill and stroke use the path up. Many of their numbers
 * are screen positions from the game's layout, where y grows upward, and are turned into picture
 * rows by subtracting from the height. paintIcon stands apart from the tables and scales its
 * drawing to the size it is given.
 */
#include "Pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "Manifest.h"
#include "rules/RulesText.h"

namespace assetgen {

namespace {

// Palette.
const Rgba kIvory = rgb(250, 244, 226);
const Rgba kIvoryShade = rgb(222, 210, 182);
const Rgba kPip = rgb(38, 30, 28);
const Rgba kGold = rgb(226, 178, 74);
const Rgba kGoldLight = rgb(255, 226, 140);
const Rgba kGoldDark = rgb(150, 104, 34);
const Rgba kFelt = rgb(22, 112, 62);
const Rgba kFeltDark = rgb(12, 74, 42);
const Rgba kWood = rgb(124, 66, 32);
const Rgba kWoodDark = rgb(74, 38, 18);
const Rgba kLeather = rgb(70, 40, 24);
const Rgba kParchment = rgb(246, 234, 204);
// Brace values are cairo's own 0 to 1 range, unlike the 0 to 255 levels passed to rgb(). The last
// number is the opacity, here 45 percent black.
const Rgba kBlackShadow = {0, 0, 0, 0.45};

using PathFn = std::function<void(cairo_t*)>;

// The arguments are captured by value, so the returned function stays usable after the caller's
// variables are gone. It adds to the path without clearing it, which lets callers combine shapes.
PathFn roundRectPath(double x, double y, double w, double h, double r) {
    return [=](cairo_t* c) {
        // The radius is held to half the shorter side, so corner arcs can't overlap. A box of 216
        // by 34 with r = 17 reaches that limit exactly and becomes a pill.
        double rr = std::min(r, std::min(w, h) / 2);
        // Without a new sub-path cairo would draw a line from the current point to the first
        // corner. The arcs then run clockwise from the top right, and cairo joins them with the
        // straight sides.
        cairo_new_sub_path(c);
        cairo_arc(c, x + w - rr, y + rr, rr, -M_PI / 2, 0);
        cairo_arc(c, x + w - rr, y + h - rr, rr, 0, M_PI / 2);
        cairo_arc(c, x + rr, y + h - rr, rr, M_PI / 2, M_PI);
        cairo_arc(c, x + rr, y + rr, rr, M_PI, 3 * M_PI / 2);
        cairo_close_path(c);
    };
}

// Appends to the current path like roundRectPath, so it can also serve as a hole or a second
// outline next to another shape.
PathFn circlePath(double cx, double cy, double r) {
    return [=](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, cx, cy, r, 0, 2 * M_PI);
        cairo_close_path(c);
    };
}

// Drops whatever path was left over and makes `p` the current one. Painting calls that follow act
// on this path, so a shape that gets several layers is traced again before a layer whose
// predecessor consumed it.
void tracePath(Canvas& cv, const PathFn& p) {
    cairo_new_path(cv.cr());
    p(cv.cr());
}

// With `preserve` the path survives for another fill or stroke; otherwise the stroke consumes it.
// The colour and line width stay set on the context afterwards.
void strokeColor(Canvas& cv, const Rgba& c, double width, bool preserve = false) {
    cv.setColor(c);
    cairo_set_line_width(cv.cr(), width);
    if (preserve)
        cairo_stroke_preserve(cv.cr());
    else
        cairo_stroke(cv.cr());
}

// A dashed seam along `p`.
void stitch(Canvas& cv, const PathFn& p, const Rgba& color, double width) {
    // Seven units of thread and five of gap, so the seam repeats every 12 units along the path.
    static const double dash[2] = {7, 5};
    tracePath(cv, p);
    cairo_set_dash(cv.cr(), dash, 2, 0);
    strokeColor(cv, color, width);
    // Dashes are context state, so they are switched off here. Otherwise later strokes on this
    // canvas would come out broken too.
    cairo_set_dash(cv.cr(), nullptr, 0, 0);
}

// Polished gold lit from above: light at y0, dark at y1. The caller destroys it.
cairo_pattern_t* goldGradient(double y0, double y1) {
    // The line is vertical, so x does not matter. y0 and y1 are in the coordinates in force when
    // the pattern becomes the source, which lets drawDie pass -half and half after moving the
    // origin to its centre.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, kGoldLight.r, kGoldLight.g, kGoldLight.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, kGold.r, kGold.g, kGold.b);
    cairo_pattern_add_color_stop_rgb(g, 1, kGoldDark.r, kGoldDark.g, kGoldDark.b);
    return g;
}

// A gold rim along the current path: dark outer line, bright bevel inside.
void goldRim(Canvas& cv, const PathFn& p, double width) {
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    tracePath(cv, p);
    // The gradient spans the whole canvas and not the shape, so rims on one picture share one
    // light. A small plaque near the top of a tall panel gets almost entirely the bright end.
    cairo_pattern_t* g = goldGradient(0, cv.height());
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, width);
    // The gold stroke straddles the path, half its width on either side. The path is kept because
    // the thin brown line is laid along the middle of it next.
    cairo_stroke_preserve(cr);
    // cairo holds its own reference to a pattern that is set as source, so dropping ours here is
    // fine while the source is still in use. The other gradients below follow the same pairing of
    // create and destroy.
    cairo_pattern_destroy(g);
    cv.setColor(rgb(90, 60, 20, 0.8));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Lighten the upper half of a shape, a soft sheen.
void sheen(Canvas& cv, const PathFn& p, double y0, double y1, double strength) {
    cairo_save(cv.cr());
    tracePath(cv, p);
    // The white fades from `strength` at y0 to fully transparent at y1, so the sheen ends without
    // a visible edge inside the shape.
    cv.fillVertical({1, 1, 1, strength}, {1, 1, 1, 0}, y0, y1);
    cairo_restore(cv.cr());
}

// The shape sunk into the surface: the shadow of everything outside it, moved
// down by `dy` and blurred, falls inside its edge.
void innerShadow(Canvas& cv, const PathFn& p, double dy, double blur, const Rgba& color) {
    const double w = cv.width(), h = cv.height();
    cairo_save(cv.cr());
    tracePath(cv, p);
    // Clipping keeps the blurred shadow inside the shape. A clip can't be widened again by another
    // clip, so the surrounding save and restore are what remove it.
    cairo_clip(cv.cr());
    cv.shadow(
        [&](cairo_t* c) {
            // The rectangle reaches 50 units past the canvas on each side, so its own outer edge
            // lies away from the picture and does not cast a visible shadow of its own.
            cairo_rectangle(c, -50, -50, w + 100, h + 100);
            p(c);
            // Rectangle and shape run in the same direction, so the default winding rule would
            // fill the shape as well. The even-odd rule turns it into the hole whose edge casts
            // the shadow.
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        },
        0, dy, blur, color);
    cairo_restore(cv.cr());
}

// ---------------------------------------------------------------------------
// Dice

struct Pips {
    // Number of leading entries of `pos` in use; the remaining ones are zero and must not be
    // drawn, or they would appear as extra centre pips.
    int count;
    // Pip centres as x, y in half-sizes of the face, from -1 to 1 with y downward.
    double pos[6][2];
};

// Gives the layout of one upright face. Values outside 1 to 5 fall to the default and are drawn as
// a six.
Pips pipsFor(int face) {
    const double a = 0.52;  // offset from the centre in half-sizes
    switch (face) {
        case 1:
            return {1, {{0, 0}}};
        case 2:
            return {2, {{-a, -a}, {a, a}}};
        case 3:
            return {3, {{-a, -a}, {0, 0}, {a, a}}};
        case 4:
            return {4, {{-a, -a}, {a, -a}, {-a, a}, {a, a}}};
        case 5:
            return {5, {{-a, -a}, {a, -a}, {0, 0}, {-a, a}, {a, a}}};
        default:
            return {6, {{-a, -a}, {a, -a}, {-a, 0}, {a, 0}, {-a, a}, {a, a}}};
    }
}

// Pips of `face` on a square of half-size 1 centred at the origin, in the current
// transform. `shade` dims the pips with the face.
void drawPips(cairo_t* cr, int face, double shade, double radiusScale = 1.0) {
    Pips p = pipsFor(face);
    // The single pip of a one is larger and, below, red. Radii are in half-sizes too: on a face
    // scaled by 43 units, 0.165 gives a pip of about 7 units and 0.24 one of about 10.
    double r = (face == 1 ? 0.24 : 0.165) * radiusScale;
    for (int i = 0; i < p.count; ++i) {
        double x = p.pos[i][0], y = p.pos[i][1];
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        // The inner circle is shifted to the upper left by 0.3 of the radius, so the lighter
        // colour sits off centre and the pip looks round and hollow instead of flat.
        cairo_pattern_t* g =
            cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r);
        Rgba c1 = face == 1 ? rgb(170, 28, 30) : rgb(70, 58, 52);
        Rgba c2 = face == 1 ? rgb(110, 12, 16) : kPip;
        cairo_pattern_add_color_stop_rgb(g, 0, c1.r * shade, c1.g * shade, c1.b * shade);
        cairo_pattern_add_color_stop_rgb(g, 1, c2.r * shade, c2.g * shade, c2.b * shade);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // A thin light lip on the lower edge of the hollow.
        cairo_new_path(cr);
        // Angles grow clockwise on a canvas whose y points down, so 0.15 to 0.85 of pi is the
        // lower side of the pip.
        cairo_arc(cr, x, y, r, 0.15 * M_PI, 0.85 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35 * shade);
        // The width goes through the current transform like the pip itself, so the lip keeps its
        // proportion at any die size and is squashed along with a tilted face.
        cairo_set_line_width(cr, r * 0.18);
        cairo_stroke(cr);
    }
}

// A flat die face seen from above: body centred at (cx, cy), side `size`.
void drawDie(Canvas& cv, double cx, double cy, double size, int face, bool held,
             double angleDeg = 0, bool withShadow = true) {
    cairo_t* cr = cv.cr();
    const double half = size / 2;
    const double radius = size * 0.18;
    // Traces the body in canvas coordinates, for use before the context is moved to the die.
    // Restoring inside is harmless to the outline: cairo_save covers the transform but not the
    // path, and the points are already placed.
    auto body = [=](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, cx, cy);
        cairo_rotate(c, angleDeg * M_PI / 180);
        roundRectPath(-half, -half, size, size, radius)(c);
        cairo_restore(c);
    };
    // Drawn before the rotation below, so the offset stays to the right and down whatever the
    // angle. Dice turned differently on one picture therefore share a light direction.
    if (withShadow) cv.shadow(body, size * 0.03, size * 0.05, size * 0.05, {0, 0, 0, 0.5});
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Positive angles turn the die clockwise on screen. From here to the last restore the origin
    // is the die's centre.
    cairo_rotate(cr, angleDeg * M_PI / 180);
    // Body: ivory with a light top-left and a shaded rim.
    roundRectPath(-half, -half, size, size, radius)(cr);
    // The outer circle of 0.78 of the size covers the body to its corners, since even a square
    // corner lies only about 0.71 of the size from the centre. The inner circle is moved to the
    // upper left for the highlight.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(-half * 0.4, -half * 0.5, size * 0.1, 0, 0, size * 0.78);
    Rgba top = held ? rgb(255, 246, 214) : rgb(255, 252, 242);
    Rgba bottom = held ? rgb(236, 206, 140) : kIvoryShade;
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 0.6, mix(top, bottom, 0.45).r, mix(top, bottom, 0.45).g,
                                     mix(top, bottom, 0.45).b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    // The fill keeps the path so that the thin brown outline can follow the same edge.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgba(cr, 0.35, 0.27, 0.18, 0.55);
    cairo_set_line_width(cr, size * 0.015);
    cairo_stroke(cr);
    // Bevel: bright inner edge at the top-left.
    roundRectPath(-half + size * 0.06, -half + size * 0.06, size * 0.88, size * 0.88,
                  radius * 0.8)(cr);
    // The gradient runs along the diagonal: white at the top left, nothing at the middle, faint
    // brown at the bottom right. One stroke thus gives both the lit and the shaded edge.
    cairo_pattern_t* bevel = cairo_pattern_create_linear(-half, -half, half, half);
    cairo_pattern_add_color_stop_rgba(bevel, 0, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(bevel, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(bevel, 1, 0.4, 0.3, 0.2, 0.25);
    cairo_set_source(cr, bevel);
    cairo_set_line_width(cr, size * 0.03);
    cairo_stroke(cr);
    cairo_pattern_destroy(bevel);
    // Pips.
    cairo_save(cr);
    // Maps the unit square of drawPips to slightly less than the face. At size 94 the factor is 47
    // * 0.92 = 43.2, which puts the outer pips 0.52 * 43.2 = 22.5 units from the centre lines.
    cairo_scale(cr, half * 0.92, half * 0.92);
    drawPips(cr, face, 1.0);
    cairo_restore(cr);
    if (held) {
        // Gold rim: the held face is set apart at a glance.
        double inset = size * 0.02;
        roundRectPath(-half + inset, -half + inset, size - 2 * inset, size - 2 * inset,
                      radius * 0.95)(cr);
        cairo_pattern_t* rim = goldGradient(-half, half);
        cairo_set_source(cr, rim);
        // The rim is 0.065 of the size wide and its path is inset by 0.02, so it reaches about
        // 0.0125 of the size beyond the body. The brown line drawn after it marks the body's true
        // edge again.
        cairo_set_line_width(cr, size * 0.065);
        cairo_stroke(cr);
        cairo_pattern_destroy(rim);
        roundRectPath(-half, -half, size, size, radius)(cr);
        cairo_set_source_rgba(cr, 0.45, 0.3, 0.05, 0.9);
        cairo_set_line_width(cr, size * 0.015);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void paintDieFace(Canvas& cv, int face, bool held) {
    // Body 94 of 110: the margin holds the shadow and leaves the glow room.
    const double size = kDieSize - 16;
    // The centre is moved 1 left and 2 up to leave more room where the shadow falls. For a size of
    // 110 the body covers x 7 to 101 and y 6 to 100. paintLight repeats these offsets, so a change
    // here has to be made there too.
    drawDie(cv, kDieSize / 2.0 - 1, kDieSize / 2.0 - 2, size, face, held);
}

void paintLight(Canvas& cv) {
    // The face sits at (1, 8) from the glow's lower-left corner; its body is the
    // 94-point square 8 points inside the face (see paintDieFace).
    const double size = kDieSize - 16;
    const double x = 1 + kDieSize / 2.0 - 1 - size / 2;
    // The glow is placed from its lower edge, so the height comes in. With the face 110 high the
    // body's top lands at height - 8 - 110 + 55 - 2 - 47 = height - 112.
    const double y = (cv.height() - 8 - kDieSize) + kDieSize / 2.0 - 2 - size / 2;
    PathFn ring = [=](cairo_t* c) {
        // Two outlines, 3 outside and 2 inside the body's edge, leave a band 5 wide under the
        // even-odd rule. Glowing the band and not the full square keeps the light at the die's
        // border.
        roundRectPath(x - 3, y - 3, size + 6, size + 6, size * 0.2)(c);
        roundRectPath(x + 2, y + 2, size - 4, size - 4, size * 0.16)(c);
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
    };
    // The wide glow goes first and the tighter, paler one over it, so the light gets brighter
    // towards the edge. The sharp line on top then marks the edge itself.
    cv.glow(ring, 9, rgb(255, 214, 80, 1.0));
    cv.glow(ring, 4, rgb(255, 236, 150, 0.9));
    tracePath(cv, roundRectPath(x, y, size, size, size * 0.18));
    strokeColor(cv, rgb(255, 240, 170, 0.95), 2.5);
}

// --- Tumbling die -----------------------------------------------------------

struct Vec3 {
    double x, y, z;
};

// Turns `v` about the x axis, then y, then z, in radians. Rotations do not commute, so swapping
// the steps would change the poses listed in paintTumble. Each assignment builds the new vector
// from the old one before storing it.
Vec3 rotate(const Vec3& v, double ax, double ay, double az) {
    Vec3 r = v;
    double c = std::cos(ax), s = std::sin(ax);
    r = {r.x, r.y * c - r.z * s, r.y * s + r.z * c};
    c = std::cos(ay), s = std::sin(ay);
    r = {r.x * c + r.z * s, r.y, -r.x * s + r.z * c};
    c = std::cos(az), s = std::sin(az);
    r = {r.x * c - r.y * s, r.x * s + r.y * c, r.z};
    return r;
}

// One cube drawn in orthographic projection; (ax, ay, az) in radians.
void drawCube(cairo_t* cr, double cx, double cy, double half, double ax, double ay, double az) {
    struct FaceDef {
        int value;
        Vec3 n, u, v;
    };
    // Opposite faces add up to seven. n is the outward normal and u, v are the face's own axes,
    // ordered so that u cross v gives n; this keeps the pip layouts from being mirrored when the
    // face is seen from outside.
    const FaceDef faces[6] = {
        {1, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {6, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {2, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {5, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {3, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {4, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    // Direction towards the light: upper left and in front, close to unit length, so the sum used
    // for brightness below behaves like a cosine.
    const Vec3 light = {-0.45, -0.6, 0.66};
    // The body under the faces: the projected outline of the cube, so the rounded
    // corners of the faces meet in a rounded edge instead of a gap.
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the sign of x, y and z, which gives the eight corners of
        // the cube.
        Vec3 v = rotate({i & 1 ? 1.0 : -1.0, i & 2 ? 1.0 : -1.0, i & 4 ? 1.0 : -1.0}, ax, ay, az);
        pts.push_back({cx + v.x * half * 0.97, cy + v.y * half * 0.97});
    }
    // Sorting by x and then y is what the hull passes below depend on: one walks the points from
    // left to right, the other back again.
    std::sort(pts.begin(), pts.end());
    std::vector<std::pair<double, double>> hull;
    // Positive, zero or negative according to which way the path o, a, b turns, with zero meaning
    // the three lie on a line.
    auto cross = [](const std::pair<double, double>& o, const std::pair<double, double>& a,
                    const std::pair<double, double>& b) {
        return (a.first - o.first) * (b.second - o.second) -
               (a.second - o.second) * (b.first - o.first);
    };
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass starts above what the first one left, so its popping can't remove points
        // of the finished half.
        size_t start = hull.size();
        for (size_t k = 0; k < pts.size(); ++k) {
            const auto& p = pass == 0 ? pts[k] : pts[pts.size() - 1 - k];
            // Points that turn the wrong way or lie on a straight edge are removed. The comparison
            // with zero also drops duplicates, which appear when the cube is seen face on and
            // front and back corners project to the same place.
            while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0)
                hull.pop_back();
            hull.push_back(p);
        }
        // The last point of a pass is the first one of the next, or the hull's very first point
        // after the second pass, so it is dropped to keep it from appearing twice.
        hull.pop_back();
    }
    cairo_new_path(cr);
    // With no current point cairo treats the first line_to as a move, so no separate start is
    // needed.
    for (const auto& p : hull) cairo_line_to(cr, p.first, p.second);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, kIvoryShade.r * 0.9, kIvoryShade.g * 0.9, kIvoryShade.b * 0.9);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Half of this stroke lies outside the outline, which takes the body from 0.97 to about 1.05
    // half-sizes and rounds its corners through the round joins.
    cairo_set_line_width(cr, half * 0.16);
    cairo_fill_preserve(cr);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 0.3, 0.22, 0.15, 0.5);
    cairo_set_line_width(cr, 1.2);
    // The outline was kept by the stroke above, so it is cleared before the faces add their own
    // paths.
    cairo_new_path(cr);
    for (const FaceDef& f : faces) {
        Vec3 n = rotate(f.n, ax, ay, az);
        // Faces turned away or seen nearly edge on are skipped. The area scale of the matrix below
        // is proportional to n.z, and cairo goes into an error state on a matrix that can't be
        // inverted. The visible faces of a cube don't cover one another, so they need no sorting
        // by depth.
        if (n.z <= 0.02) continue;
        Vec3 u = rotate(f.u, ax, ay, az), v = rotate(f.v, ax, ay, az);
        // A face looking straight at the viewer gets 0.7 + 0.4 * 0.66, about 0.96. The lower limit
        // keeps faces in shadow readable.
        double bright =
            std::clamp(0.7 + 0.4 * (n.x * light.x + n.y * light.y + n.z * light.z), 0.62, 1.08);
        cairo_matrix_t m;
        // Maps the unit square onto the projected face: (1, 0) goes along u, (0, 1) along v, and
        // the origin to the face's centre, half a cube out along the normal.
        cairo_matrix_init(&m, u.x * half, u.y * half, v.x * half, v.y * half, cx + n.x * half,
                          cy + n.y * half);
        cairo_save(cr);
        cairo_transform(cr, &m);
        roundRectPath(-1.0, -1.0, 2.0, 2.0, 0.3)(cr);
        // The transform is undone between tracing and painting, so the outline keeps an even width
        // of 1.2 canvas units. Stroked under the matrix it would be scaled by half and skewed with
        // the face.
        cairo_restore(cr);
        Rgba face = mix(kIvoryShade, kIvory, std::min(1.0, bright));
        double k = std::min(1.0, bright + 0.05);
        cairo_set_source_rgb(cr, face.r * k, face.g * k, face.b * k);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.3, 0.22, 0.15, 0.6);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_save(cr);
        // The pips do go through the matrix, so their circles flatten to ellipses on a tilted
        // face. The extra 0.9 pulls them in from the edge.
        cairo_transform(cr, &m);
        cairo_scale(cr, 0.9, 0.9);
        drawPips(cr, f.value, std::clamp(bright, 0.6, 1.0));
        cairo_restore(cr);
    }
}

// Paints one frame of the throw, with `frame` from 0 to 2 as the row of the table below;
// painters() passes the picture's number less one to stay in that range.
void paintTumble(Canvas& cv, int frame) {
    // Three moments of one tumble; each frame turns the cube by about a third of
    // a revolution so the loop reads as continuous spinning.
    const double base[3][3] = {{0.3, 2.6, 0.3}, {1.3, 3.4, 0.8}, {2.3, 4.2, 1.3}};
    // From one row to the next the angles grow by 1.0, 0.8 and 0.5 radians. The ghosts below step
    // back in the same ratio, so the trail lies on the path the die has just turned through.
    const double* a = base[frame];
    const double cx = 90, cy = 90, half = 40;
    // Motion trail: fainter, earlier orientations behind the die (towards the
    // lower right, where the throw comes from).
    for (int i = 4; i >= 1; --i) {
        // Each ghost has a canvas of its own because the blur works on a whole surface and would
        // smear what is already painted on `cv`.
        Canvas ghost(cv.width(), cv.height());
        double t = i * 0.12;
        drawCube(ghost.cr(), cx + i * 6, cy + i * 5, half, a[0] - t, a[1] - t * 0.8,
                 a[2] - t * 0.5);
        blurSurface(ghost.surface(), 1.5 + i);
        cv.paintCanvas(ghost, 0, 0, 0.30 - i * 0.055);
    }
    cv.shadow(circlePath(cx + 6, cy + 12, half * 1.25), 0, 0, 12, {0, 0, 0, 0.35});
    // Speed streaks.
    cairo_t* cr = cv.cr();
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        // Radii of 62, 66.8 and 71.6 around a cube of half-size 40 keep the streaks outside the
        // die. The start angle moves on by 0.35 per frame, so they travel round as the frames
        // play.
        double r = half * (1.55 + 0.12 * i);
        double start = 0.05 * M_PI + frame * 0.35 + i * 0.5;
        cairo_arc(cr, cx, cy, r, start, start + 0.55);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.28 - 0.07 * i);
        cairo_set_line_width(cr, 3 - i * 0.7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    drawCube(cr, cx, cy, half, a[0], a[1], a[2]);
}

// ---------------------------------------------------------------------------
// Panels and buttons

// Wooden frame with a felt inside; `band` draws a cream title plaque centred at
// (cx, bandY) of width bandW.
void paintPanel(Canvas& cv, double frame, uint32_t seed, double bandW = 0, double bandY = 0) {
    const double w = cv.width(), h = cv.height();
    const double m = 5;  // room for the outer shadow
    // The frame sits 2 units higher than centred, leaving 3 above and 7 below, because its shadow
    // falls downward.
    PathFn outer = roundRectPath(m, m - 2, w - 2 * m, h - 2 * m, 24);
    cv.shadow(outer, 0, 3, 5, {0, 0, 0, 0.55});
    tracePath(cv, outer);
    cv.fillWood(kWood, seed, 1.2);
    cairo_new_path(cv.cr());
    sheen(cv, outer, m, h * 0.5, 0.12);
    goldRim(cv, outer, 2.5);
    PathFn inner =
        roundRectPath(m + frame, m - 2 + frame, w - 2 * (m + frame), h - 2 * (m + frame), 14);
    tracePath(cv, inner);
    // The felt uses the seed after the wood's. painters() spaces the panels' seeds two apart, so
    // no two surfaces among them share one.
    cv.fillFelt(rgb(20, 96, 56), seed + 1, 0.05);
    cairo_new_path(cv.cr());
    // Inner shadow along the top of the felt.
    innerShadow(cv, inner, 3, 6, {0, 0, 0, 0.6});
    goldRim(cv, inner, 2);
    if (bandW > 0) {
        // The plaque is 46 high and centred on bandY, measured from the top of the picture. It is
        // painted last, so it may overlap the wood and the felt.
        PathFn plaque = roundRectPath((w - bandW) / 2, bandY - 23, bandW, 46, 12);
        cv.shadow(plaque, 0, 3, 4, kBlackShadow);
        tracePath(cv, plaque);
        cv.fillVertical(rgb(255, 246, 216), rgb(232, 210, 158), bandY - 23, bandY + 23);
        goldRim(cv, plaque, 3);
        sheen(cv, plaque, bandY - 23, bandY, 0.35);
    }
}

// The order is also the index into the badge palettes, so the values must stay consecutive from
// zero. A new style needs a larger BadgePalette and a further row in both palettes.
enum class BadgeStyle { Wood, Green, Red, Gold };

struct Gradient {
    Rgba top, bottom;
};
// A badge's fill from top to bottom for each style, in the order of BadgeStyle.
using BadgePalette = std::array<Gradient, 4>;

// Returns a reference into `palette`, so the palette has to outlive its use; both callers keep
// theirs static.
const Gradient& gradientOf(const BadgePalette& palette, BadgeStyle style) {
    return palette[static_cast<size_t>(style)];
}

// Round-cornered badge filling the canvas; `pressed` darkens it and shifts it down.
void paintBadge(Canvas& cv, BadgeStyle style, bool pressed, double radius, double pad = 3) {
    const double w = cv.width(), h = cv.height();
    // Pressing moves the badge down by 1.5 and, below, halves the shadow's offset, darkens the
    // fill and drops the sheen. paintIconBadge shifts its icon by the same amount.
    const double dy = pressed ? 1.5 : 0;
    PathFn body = roundRectPath(pad, pad - 1 + dy, w - 2 * pad, h - 2 * pad, radius);
    cv.shadow(body, 0, pressed ? 1 : 2, 2.5, {0, 0, 0, 0.55});
    tracePath(cv, body);
    static const BadgePalette palette = {{{rgb(150, 84, 40), rgb(84, 42, 18)},
                                          {rgb(36, 132, 76), rgb(10, 70, 40)},
                                          {rgb(196, 56, 44), rgb(112, 20, 18)},
                                          {rgb(255, 226, 140), rgb(196, 140, 50)}}};
    // A copy, because the pressed state changes the colours and the shared palette must stay as it
    // is.
    Gradient fill = gradientOf(palette, style);
    if (pressed) {
        fill.top = mix(fill.top, {0, 0, 0, 1}, 0.25);
        fill.bottom = mix(fill.bottom, {0, 0, 0, 1}, 0.25);
    }
    cv.fillVertical(fill.top, fill.bottom, pad, h - pad);
    if (!pressed) sheen(cv, body, pad, h * 0.5, 0.22);
    goldRim(cv, body, 2);
}

// The large menu button, in two states that are swapped for one another. Both use the same wood
// seed, so the grain does not jump when the button goes down; the offset, the colours and the
// inner shadow are what differ.
void paintButton(Canvas& cv, bool pressed) {
    const double w = cv.width(), h = cv.height();
    const double dy = pressed ? 2 : 0;
    PathFn body = roundRectPath(6, 4 + dy, w - 12, h - 12, 18);
    cv.shadow(body, 0, pressed ? 1.5 : 3.5, 3.5, {0, 0, 0, 0.6});
    tracePath(cv, body);
    cv.fillWood(pressed ? rgb(112, 30, 20) : rgb(156, 44, 28), 77, 0.8);
    cairo_new_path(cv.cr());
    // The path was cleared after the wood, so the body is traced afresh for the shading laid over
    // the grain. The gradient's ends move with `dy` to stay on the body's edges.
    tracePath(cv, body);
    cv.fillVertical({1, 1, 1, pressed ? 0.02 : 0.16}, {0, 0, 0, pressed ? 0.3 : 0.2}, 4 + dy,
                    h - 8 + dy);
    if (pressed) innerShadow(cv, body, 3, 4, {0, 0, 0, 0.7});
    goldRim(cv, body, 3);
    PathFn innerLine = roundRectPath(12, 10 + dy, w - 24, h - 24, 12);
    tracePath(cv, innerLine);
    strokeColor(cv, rgb(255, 220, 140, 0.35), 1);
}

// Look shared by the menu captions and the word on the roll button. It returns a fresh style, so a
// caller may adjust fields such as the outline without touching the others.
TextStyle captionStyle(double size) {
    TextStyle st;
    st.face = Face::Caption;
    st.size = size;
    st.fill = rgb(255, 244, 190);
    st.fillBottom = rgb(240, 200, 100);
    st.outline = 2.2;
    st.outlineColor = rgb(60, 28, 8);
    st.shadowBlur = 3;
    st.shadowDy = 2;
    st.shadowColor = {0, 0, 0, 0.6};
    return st;
}

void paintCaption(Canvas& cv, const std::string& text) {
    double size = 38;
    double tw = cv.textWidth(text, Face::Caption, size);
    // Long captions shrink to leave 8 units at either side, on the basis that width grows in step
    // with size. A text of 300 on a canvas 216 wide is set at 38 * 200 / 300 = 25.3; shorter texts
    // keep 38.
    if (tw > cv.width() - 16) size *= (cv.width() - 16) / tw;
    cv.text(text, cv.width() / 2.0, cv.height() / 2.0, captionStyle(size));
}

// --- Icons, drawn in a box of side s centred at (cx, cy) ---------------------

void iconStroke(cairo_t* cr, const Rgba& c, double width) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Draws `shape` (in a -1..1 box) twice: a dark outline, then the cream fill.
void drawIcon(Canvas& cv, double cx, double cy, double s,
              const std::function<void(cairo_t*, bool)>& shape) {
    cairo_t* cr = cv.cr();
    for (int pass = 0; pass < 2; ++pass) {
        cairo_save(cr);
        // The first pass lies 1.2 canvas units lower as a shadow. The shift comes before the
        // scaling, so it stays the same for small and large icons.
        cairo_translate(cr, cx, cy + (pass == 0 ? 1.2 : 0));
        cairo_scale(cr, s / 2, s / 2);
        cairo_new_path(cr);
        // `shape` is called once per pass with true for the shadow. It has to paint its own path
        // in both passes, normally through fillOrShadow and strokeOrShadow, which pick the shadow
        // colour for it.
        shape(cr, pass == 0);
        cairo_restore(cr);
    }
}

// On the shadow pass `c` is ignored in favour of translucent black. The fill consumes the path, so
// the shape's next part starts empty.
void fillOrShadow(cairo_t* cr, bool shadowPass, const Rgba& c) {
    if (shadowPass)
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    else
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_fill(cr);
}

// Counterpart of fillOrShadow for line work; on the shadow pass the given colour is ignored as
// well.
void strokeOrShadow(cairo_t* cr, bool shadowPass, const Rgba& c, double width) {
    iconStroke(cr, shadowPass ? Rgba{0, 0, 0, 0.45} : c, width);
}

// Box and cone of a loudspeaker as one outline, kept left of x = 0.05 so that the sound and mute
// icons have room for waves or a cross on the right.
void speakerShape(cairo_t* cr, bool sh) {
    cairo_move_to(cr, -0.75, -0.28);
    cairo_line_to(cr, -0.38, -0.28);
    cairo_line_to(cr, 0.05, -0.68);
    cairo_line_to(cr, 0.05, 0.68);
    cairo_line_to(cr, -0.38, 0.28);
    cairo_line_to(cr, -0.75, 0.28);
    cairo_close_path(cr);
    fillOrShadow(cr, sh, kCream);
}

void noteShape(cairo_t* cr, bool sh) {
    cairo_save(cr);
    cairo_translate(cr, -0.38, 0.5);
    // Scaling a circle makes the oval note head. The transform is undone before the fill, which
    // does not alter points already in the path.
    cairo_scale(cr, 1.25, 1.0);
    cairo_arc(cr, 0, 0, 0.22, 0, 2 * M_PI);
    cairo_restore(cr);
    // Separates the two heads; without it cairo would join them by a line and the fill would gain
    // a sliver between them.
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.42, 0.32);
    cairo_scale(cr, 1.25, 1.0);
    cairo_arc(cr, 0, 0, 0.22, 0, 2 * M_PI);
    cairo_restore(cr);
    fillOrShadow(cr, sh, kCream);
    // One line forms the left stem, the beam and the right stem. The stems stand at the right
    // edges of the heads: -0.38 + 0.22 * 1.25 is about -0.1 and 0.42 + 0.275 is about 0.7. The
    // second, lower beam follows as a separate stroke.
    cairo_move_to(cr, -0.12, 0.5);
    cairo_line_to(cr, -0.12, -0.55);
    cairo_line_to(cr, 0.68, -0.75);
    cairo_line_to(cr, 0.68, 0.32);
    strokeOrShadow(cr, sh, kCream, 0.16);
    cairo_move_to(cr, -0.12, -0.3);
    cairo_line_to(cr, 0.68, -0.5);
    strokeOrShadow(cr, sh, kCream, 0.2);
}

void crossOut(cairo_t* cr, bool sh) {
    cairo_move_to(cr, -0.75, -0.75);
    cairo_line_to(cr, 0.75, 0.75);
    strokeOrShadow(cr, sh, rgb(255, 110, 90), 0.2);
}

void paintIconBadge(Canvas& cv, BadgeStyle style, bool pressed,
                    const std::function<void(cairo_t*, bool)>& shape, double iconScale = 0.56) {
    paintBadge(cv, style, pressed, std::min(cv.width(), cv.height()) * 0.3);
    double s = std::min(cv.width(), cv.height()) * iconScale;
    // The badge's body is centred 1 above the canvas centre and moves down 1.5 when pressed, so
    // the icon follows both numbers. A change in paintBadge has to be copied here, or the icon
    // slides on its badge.
    drawIcon(cv, cv.width() / 2.0, cv.height() / 2.0 - 1 + (pressed ? 1.5 : 0), s, shape);
}

void paintRoundBadge(Canvas& cv, BadgeStyle style, const std::function<void(cairo_t*, bool)>& shape,
                     double iconScale = 0.5) {
    const double w = cv.width();
    const double r = w / 2 - 4;
    // The circle is sized and placed by the width alone, one unit above the centre of a square
    // canvas to balance the shadow below it.
    PathFn body = circlePath(w / 2, w / 2 - 1, r);
    cv.shadow(body, 0, 2, 2.5, {0, 0, 0, 0.55});
    tracePath(cv, body);
    // A palette of its own, close to the one in paintBadge but not equal to it; the rows follow
    // the same order.
    static const BadgePalette palette = {{{rgb(156, 88, 42), rgb(80, 40, 16)},
                                          {rgb(40, 140, 80), rgb(10, 66, 36)},
                                          {rgb(206, 62, 48), rgb(110, 18, 16)},
                                          {rgb(255, 226, 140), rgb(196, 140, 50)}}};
    const Gradient& fill = gradientOf(palette, style);
    cv.fillVertical(fill.top, fill.bottom, 2, w - 4);
    sheen(cv, body, 2, w * 0.5, 0.25);
    goldRim(cv, body, w * 0.05);
    drawIcon(cv, w / 2, w / 2 - 1, w * iconScale, shape);
}

// ---------------------------------------------------------------------------
// Screens

// The rail's wood alone, for the spare bands of a window whose shape is not the game's.
void paintBand(Canvas& cv) {
    cairo_rectangle(cv.cr(), 0, 0, cv.width(), cv.height());
    // Same colour, seed and grain setting as the rail in paintTableBackground, so the bands look
    // like a continuation of it. The two calls should be changed together.
    cv.fillWood(kWoodDark, 5, 1.4);
    cairo_new_path(cv.cr());
}

void paintTableBackground(Canvas& cv) {
    const double w = cv.width(), h = cv.height();
    cairo_t* cr = cv.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    cv.fillWood(kWoodDark, 5, 1.4);
    cairo_new_path(cr);
    // Felt inside the rail.
    PathFn felt = roundRectPath(12, 40, w - 24, h - 52, 18);
    tracePath(cv, felt);
    cv.fillFelt(kFelt, 9);
    cairo_new_path(cr);
    innerShadow(cv, felt, 4, 10, {0, 0, 0, 0.75});
    // A gold pinstripe inset in the felt, stitched.
    stitch(cv, roundRectPath(262, 56, w - 262 - 28, h - 56 - 24, 26), rgb(230, 200, 120, 0.35),
           1.6);
    goldRim(cv, felt, 2.5);
    // Sunken leather tray behind the score sheet (x 26..227, y 30..474 in game
    // coordinates).
    PathFn tray = roundRectPath(18, h - 482, 217, 460, 10);
    cv.shadow(tray, 0, 2, 4, {0, 0, 0, 0.6});
    tracePath(cv, tray);
    cv.fillLeather(rgb(58, 34, 20), 21);
    cairo_new_path(cr);
    goldRim(cv, tray, 2);
    // Stitching around the tray.
    stitch(cv, roundRectPath(24, h - 476, 205, 448, 7), rgb(220, 180, 110, 0.45), 1.2);
    // A stitched tray for the first hold row (slots at x 336 + 77 k, y 108).
    PathFn holdTray = roundRectPath(292, h - 150, 473, 84, 16);
    tracePath(cv, holdTray);
    cv.setColor({0, 0, 0, 0.12});
    cairo_fill(cr);
    innerShadow(cv, holdTray, 2, 5, {0, 0, 0, 0.45});
    stitch(cv, roundRectPath(296, h - 146, 465, 76, 13), rgb(230, 200, 120, 0.4), 1.3);
    // A worn wooden well where the thrown dice come from, under the Roll button.
    cv.shadow(circlePath(925, h - 100, 84), 0, 0, 10, {0, 0, 0, 0.5});
}

void paintMenuBackground(Canvas& cv) {
    const double w = cv.width(), h = cv.height();
    cairo_t* cr = cv.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    cv.fillFelt(rgb(20, 104, 58), 31, 0.07);
    cairo_new_path(cr);
    // Spotlight behind the logo.
    cairo_pattern_t* spot = cairo_pattern_create_radial(512, 270, 20, 512, 270, 420);
    cairo_pattern_add_color_stop_rgba(spot, 0, 1, 0.95, 0.7, 0.22);
    cairo_pattern_add_color_stop_rgba(spot, 1, 1, 0.95, 0.7, 0);
    cairo_set_source(cr, spot);
    cairo_paint(cr);
    cairo_pattern_destroy(spot);
    // Decorative dice resting on the felt, away from the logo and the buttons.
    drawDie(cv, 900, 150, 78, 5, false, 18);
    drawDie(cv, 975, 250, 62, 2, false, -25);
    drawDie(cv, 110, 330, 70, 6, false, -14);
    drawDie(cv, 175, 410, 56, 1, false, 30);
    // Wooden shelf carrying the three buttons (centres at y 75 in game units).
    PathFn shelf = [&](cairo_t* c) { cairo_rectangle(c, -10, h - 150, w + 20, 170); };
    // The shadow goes upward here, onto the felt behind the shelf, because below the shelf there
    // is nothing to receive it.
    cv.shadow(shelf, 0, -4, 10, {0, 0, 0, 0.55});
    tracePath(cv, shelf);
    cv.fillWood(kWoodDark, 41, 1.3);
    cairo_new_path(cr);
    tracePath(cv, shelf);
    cv.fillVertical({1, 1, 1, 0.08}, {0, 0, 0, 0.4}, h - 150, h);
    // The gold strip is 5 high and starts 2 above the shelf's edge, so it hides the line where
    // wood meets felt.
    cairo_rectangle(cr, -10, h - 152, w + 20, 5);
    cv.fillVertical(kGoldLight, kGoldDark, h - 152, h - 147);
    // Thin rail along the top.
    PathFn rail = [&](cairo_t* c) { cairo_rectangle(c, -10, -10, w + 20, 18); };
    cv.shadow(rail, 0, 3, 5, {0, 0, 0, 0.5});
    tracePath(cv, rail);
    cv.fillWood(kWood, 43, 1.3);
    cairo_rectangle(cr, -10, 8, w + 20, 3);
    cv.fillVertical(kGoldLight, kGoldDark, 8, 11);
}

void paintFixTop(Canvas& cv) {
    const double w = cv.width(), h = cv.height();
    cairo_t* cr = cv.cr();
    // The header over the score sheet; its lower rim ends 4 points below the
    // sheet's top edge (y 474), with a soft shadow under it.
    const double bottom = h - 8;
    // The header is flush with the picture's top and left edges, so only the lower right corner is
    // rounded. The 8 units under it and the 4 to its right are left for the shadow.
    PathFn body = [&](cairo_t* c) {
        cairo_move_to(c, 0, 0);
        cairo_line_to(c, w - 4, 0);
        cairo_line_to(c, w - 4, bottom - 16);
        cairo_arc(c, w - 20, bottom - 16, 16, 0, M_PI / 2);
        cairo_line_to(c, 0, bottom);
        cairo_close_path(c);
    };
    cv.shadow(body, 0, 3, 3, {0, 0, 0, 0.6});
    tracePath(cv, body);
    cv.fillWood(kWood, 51, 1.1);
    cairo_new_path(cr);
    tracePath(cv, body);
    cv.fillVertical({1, 1, 1, 0.10}, {0, 0, 0, 0.25}, 0, bottom);
    // Gold edge along the bottom and the right side.
    cairo_move_to(cr, 0, bottom - 1.5);
    cairo_line_to(cr, w - 20, bottom - 1.5);
    // The path comes from the left and turns upward, so the arc has to run backwards. With
    // cairo_arc, going from a quarter turn to 0 would add a full turn and draw the long way round.
    cairo_arc_negative(cr, w - 20, bottom - 17.5, 16, M_PI / 2, 0);
    cairo_line_to(cr, w - 5.5, 0);
    strokeColor(cv, kGold, 3);
    // Name plate (the current player's name is centred at (128, 504), 96 below the
    // top).
    PathFn plate = roundRectPath(14, 96 - 21, w - 36, 42, 10);
    tracePath(cv, plate);
    cv.fillLeather(rgb(24, 70, 44), 53);
    cairo_new_path(cr);
    innerShadow(cv, plate, 2, 4, {0, 0, 0, 0.7});
    goldRim(cv, plate, 2);
    // Sockets for the three round buttons at x 65, 125, 185, 38 below the top.
    for (int i = 0; i < 3; ++i) {
        double cx = 65 + 60 * i;
        PathFn socket = roundRectPath(cx - 26, 38 - 24, 52, 48, 14);
        tracePath(cv, socket);
        cv.fillVertical({0, 0, 0, 0.45}, {0, 0, 0, 0.2}, 14, 62);
        cairo_set_line_width(cr, 1);
        tracePath(cv, roundRectPath(cx - 25.5, 38 - 23.5, 51, 47, 13.5));
        cairo_pattern_t* lip = cairo_pattern_create_linear(0, 14, 0, 62);
        cairo_pattern_add_color_stop_rgba(lip, 0, 0, 0, 0, 0.5);
        cairo_pattern_add_color_stop_rgba(lip, 1, 1, 0.9, 0.7, 0.4);
        cairo_set_source(cr, lip);
        cairo_stroke(cr);
        cairo_pattern_destroy(lip);
    }
}

void paintTab(Canvas& cv) {
    const double w = cv.width(), h = cv.height();
    PathFn body = [&](cairo_t* c) {
        const double r = 12;
        // The outline starts and ends 2 below the picture, so the rim along the lower side is cut
        // away and the tab appears open at the bottom.
        cairo_move_to(c, 3, h + 2);
        cairo_line_to(c, 3, 4 + r);
        cairo_arc(c, 3 + r, 4 + r, r, M_PI, 1.5 * M_PI);
        cairo_line_to(c, w - 3 - r, 4);
        // cairo raises an end angle that is below the start by full turns, so from 1.5 pi to 0
        // this draws just the quarter turn to the right side.
        cairo_arc(c, w - 3 - r, 4 + r, r, 1.5 * M_PI, 0);
        cairo_line_to(c, w - 3, h + 2);
        cairo_close_path(c);
    };
    cv.shadow(body, 0, -1, 3, {0, 0, 0, 0.6});
    tracePath(cv, body);
    cv.fillLeather(rgb(74, 40, 22), 61);
    cairo_new_path(cv.cr());
    sheen(cv, body, 4, h * 0.6, 0.14);
    goldRim(cv, body, 2);
    // Socket of the check mark at (20, 25) in game coordinates.
    tracePath(cv, circlePath(20, h - 25, 13));
    cv.fillVertical(rgb(20, 40, 28), rgb(40, 70, 50), h - 38, h - 12);
    tracePath(cv, circlePath(20, h - 25, 13));
    strokeColor(cv, rgb(200, 160, 80, 0.8), 1.2);
    // Divider between the name (y 34) and the total (y 15).
    cairo_move_to(cv.cr(), 42, h - 24.5);
    cairo_line_to(cv.cr(), w - 12, h - 24.5);
    strokeColor(cv, rgb(220, 180, 100, 0.35), 1);
}

void paintCheck(Canvas& cv) {
    cairo_t* cr = cv.cr();
    auto mark = [](cairo_t* c) {
        cairo_move_to(c, 6, 15.5);
        cairo_line_to(c, 12.5, 22);
        cairo_line_to(c, 24, 7.5);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    mark(cr);
    // The same mark is stroked twice. The dark stroke of 7.5 under the gold one of 4.5 leaves an
    // outline of 1.5 on either side.
    iconStroke(cr, rgb(40, 24, 6), 7.5);
    cairo_new_path(cr);
    mark(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 6, 0, 24);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.93, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.9, 0.66, 0.2);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 4.5);
    // This stroke depends on the round caps and joins set at the top of the function, since it
    // sets just its source and width.
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
}

void paintLine(Canvas& cv) {
    const double w = cv.width(), h = cv.height();
    cairo_t* cr = cv.cr();
    // Translucent, so the selector's glow under the newest line shows through.
    cairo_rectangle(cr, 2, 1, w - 4, h - 2);
    cv.fillVertical({1, 1, 1, 0.07}, {0, 0, 0, 0.22}, 1, h - 1);
    cairo_rectangle(cr, 2, 1, 28, h - 2);
    cv.setColor({0, 0, 0, 0.2});
    cairo_fill(cr);
    // The half coordinate centres a 1 wide line on a single pixel column, so it stays crisp; the
    // strip to its left ends at x 30. The lines along the top and bottom use the same half unit.
    cairo_move_to(cr, 30.5, 6);
    cairo_line_to(cr, 30.5, h - 6);
    strokeColor(cv, rgb(230, 190, 110, 0.5), 1);
    cairo_move_to(cr, 4, h - 0.5);
    cairo_line_to(cr, w - 4, h - 0.5);
    strokeColor(cv, rgb(230, 190, 110, 0.55), 1);
    cairo_move_to(cr, 4, 0.5);
    cairo_line_to(cr, w - 4, 0.5);
    strokeColor(cv, {1, 1, 1, 0.08}, 1);
}

void paintSelector(Canvas& cv) {
    const double w = cv.width(), h = cv.height();
    PathFn frame = roundRectPath(4, 4, w - 8, h - 8, 8);
    cv.glow(frame, 4, rgb(255, 210, 90, 0.8));
    tracePath(cv, frame);
    cv.setColor(rgb(255, 214, 110, 0.30));
    // The fill is just 30 percent opaque, so whatever lies beneath the selector remains visible.
    // The path is kept for the border.
    cairo_fill_preserve(cv.cr());
    strokeColor(cv, rgb(255, 230, 150, 0.95), 2);
}

void paintBankIt(Canvas& cv) {
    const double w = cv.width(), h = cv.height();
    PathFn body = roundRectPath(2, 2, w - 4, h - 4, 11);
    tracePath(cv, body);
    cv.fillVertical(rgb(255, 242, 186), rgb(226, 178, 76), 2, h - 2);
    sheen(cv, body, 2, h * 0.45, 0.45);
    tracePath(cv, body);
    strokeColor(cv, rgb(130, 84, 20), 2);
    tracePath(cv, roundRectPath(5, 5, w - 10, h - 10, 8));
    strokeColor(cv, {1, 1, 1, 0.6}, 1);
}

void paintRollButton(Canvas& cv) {
    const double w = cv.width();
    // `c` serves as both x and y of the centre, so the button is drawn for a square picture. The
    // margin of 8 around the ring holds the shadow.
    const double c = w / 2, r = w / 2 - 8;
    cairo_t* cr = cv.cr();
    cv.shadow(circlePath(c, c + 3, r), 0, 2, 5, {0, 0, 0, 0.6});
    // Gold ring.
    tracePath(cv, circlePath(c, c, r));
    cv.fillVertical(kGoldLight, kGoldDark, c - r, c + r);
    tracePath(cv, circlePath(c, c, r));
    strokeColor(cv, rgb(90, 56, 10), 1.5);
    // Red dome.
    const double rd = r - 9;
    tracePath(cv, circlePath(c, c, rd));
    cairo_pattern_t* g =
        cairo_pattern_create_radial(c - rd * 0.3, c - rd * 0.4, rd * 0.1, c, c, rd);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.9, 0.3, 0.22);
    cairo_pattern_add_color_stop_rgb(g, 0.7, 0.64, 0.1, 0.08);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.42, 0.04, 0.04);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    tracePath(cv, circlePath(c, c, rd));
    strokeColor(cv, rgb(60, 10, 6), 1.5);
    // Gloss.
    cairo_save(cr);
    cairo_translate(cr, c, c - rd * 0.45);
    // A unit circle becomes the flat oval of the gloss. The restore comes before the fill so that
    // the gradient's ends can be given in canvas units.
    cairo_scale(cr, rd * 0.72, rd * 0.42);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    // The oval's top is at 0.45 + 0.42 = 0.87 of the dome's radius above the centre, which is
    // where the gradient starts. It fades out at the centre, just below the oval's lower edge.
    cv.fillVertical({1, 1, 1, 0.42}, {1, 1, 1, 0.0}, c - rd * 0.87, c);
    // Two small dice over the word.
    drawDie(cv, c - 17, c - 22, 28, 5, false, -14, false);
    drawDie(cv, c + 17, c - 20, 28, 3, false, 12, false);
    TextStyle st = captionStyle(34);
    st.outline = 2.5;
    cv.text("ROLL", c, c + 24, st);
}

void paintRollLight(Canvas& cv) {
    const double w = cv.width();
    const double c = w / 2;
    cairo_t* cr = cv.cr();
    // The gradient runs from radius 40 to the picture's edge and is transparent at both ends, so
    // the light is a ring. On a picture 200 wide the brightest stop, 0.76, lies at 40 + 0.76 * 60
    // = 85.6.
    cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 40, c, c, c);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.35, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.62, 1, 0.85, 0.35, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 0.76, 1, 0.92, 0.55, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.35, 0.0);
    cairo_set_source(cr, g);
    cairo_arc(cr, c, c, c, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// ---------------------------------------------------------------------------
// Menu pieces

void paintLogo(Canvas& cv) {
    const double w = cv.width();
    // Two dice above the name; their outer corners carry the menu's twinkling
    // stars at (355, 15) and (0, 218) of this picture.
    drawDie(cv, 148, 70, 92, 5, false, -16);
    drawDie(cv, 240, 78, 84, 1, false, 14);
    TextStyle st;
    st.face = Face::Serif;
    st.size = 92;
    st.fill = rgb(255, 240, 170);
    st.fillBottom = rgb(218, 150, 40);
    st.outline = 4.5;
    st.outlineColor = rgb(60, 26, 6);
    st.shadowBlur = 6;
    st.shadowDy = 5;
    st.shadowColor = {0, 0, 0, 0.65};
    double tw = cv.textWidth("FARKLE", Face::Serif, 92);
    // The name is measured at full size and shrunk only if it would leave less than 10 at either
    // side. A width of 475 in a picture of 400 gives 92 * 380 / 475 = 73.6.
    if (tw > w - 20) st.size = 92 * (w - 20) / tw;
    cv.text("FARKLE", w / 2, 172, st);
    // Ribbon with the subtitle.
    PathFn ribbon = roundRectPath(w / 2 - 108, 214, 216, 34, 17);
    cv.shadow(ribbon, 0, 3, 4, kBlackShadow);
    tracePath(cv, ribbon);
    cv.fillVertical(rgb(36, 120, 70), rgb(12, 70, 40), 214, 248);
    goldRim(cv, ribbon, 2.5);
    TextStyle sub;
    sub.face = Face::Caption;
    sub.size = 20;
    sub.fill = kCream;
    cv.text("THE  DICE  GAME", w / 2, 231, sub);
}

void paintStars(Canvas& cv) {
    const double w = cv.width();
    const double c = w / 2;
    cairo_t* cr = cv.cr();
    cairo_pattern_t* halo = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.95, 0.75, 0.9);
    cairo_pattern_add_color_stop_rgba(halo, 0.25, 1, 0.85, 0.45, 0.35);
    cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.85, 0.45, 0.0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    // Two crossed stars: a long one with points along the axes, then a shorter, fainter one turned
    // by 45 degrees.
    for (int k = 0; k < 2; ++k) {
        double len = k == 0 ? c * 0.95 : c * 0.55;
        double wid = k == 0 ? c * 0.12 : c * 0.08;
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, k * M_PI / 4);
        cairo_new_path(cr);
        for (int i = 0; i < 4; ++i) {
            // A long point and a notch alternate every 45 degrees. With c = 20 the first star's
            // points reach 19 from the centre and its notches only 2.4, which makes the rays thin.
            double a = i * M_PI / 2;
            cairo_line_to(cr, std::cos(a) * len, std::sin(a) * len);
            cairo_line_to(cr, std::cos(a + M_PI / 4) * wid, std::sin(a + M_PI / 4) * wid);
        }
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 0.98, 0.88, k == 0 ? 1.0 : 0.7);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// ---------------------------------------------------------------------------
// Dialog pieces

void paintX(Canvas& cv) {
    paintRoundBadge(
        cv, BadgeStyle::Red,
        [](cairo_t* cr, bool sh) {
            cairo_move_to(cr, -0.55, -0.55);
            cairo_line_to(cr, 0.55, 0.55);
            cairo_move_to(cr, 0.55, -0.55);
            cairo_line_to(cr, -0.55, 0.55);
            strokeOrShadow(cr, sh, kCream, 0.32);
        },
        0.52);
}

// Horizontal offset from a count label's anchor (its left edge) to the centre of its
// digit: the labels read "  %d  " in the caption face at size 40.
double countDigitOffset(Canvas& cv) {
    return cv.textWidth("  ", Face::Caption, 40) + cv.textWidth("0", Face::Caption, 40) / 2;
}

void paintCountBar(Canvas& cv) {
    // Placed at (35, 379) with its left edge there, stretched 1.1 wide; the four
    // digits sit at x = 80 k + offset on the dialog.
    const double w = cv.width(), h = cv.height();
    PathFn bar = roundRectPath(3, 3, w - 6, h - 6, 16);
    cv.shadow(bar, 0, 2, 3, kBlackShadow);
    tracePath(cv, bar);
    cv.fillVertical(rgb(255, 246, 218), rgb(228, 206, 156), 3, h - 3);
    goldRim(cv, bar, 2.5);
    const double off = countDigitOffset(cv);
    for (int k = 1; k < 4; ++k) {
        // Starts from the dialog position halfway between two digits and undoes the picture's
        // offset and stretch. With an offset of 30 the first divider is at (80 + 40 + 30 - 35) /
        // 1.1 = 104.5. Four digits need three dividers.
        double x = (80 * k + 40 + off - 35) / 1.1;
        cairo_move_to(cv.cr(), x, 12);
        cairo_line_to(cv.cr(), x, h - 12);
        strokeColor(cv, rgb(160, 120, 60, 0.45), 1.5);
    }
}

void paintCountMarker(Canvas& cv) {
    // Centred at (80 n, 379), 0.9 wide; its highlight sits over the digit, which lies
    // right of the label's anchor.
    const double h = cv.height();
    // Dividing by 0.9 cancels the squeeze applied when the marker is shown, so the offset is right
    // on screen. The width below is treated alike: 73.3 in the picture appears as 66.
    const double cx = cv.width() / 2.0 + countDigitOffset(cv) / 0.9;
    const double pw = 66 / 0.9;
    PathFn pill = roundRectPath(cx - pw / 2, 3, pw, h - 6, 14);
    cv.glow(pill, 4, rgb(255, 200, 60, 0.7));
    tracePath(cv, pill);
    cv.setColor(rgb(255, 200, 70, 0.45));
    cairo_fill_preserve(cv.cr());
    strokeColor(cv, rgb(170, 110, 20), 2.5);
}

void paintSeatBadge(Canvas& cv) {
    const double w = cv.width(), h = cv.height();
    PathFn shield = [=](cairo_t* c) {
        cairo_move_to(c, 4, 6);
        cairo_line_to(c, w - 4, 6);
        cairo_line_to(c, w - 4, h * 0.62);
        // The two curves mirror each other about the middle: the right side runs down to the tip
        // and the left one back up, so both need the same edit to keep the shield symmetric.
        cairo_curve_to(c, w - 4, h * 0.85, w / 2 + 6, h - 4, w / 2, h - 3);
        cairo_curve_to(c, w / 2 - 6, h - 4, 4, h * 0.85, 4, h * 0.62);
        cairo_close_path(c);
    };
    cv.shadow(shield, 0, 2, 2.5, kBlackShadow);
    tracePath(cv, shield);
    cv.fillVertical(rgb(40, 130, 78), rgb(12, 66, 38), 6, h);
    sheen(cv, shield, 6, h * 0.45, 0.2);
    goldRim(cv, shield, 2);
}

void paintHuman(Canvas& cv) {
    paintRoundBadge(
        cv, BadgeStyle::Green,
        [](cairo_t* cr, bool sh) {
            // The head is filled before the shoulders are begun, so the two stay separate shapes
            // and no line joins them.
            cairo_arc(cr, 0, -0.35, 0.33, 0, 2 * M_PI);
            fillOrShadow(cr, sh, kCream);
            cairo_move_to(cr, -0.72, 0.8);
            cairo_curve_to(cr, -0.72, 0.05, 0.72, 0.05, 0.72, 0.8);
            cairo_close_path(cr);
            fillOrShadow(cr, sh, kCream);
        },
        0.55);
}

void paintBot(Canvas& cv) {
    paintRoundBadge(
        cv, BadgeStyle::Wood,
        [](cairo_t* cr, bool sh) {
            roundRectPath(-0.7, -0.45, 1.4, 1.1, 0.25)(cr);
            fillOrShadow(cr, sh, kCream);
            cairo_move_to(cr, 0, -0.45);
            cairo_line_to(cr, 0, -0.78);
            strokeOrShadow(cr, sh, kCream, 0.12);
            cairo_arc(cr, 0, -0.82, 0.12, 0, 2 * M_PI);
            fillOrShadow(cr, sh, kCream);
            // Eyes and mouth are painted over the cream head in the second pass alone, since the
            // shadow of the head already covers their area.
            if (!sh) {
                cairo_arc(cr, -0.3, 0.0, 0.15, 0, 2 * M_PI);
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0.3, 0.0, 0.15, 0, 2 * M_PI);
                cairo_set_source_rgb(cr, 0.1, 0.35, 0.2);
                cairo_fill(cr);
                cairo_rectangle(cr, -0.35, 0.3, 0.7, 0.1);
                cairo_fill(cr);
            }
        },
        0.55);
}

void paintEditFrame(Canvas& cv) {
    const double w = cv.width(), h = cv.height();
    PathFn field = roundRectPath(3, 3, w - 6, h - 6, 10);
    tracePath(cv, field);
    // Darker at the top and lighter below, the reverse of the raised badges, which together with
    // the inner shadow makes the field look recessed.
    cv.fillVertical(rgb(240, 228, 196), rgb(255, 250, 234), 3, h - 3);
    innerShadow(cv, field, 2, 3, {0, 0, 0, 0.45});
    goldRim(cv, field, 2.5);
}

void paintFormInner(Canvas& cv) {
    const double w = cv.width(), h = cv.height();
    tracePath(cv, roundRectPath(1, 1, w - 2, h - 2, 8));
    cv.setColor(rgb(255, 250, 236));
    cairo_fill_preserve(cv.cr());
    strokeColor(cv, rgb(190, 160, 110), 1);
}

// The rules sheet: parchment, the points table at the top (its numbers are the
// dialog's own labels), the rules in words below.
void paintHelp(Canvas& cv) {
    const double w = cv.width(), h = cv.height();
    cairo_t* cr = cv.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    cv.fillLeather(kParchment, 71);
    cairo_new_path(cr);
    // Converts the dialog's upward y to a picture row, so a larger argument is higher on the
    // sheet.
    auto Y = [&](double gameY) { return h - gameY; };
    const Rgba ink = rgb(52, 36, 22);
    TextStyle heading;
    heading.face = Face::Caption;
    heading.size = 22;
    heading.fill = kDarkGreen;
    TextStyle small;
    small.face = Face::Text;
    small.size = 13;
    small.fill = ink;
    TextStyle smallBold = small;
    smallBold.face = Face::TextBold;

    cv.text(kRulesTableTitle, w / 2, Y(718), heading);
    // Table grid: columns x = 189 + 62 (n - 1), rows y = 658 - 34.2 (f - 1).
    const double colW = 62, rowH = 34.2;
    // The right edge is half a column past the sixth column's centre: 189 + 310 + 31 = 530.
    const double tableLeft = 18, tableRight = 189 + 62 * 5 + colW / 2;
    const double headerY = 690;
    // Row bands.
    for (int f = 1; f <= 8; ++f) {
        // The six face rows follow the spacing, ending at 658 - 171 = 487. The last two are fixed
        // at 453 and 419 to match their score labels.
        double cy = f <= 6 ? 658 - rowH * (f - 1) : (f == 7 ? 453 : 419);
        // A rectangle starts at its upper edge, which in upward coordinates is the row's centre
        // plus half its height.
        cairo_rectangle(cr, tableLeft, Y(cy + rowH / 2), tableRight - tableLeft, rowH);
        cv.setColor(f % 2 ? rgb(120, 80, 30, 0.10) : rgb(255, 255, 255, 0.25));
        cairo_fill(cr);
    }
    // Header band.
    cairo_rectangle(cr, tableLeft, Y(headerY + 14), tableRight - tableLeft, 28);
    cv.setColor(rgb(0, 68, 39, 0.85));
    cairo_fill(cr);
    TextStyle head = smallBold;
    head.fill = kCream;
    cv.text("Face", 40, Y(headerY), head, Align::Left);
    for (int n = 1; n <= 6; ++n) {
        std::string label = n == 1 ? "1 die" : std::to_string(n) + " dice";
        cv.text(label, 189 + colW * (n - 1), Y(headerY), head);
    }
    // Row heads: a small die of each face.
    const char* names[6] = {"Ones", "Twos", "Threes", "Fours", "Fives", "Sixes"};
    for (int f = 1; f <= 6; ++f) {
        double cy = 658 - rowH * (f - 1);
        drawDie(cv, 124, Y(cy), 24, f, false, 0, false);
        cv.text(names[f - 1], 30, Y(cy), smallBold, Align::Left);
    }
    // Straight and three pairs: the rows whose scores sit at (356, 453) and (356, 419).
    cv.text("Straight", 30, Y(453), smallBold, Align::Left);
    for (int i = 0; i < 6; ++i) drawDie(cv, 134 + 26 * i, Y(453), 21, i + 1, false, 0, false);
    cv.text("Three pairs", 30, Y(419), smallBold, Align::Left);
    const int pairs[6] = {2, 2, 4, 4, 6, 6};
    for (int i = 0; i < 6; ++i)
        drawDie(cv, 130 + 26 * i + (i / 2) * 5, Y(419), 21, pairs[i], false, 0, false);
    // Grid lines.
    cairo_set_line_width(cr, 1);
    for (int n = 0; n <= 6; ++n) {
        double x = 189 + colW * (n - 1) + colW / 2;
        if (n == 0) x = 158;
        cairo_move_to(cr, x, Y(headerY + 14));
        // The column lines stop at the lower edge of the Sixes row, at y 469.9. The two rows
        // beneath have a row of dice across them instead of columns.
        cairo_line_to(cr, x, Y(658 - rowH * 5 - rowH / 2));
    }
    cv.setColor(rgb(120, 80, 30, 0.35));
    cairo_stroke(cr);
    cairo_rectangle(cr, tableLeft, Y(headerY + 14), tableRight - tableLeft,
                    (headerY + 14) - (419 - rowH / 2));
    strokeColor(cv, rgb(0, 68, 39, 0.8), 1.5);

    // Rules text.
    TextStyle body = small;
    body.size = 14;
    TextStyle title = smallBold;
    title.size = 14;
    title.fill = kDarkGreen;
    // First baseline under the table, whose frame ends at about y 402. Nothing below limits the
    // number of lines, so the rules must be short enough for the space from here down.
    double y = Y(380);
    const double left = 26, right = w - 26, lineH = 18.5;
    for (const RulesParagraph& p : kRulesParagraphs) {
        std::string t = std::string(p.title) + ".";
        cv.textBaseline(t, left, y, title);
        // The body continues on the title's line. The width includes a trailing space, and the
        // faces and the size 14 used for measuring must agree with the styles used for drawing.
        double x = left + cv.textWidth(t + " ", Face::TextBold, 14);
        std::istringstream words(p.body);
        std::string word;
        // Reading by words drops the spacing and line breaks of the source text, so the wrapping
        // depends on the measured widths alone.
        while (words >> word) {
            double ww = cv.textWidth(word, Face::Text, 14);
            // A word that would cross the right margin moves to the next line. One wider than the
            // whole line is still drawn from the left edge, as words are not split.
            if (x + ww > right) {
                x = left;
                y += lineH;
            }
            cv.textBaseline(word, x, y, body);
            x += ww + cv.textWidth(" ", Face::Text, 14);
        }
        // Moves from the paragraph's last line to the next title: 18.5 for the line and 8 for the
        // gap.
        y += lineH + 8;
    }
}

// ---------------------------------------------------------------------------
// Splash

void paintSplashLabel(Canvas& cv) {
    const double w = cv.width();
    // The lower strip (62 high, from x 87) is left free for the sliding tagline.
    drawDie(cv, 70, 92, 100, 5, false, -12);
    TextStyle st;
    st.face = Face::Serif;
    st.size = 104;
    st.fill = rgb(20, 110, 62);
    st.fillBottom = rgb(0, 68, 39);
    st.outline = 2;
    st.outlineColor = rgb(200, 150, 50);
    st.shadowBlur = 4;
    st.shadowDy = 3;
    st.shadowColor = {0, 0, 0, 0.3};
    double tw = cv.textWidth("FARKLE", Face::Serif, 104);
    // Reduces the size only when needed. The text starts at 140 and may be w - 150 wide, so it
    // ends at least 10 before the right edge.
    double size = std::min(104.0, 104 * (w - 150) / tw);
    st.size = size;
    cv.text("FARKLE", 140, 92, st, Align::Left);
    cairo_rectangle(cv.cr(), 140, 150, w - 160, 4);
    cv.fillVertical(kGoldLight, kGoldDark, 150, 154);
}

void paintSplashTagline(Canvas& cv) {
    TextStyle st;
    st.face = Face::Caption;
    st.size = 36;
    st.fill = rgb(200, 150, 50);
    st.fillBottom = rgb(150, 100, 30);
    cv.text("D I C E   G A M E", cv.width() / 2.0, cv.height() / 2.0, st);
}

void paintSplashBottom(Canvas& cv) {
    const double w = cv.width(), h = cv.height();
    cairo_t* cr = cv.cr();
    // Anchored at 20 % of its height: the lowest 16 rows fall below the screen.
    PathFn band = [&](cairo_t* c) {
        cairo_move_to(c, 0, 26);
        // The upper edge is a shallow arch in steps of 8: 26 from the top at the ends and 18 in
        // the middle. `w` is a double, so x / w is not cut down to a whole number.
        for (int x = 0; x <= w; x += 8) cairo_line_to(c, x, 26 - 8 * std::sin(x / w * M_PI));
        cairo_line_to(c, w, h);
        cairo_line_to(c, 0, h);
        cairo_close_path(c);
    };
    cv.shadow(band, 0, -2, 6, {0, 0, 0, 0.3});
    tracePath(cv, band);
    cv.fillFelt(kFelt, 81, 0.05);
    cairo_new_path(cr);
    tracePath(cv, band);
    cairo_set_source_rgb(cr, kGold.r, kGold.g, kGold.b);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// ---------------------------------------------------------------------------

using Painter = std::function<void(Canvas&)>;

// Builds the table on the first call and returns the same one from then on, so iterators from
// separate calls can be compared. The keys must be spelled as in the manifest.
const std::map<std::string, Painter>& painters() {
    static const std::map<std::string, Painter> table = [] {
        std::map<std::string, Painter> t;
        for (int f = 1; f <= 6; ++f) {
            // The loop variable is captured by value, so each entry keeps its own face. The key
            // ending in .1 is the plain face and the one ending in _2 the held face.
            t["game/cube/" + std::to_string(f) + ".1.png"] = [f](Canvas& c) {
                paintDieFace(c, f, false);
            };
            t["game/cube/" + std::to_string(f) + "_2.png"] = [f](Canvas& c) {
                paintDieFace(c, f, true);
            };
        }
        for (int i = 1; i <= 3; ++i)
            t["game/roll/" + std::to_string(i) + ".png"] = [i](Canvas& c) {
                // Pictures are numbered from 1, while the rows in paintTumble start at 0.
                paintTumble(c, i - 1);
            };
        t["game/bg.png"] = paintTableBackground;
        t["game/light.png"] = paintLight;
        t["game/roll.png"] = paintRollButton;
        t["game/roll-light.png"] = paintRollLight;
        t["game/line.png"] = paintLine;
        t["game/bankit.png"] = paintBankIt;
        t["game/selector.png"] = paintSelector;
        t["game/tab.png"] = paintTab;
        t["game/check.png"] = paintCheck;
        t["game/fixtop.png"] = paintFixTop;
        t["game/band.png"] = paintBand;

        t["menu/bg.png"] = paintMenuBackground;
        t["menu/logo.png"] = paintLogo;
        t["menu/stars.png"] = paintStars;
        t["menu/bt.png"] = [](Canvas& c) { paintButton(c, false); };
        t["menu/bt-press.png"] = [](Canvas& c) { paintButton(c, true); };
        t["menu/play.png"] = [](Canvas& c) { paintCaption(c, "Play"); };
        t["menu/settings.png"] = [](Canvas& c) { paintCaption(c, "Settings"); };
        t["menu/howtoplay.png"] = [](Canvas& c) { paintCaption(c, "How to Play"); };
        // The icon shapes are local to this initializer, so the painters below copy them into
        // their captures. A capture by reference would dangle once the table is built.
        auto back = [](cairo_t* cr, bool sh) {
            cairo_move_to(cr, 0.7, 0);
            cairo_line_to(cr, -0.55, 0);
            cairo_move_to(cr, -0.1, -0.5);
            cairo_line_to(cr, -0.62, 0);
            cairo_line_to(cr, -0.1, 0.5);
            strokeOrShadow(cr, sh, kCream, 0.26);
        };
        auto help = [](cairo_t* cr, bool sh) {
            // The hook of the question mark starts at the left, passes over the top and ends at
            // the lower right. The line that follows is joined to it and brings the stroke back to
            // the middle.
            cairo_arc(cr, 0, -0.3, 0.38, M_PI * 1.05, M_PI * 2.3);
            cairo_line_to(cr, 0, 0.28);
            strokeOrShadow(cr, sh, kCream, 0.24);
            cairo_arc(cr, 0, 0.68, 0.15, 0, 2 * M_PI);
            fillOrShadow(cr, sh, kCream);
        };
        auto feedback = [](cairo_t* cr, bool sh) {
            roundRectPath(-0.8, -0.65, 1.6, 1.05, 0.3)(cr);
            cairo_move_to(cr, -0.35, 0.3);
            cairo_line_to(cr, -0.5, 0.75);
            cairo_line_to(cr, 0.05, 0.3);
            cairo_close_path(cr);
            fillOrShadow(cr, sh, kCream);
            if (!sh) {
                // The arcs are not separated, but the lines cairo adds between them lie on the
                // dots' common centre line and enclose no area, so the fill shows three plain
                // dots.
                for (int i = -1; i <= 1; ++i) cairo_arc(cr, i * 0.42, -0.13, 0.11, 0, 2 * M_PI);
                cairo_set_source_rgb(cr, 0.35, 0.18, 0.08);
                cairo_fill(cr);
            }
        };
        auto moreGames = [](cairo_t* cr, bool sh) {
            for (int i = 0; i < 4; ++i) {
                // The lowest bit of i picks the column and the next one the row. Squares of 0.65
                // starting at -0.75 and 0.1 leave a gap of 0.2 and end at 0.75.
                double x = (i % 2) ? 0.1 : -0.75, y = (i / 2) ? 0.1 : -0.75;
                roundRectPath(x, y, 0.65, 0.65, 0.16)(cr);
            }
            fillOrShadow(cr, sh, kCream);
        };
        auto stats = [](cairo_t* cr, bool sh) {
            const double heights[3] = {0.6, 1.05, 1.4};
            for (int i = 0; i < 3; ++i)
                cairo_rectangle(cr, -0.75 + i * 0.55, 0.7 - heights[i], 0.4, heights[i]);
            fillOrShadow(cr, sh, kCream);
        };
        t["menu/back.png"] = [=](Canvas& c) { paintIconBadge(c, BadgeStyle::Wood, false, back); };
        t["menu/back-press.png"] = [=](Canvas& c) {
            paintIconBadge(c, BadgeStyle::Wood, true, back);
        };
        t["menu/help.png"] = [=](Canvas& c) { paintIconBadge(c, BadgeStyle::Wood, false, help); };
        t["menu/help-press.png"] = [=](Canvas& c) {
            paintIconBadge(c, BadgeStyle::Wood, true, help);
        };
        t["menu/feedback.png"] = [=](Canvas& c) {
            paintIconBadge(c, BadgeStyle::Wood, false, feedback);
        };
        t["menu/feedback-press.png"] = [=](Canvas& c) {
            paintIconBadge(c, BadgeStyle::Wood, true, feedback);
        };
        t["menu/moregames.png"] = [=](Canvas& c) {
            paintIconBadge(c, BadgeStyle::Wood, false, moreGames);
        };
        t["menu/stats.png"] = [=](Canvas& c) { paintIconBadge(c, BadgeStyle::Wood, false, stats); };

        t["dialogs/players_window.png"] = [](Canvas& c) { paintPanel(c, 14, 91, 393, 28); };
        t["dialogs/window.png"] = [](Canvas& c) { paintPanel(c, 14, 93, 320, 35); };
        t["dialogs/confirm.png"] = [](Canvas& c) { paintPanel(c, 14, 95); };
        // Nine-slice with caps of 70: the plaque's ends lie in the side caps and its
        // middle stretches evenly; the title sits 25 below the top.
        t["dialogs/scalable.png"] = [](Canvas& c) { paintPanel(c, 11, 97, 390, 25); };
        t["dialogs/help.png"] = paintHelp;
        t["dialogs/x.png"] = paintX;
        t["dialogs/1.png"] = paintCountBar;
        t["dialogs/2.png"] = paintCountMarker;
        t["dialogs/free.png"] = paintSeatBadge;
        t["dialogs/u.png"] = paintHuman;
        t["dialogs/d.png"] = paintBot;
        t["dialogs/edit.png"] = paintEditFrame;
        t["dialogs/form_inner.png"] = paintFormInner;
        auto soundOn = [](cairo_t* cr, bool sh) {
            speakerShape(cr, sh);
            for (int i = 0; i < 2; ++i) {
                cairo_new_path(cr);
                cairo_arc(cr, 0.1, 0, 0.35 + 0.3 * i, -0.9, 0.9);
                strokeOrShadow(cr, sh, kCream, 0.13);
            }
        };
        auto soundOff = [](cairo_t* cr, bool sh) {
            speakerShape(cr, sh);
            cairo_move_to(cr, 0.3, -0.3);
            cairo_line_to(cr, 0.85, 0.3);
            cairo_move_to(cr, 0.85, -0.3);
            cairo_line_to(cr, 0.3, 0.3);
            strokeOrShadow(cr, sh, rgb(255, 120, 100), 0.16);
        };
        auto musicOn = [](cairo_t* cr, bool sh) { noteShape(cr, sh); };
        auto musicOff = [](cairo_t* cr, bool sh) {
            noteShape(cr, sh);
            // The cross comes after the note so that it lies on top in the colour pass.
            crossOut(cr, sh);
        };
        auto speed = [](cairo_t* cr, bool sh) {
            // With y downward, the angles from pi to 2 pi are the upper half, so this is the
            // dial's arch around (0, 0.25). The five ticks below stand 45 degrees apart on the
            // same centre.
            cairo_arc(cr, 0, 0.25, 0.8, M_PI, 2 * M_PI);
            strokeOrShadow(cr, sh, kCream, 0.18);
            for (int i = 0; i <= 4; ++i) {
                double a = M_PI + i * M_PI / 4;
                cairo_move_to(cr, std::cos(a) * 0.55, 0.25 + std::sin(a) * 0.55);
                cairo_line_to(cr, std::cos(a) * 0.68, 0.25 + std::sin(a) * 0.68);
            }
            strokeOrShadow(cr, sh, kCream, 0.1);
            cairo_move_to(cr, 0, 0.25);
            cairo_line_to(cr, 0.42, -0.25);
            strokeOrShadow(cr, sh, sh ? kCream : rgb(255, 190, 90), 0.16);
            // The hub is drawn after the needle to cover its start.
            cairo_arc(cr, 0, 0.25, 0.14, 0, 2 * M_PI);
            fillOrShadow(cr, sh, kCream);
        };
        auto hint = [](cairo_t* cr, bool sh) {
            // Three quarters of a circle, open at the bottom. The lines then run from the open
            // ends to the narrower neck, and the two bars below form the screw base.
            cairo_arc(cr, 0, -0.22, 0.5, 0.75 * M_PI, 2.25 * M_PI);
            cairo_line_to(cr, 0.22, 0.42);
            cairo_line_to(cr, -0.22, 0.42);
            cairo_close_path(cr);
            fillOrShadow(cr, sh, sh ? kCream : rgb(255, 236, 150));
            cairo_rectangle(cr, -0.22, 0.5, 0.44, 0.12);
            cairo_rectangle(cr, -0.17, 0.68, 0.34, 0.1);
            fillOrShadow(cr, sh, kCream);
        };
        // A whistle: round body, mouthpiece to the left, ring on top.
        auto coach = [](cairo_t* cr, bool sh) {
            cairo_arc(cr, 0.12, 0.12, 0.45, 0, 2 * M_PI);
            fillOrShadow(cr, sh, kCream);
            cairo_rectangle(cr, -0.75, -0.33, 0.8, 0.3);
            fillOrShadow(cr, sh, kCream);
            // The hole is a darker disc painted over the body and not a cut-out, so the badge does
            // not show through it.
            cairo_arc(cr, 0.12, 0.12, 0.16, 0, 2 * M_PI);
            fillOrShadow(cr, sh, sh ? kCream : rgb(150, 95, 45));
            cairo_new_path(cr);
            cairo_arc(cr, 0.35, -0.45, 0.15, 0, 2 * M_PI);
            strokeOrShadow(cr, sh, kCream, 0.08);
        };
        // A speech bubble with three dots.
        auto speech = [](cairo_t* cr, bool sh) {
            cairo_save(cr);
            // Flattens the circle to an oval. Its centre goes from -0.12 to about -0.09 in the
            // process, which is the height at which the three dots are placed.
            cairo_scale(cr, 1, 0.72);
            cairo_arc(cr, 0, -0.12, 0.72, 0, 2 * M_PI);
            cairo_restore(cr);
            fillOrShadow(cr, sh, kCream);
            cairo_move_to(cr, -0.42, 0.3);
            cairo_line_to(cr, -0.55, 0.72);
            cairo_line_to(cr, -0.08, 0.42);
            cairo_close_path(cr);
            fillOrShadow(cr, sh, kCream);
            for (int i = -1; i <= 1; ++i) {
                cairo_new_path(cr);
                cairo_arc(cr, 0.3 * i, -0.09, 0.09, 0, 2 * M_PI);
                fillOrShadow(cr, sh, sh ? kCream : rgb(150, 95, 45));
            }
        };
        auto gear = [](cairo_t* cr, bool sh) {
            const int teeth = 8;
            for (int i = 0; i < teeth * 2; ++i) {
                double a0 = i * M_PI / teeth, a1 = (i + 1) * M_PI / teeth;
                // Sixteen arcs of 22.5 degrees alternate between the tip radius 0.82 and the root
                // radius 0.6. cairo joins the end of one to the start of the next, and these short
                // lines are the sides of the teeth.
                double r = (i % 2) ? 0.6 : 0.82;
                cairo_arc(cr, 0, 0, r, a0, a1);
            }
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            // The inner circle runs the other way round, so under the default winding rule it
            // cancels the outer shape and leaves a real hole.
            cairo_arc_negative(cr, 0, 0, 0.26, 2 * M_PI, 0);
            cairo_close_path(cr);
            fillOrShadow(cr, sh, kCream);
        };
        t["dialogs/sound_on.png"] = [=](Canvas& c) {
            paintRoundBadge(c, BadgeStyle::Green, soundOn);
        };
        t["dialogs/sound_off.png"] = [=](Canvas& c) {
            paintRoundBadge(c, BadgeStyle::Wood, soundOff);
        };
        t["dialogs/music_on.png"] = [=](Canvas& c) {
            paintRoundBadge(c, BadgeStyle::Green, musicOn);
        };
        t["dialogs/music_off.png"] = [=](Canvas& c) {
            paintRoundBadge(c, BadgeStyle::Wood, musicOff);
        };
        t["dialogs/speed.png"] = [=](Canvas& c) { paintRoundBadge(c, BadgeStyle::Wood, speed); };
        t["dialogs/hint.png"] = [=](Canvas& c) { paintRoundBadge(c, BadgeStyle::Wood, hint); };
        t["dialogs/settings.png"] = [=](Canvas& c) { paintRoundBadge(c, BadgeStyle::Wood, gear); };
        t["dialogs/coach.png"] = [=](Canvas& c) { paintRoundBadge(c, BadgeStyle::Wood, coach); };
        t["dialogs/speech.png"] = [=](Canvas& c) { paintRoundBadge(c, BadgeStyle::Wood, speech); };

        t["logo/label.png"] = paintSplashLabel;
        t["logo/studios.png"] = paintSplashTagline;
        t["logo/bottom.png"] = paintSplashBottom;
        return t;
    }();
    return table;
}

}  // namespace

// Draws the application icon. Its dimensions are fractions of `size`, so it looks alike at
// different sizes, and it needs no manifest entry. The caller owns the canvas.
std::unique_ptr<Canvas> paintIcon(int size) {
    auto canvas = std::make_unique<Canvas>(size, size);
    Canvas& cv = *canvas;
    cairo_t* cr = cv.cr();
    const double s = size;
    // Felt tile with a gold rim, one tilted die on it.
    roundRectPath(s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.18)(cr);
    cv.fillFelt(kFelt, 911);
    cairo_pattern_t* rim = goldGradient(s * 0.04, s * 0.96);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, s * 0.035);
    // Strokes the tile's outline without tracing it again, so fillFelt has to leave the path in
    // place.
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    drawDie(cv, s * 0.5, s * 0.5, s * 0.56, 5, false, -12);
    return canvas;
}

// Gives null when the path is missing from the manifest, is listed there as another kind, or has
// no painter, so callers must test the result. Otherwise the caller owns the new canvas.
std::unique_ptr<Canvas> paintPicture(const std::string& path) {
    const AssetEntry* e = findAsset(path);
    auto it = painters().find(path);
    if (!e || e->kind != AssetKind::Picture || it == painters().end()) return nullptr;
    // The size comes from the manifest, while many painters use fixed positions. Changing a size
    // there can therefore move or cut off parts of the picture.
    auto canvas = std::make_unique<Canvas>(e->width, e->height);
    it->second(*canvas);
    return canvas;
}

}  // namespace assetgen
