/*
 * Composes still mock-ups of the game's screens from the generated asset files, with sample names
 * and scores written into the code. Each screen function builds a Screen over the file list, draws
 * back to front through nested nodes, and hands the finished Canvas out as its last step. Pictures
 * are found by path, decoded from PNG bytes held in memory and cached for the life of that Screen.
 * The Screen works with y up while cairo images and text run y down, so the drawing helpers flip
 * the axis locally before they paint. Children drawn from a callback inherit the parent's
 * position, rotation and scale.
 */
#include "Preview.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "rules/FarkleAI.h"

namespace assetgen {

namespace {

// Cairo read callback over a string: the closure is the string paired with the offset of the next
// unread byte, which moves forward after each successful read.
cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* cursor = static_cast<std::pair<const std::string*, size_t>*>(closure);
    const std::string& s = *cursor->first;
    // Cairo wants exactly `length` bytes, so a short remainder is an error, not a partial read. A
    // truncated PNG therefore ends in a surface with an error status.
    if (cursor->second + length > s.size()) return CAIRO_STATUS_READ_ERROR;
    std::copy(s.begin() + cursor->second, s.begin() + cursor->second + length, data);
    cursor->second += length;
    return CAIRO_STATUS_SUCCESS;
}

// The zero defaults matter: a character the font lacks is looked up as an all-zero glyph, which
// draws nothing and takes no width.
struct FntChar {
    int x = 0, y = 0, w = 0, h = 0, xoff = 0, yoff = 0, adv = 0;
};

// Reads an integer `key=value` from a line of the font description; an absent key gives 0, the
// same as a stored zero.
int field(const std::string& line, const std::string& key) {
    // The leading space makes the key match as a whole word, not as the tail of a longer key.
    size_t p = line.find(" " + key + "=");
    if (p == std::string::npos) return 0;
    // Skips the space, the key and the equals sign. For " x=12" the key is one character, so the
    // number starts 3 past the match; atoi then stops at the next space.
    return std::atoi(line.c_str() + p + key.size() + 2);
}

}  // namespace

// The caller owns the returned surface and must destroy it. Bad data still yields a surface
// object, whose status holds the error. The cursor can live on the stack because cairo finishes
// reading before the call returns.
cairo_surface_t* decodePngBytes(const std::string& bytes) {
    std::pair<const std::string*, size_t> cursor{&bytes, 0};
    return cairo_image_surface_create_from_png_stream(readBytes, &cursor);
}

// Draws text centred on (x, y) both ways, in y-down coordinates. The description is parsed again
// on every call, and lines are split at newlines. Lookup goes byte by byte, so a multi-byte UTF-8
// character would be treated as several glyphs.
void drawBitmapText(cairo_t* cr, const std::string& fnt, cairo_surface_t* page,
                    const std::string& text, double x, double y, double scale) {
    std::map<int, FntChar> chars;
    int lineHeight = 0;
    std::istringstream in(fnt);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("common ", 0) == 0) lineHeight = field(line, "lineHeight");
        // The trailing space in "char " keeps the "chars count=" line from being taken for a
        // glyph.
        if (line.rfind("char ", 0) == 0)
            chars[field(line, "id")] = {field(line, "x"),       field(line, "y"),
                                        field(line, "width"),   field(line, "height"),
                                        field(line, "xoffset"), field(line, "yoffset"),
                                        field(line, "xadvance")};
    }
    std::vector<std::string> lines;
    std::istringstream t(text);
    while (std::getline(t, line)) lines.push_back(line);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // Centres the block of lines vertically: with a line height of 40 and two lines, the first
    // starts at -40 and the second at 0.
    double top = -lineHeight * static_cast<double>(lines.size()) / 2.0;
    for (const std::string& l : lines) {
        double width = 0;
        // The cast keeps bytes above 127 from becoming negative keys. Indexing inserts a zero
        // glyph for an unknown code, so this measuring pass and the drawing pass agree on the
        // width.
        for (char c : l) width += chars[static_cast<unsigned char>(c)].adv;
        double pen = -width / 2;
        for (char c : l) {
            const FntChar& g = chars[static_cast<unsigned char>(c)];
            if (g.w > 0) {
                cairo_save(cr);
                cairo_rectangle(cr, pen + g.xoff, top + g.yoff, g.w, g.h);
                cairo_clip(cr);
                // Shifts the whole page so that this glyph's cell lands at the pen; the clip hides
                // its neighbours. A cell at page x 100 meant for x 10 puts the page's left edge at
                // -90.
                cairo_set_source_surface(cr, page, pen + g.xoff - g.x, top + g.yoff - g.y);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            // Outside the size test, so that a blank glyph such as a space still moves the pen.
            pen += g.adv;
        }
        top += lineHeight;
    }
    cairo_restore(cr);
}

namespace {

// A screen in the game's coordinates: origin at the lower left, y up.
class Screen {
  public:
    // Maps a point y to pixel row 600 - y, so y 474 falls on row 126. The file list is held by
    // reference and must outlive the Screen.
    explicit Screen(const std::vector<GeneratedFile>& files)
        : files_(files), canvas_(std::make_unique<Canvas>(1024, 600)) {
        cr_ = canvas_->cr();
        cairo_translate(cr_, 0, 600);
        cairo_scale(cr_, 1, -1);
    }
    ~Screen() {
        // Cairo counts references, so releasing the cached pictures does not harm a canvas that
        // was already handed out.
        for (auto& p : surfaces_) cairo_surface_destroy(p.second);
    }

    // Returns a borrowed surface that the cache owns; callers must not destroy it. A path with no
    // file gives a transparent 1 x 1 picture, so the screen still renders, with that node sized 1
    // x 1.
    cairo_surface_t* picture(const std::string& path) {
        auto it = surfaces_.find(path);
        if (it != surfaces_.end()) return it->second;
        const GeneratedFile* f = findFile(files_, path);
        return surfaces_[path] = f ? decodePngBytes(f->bytes)
                                   : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    }

    struct Node {
        // ax and ay are the anchor as a fraction of the node's size: 0, 0 is the lower left corner
        // and 0.5, 0.5 the centre. rot is in degrees, clockwise on the finished screen.
        double x = 0, y = 0, ax = 0.5, ay = 0.5, sx = 1, sy = 1, rot = 0, opacity = 1;
    };

    // Enters a node of size (w, h); inside, coordinates are the node's own.
    void push(const Node& n, double w, double h) {
        // The transforms apply to a point in reverse order: the anchor moves to the origin, then
        // scale, rotation and the move to (x, y). For a 100 x 60 node with a centred anchor, its
        // own point (50, 30) lands on (x, y). Every push needs a matching pop.
        cairo_save(cr_);
        cairo_translate(cr_, n.x, n.y);
        cairo_rotate(cr_, -n.rot * M_PI / 180);
        cairo_scale(cr_, n.sx, n.sy);
        cairo_translate(cr_, -n.ax * w, -n.ay * h);
    }
    void pop() { cairo_restore(cr_); }

    // A sprite; `children` runs in its coordinates.
    void sprite(const std::string& path, Node n, const std::function<void()>& children = {}) {
        cairo_surface_t* s = picture(path);
        double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        push(n, w, h);
        // Image rows run downward, so the picture is painted in a flipped frame starting at the
        // node's top edge; without this it would stand on its head. The restore comes before the
        // children so that they get y up again.
        cairo_save(cr_);
        cairo_translate(cr_, 0, h);
        cairo_scale(cr_, 1, -1);
        cairo_set_source_surface(cr_, s, 0, 0);
        // Opacity fades this picture alone; children set their own.
        cairo_paint_with_alpha(cr_, n.opacity);
        cairo_restore(cr_);
        if (children) children();
        pop();
    }
    // A nine-slice picture stretched to (w, h) with the centre rectangle given.
    void nineSlice(const std::string& path, Node n, double w, double h, double cx, double cy,
                   double cw, double ch, const std::function<void()>& children = {}) {
        cairo_surface_t* s = picture(path);
        double pw = cairo_image_surface_get_width(s), ph = cairo_image_surface_get_height(s);
        // The node's size here is the stretched one, so the anchor and the children's coordinates
        // refer to w and h, not to the picture's size.
        push(n, w, h);
        cairo_save(cr_);
        cairo_translate(cr_, 0, h);
        cairo_scale(cr_, 1, -1);
        // Source and destination cuts along x. A picture 100 wide with cx 30 and cw 40, stretched
        // to 300, has source cuts 0, 30, 70, 100 and destination cuts 0, 30, 270, 300: the borders
        // keep their width and the middle grows from 40 to 240.
        const double sxs[4] = {0, cx, cx + cw, pw}, dxs[4] = {0, cx, w - (pw - cx - cw), w};
        // The same along y, where cy counts from the picture's top because the frame is flipped.
        const double sys[4] = {0, cy, cy + ch, ph}, dys[4] = {0, cy, h - (ph - cy - ch), h};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double sw = sxs[i + 1] - sxs[i], sh = sys[j + 1] - sys[j];
                double dw = dxs[i + 1] - dxs[i], dh = dys[j + 1] - dys[j];
                // An empty source band has nothing to draw and would make the scale below divide
                // by zero.
                if (sw <= 0 || sh <= 0) continue;
                cairo_save(cr_);
                // The clip is set before scaling, in destination units, and keeps the rest of the
                // stretched picture out of this cell.
                cairo_rectangle(cr_, dxs[i], dys[j], dw, dh);
                cairo_clip(cr_);
                cairo_translate(cr_, dxs[i], dys[j]);
                cairo_scale(cr_, dw / sw, dh / sh);
                // Brings the cell's source corner to the origin, which already sits at the
                // destination corner.
                cairo_set_source_surface(cr_, s, -sxs[i], -sys[j]);
                cairo_paint(cr_);
                cairo_restore(cr_);
            }
        cairo_restore(cr_);
        if (children) children();
        pop();
    }
    // A TrueType label centred at its anchor (SDL-style, no effects).
    void label(const std::string& text, Face face, double size, double x, double y, Rgba color,
               double ax = 0.5, double sx = 1, double sy = 1, double opacity = 1) {
        TextStyle st;
        st.face = face;
        st.size = size;
        st.fill = color;
        // Multiplies the colour's own alpha, so a translucent colour stays translucent at full
        // opacity.
        st.fill.a *= opacity;
        double w = canvas_->textWidth(text, face, size);
        cairo_save(cr_);
        cairo_translate(cr_, x, y);
        // The negative y scale turns the glyphs upright in the y-up frame.
        cairo_scale(cr_, sx, -sy);
        // The text is drawn centred, so the offset turns ax into a shift: 0 gives +w/2 and the
        // text starts at x, 0.5 gives no shift, 1 gives -w/2 and it ends at x.
        canvas_->text(text, -ax * w + w / 2, 0, st, Align::Center);
        cairo_restore(cr_);
    }
    void bitmapLabel(const std::string& font, const std::string& text, double x, double y,
                     double scale = 1) {
        const GeneratedFile* fnt = findFile(files_, font);
        // Swaps the four-character extension, so "fonts/t1.fnt" finds its page at "fonts/t1.png".
        // The font's name must therefore end in an extension of that length.
        std::string pagePath = font.substr(0, font.size() - 4) + ".png";
        if (!fnt) return;
        cairo_save(cr_);
        cairo_translate(cr_, x, y);
        // drawBitmapText lays lines out downward, so the axis is flipped around the anchor first.
        cairo_scale(cr_, 1, -1);
        drawBitmapText(cr_, fnt->bytes, picture(pagePath), text, 0, 0, scale);
        cairo_restore(cr_);
    }
    // Paint ignores the current transform and fills the whole canvas, limited only by the clip, so
    // call it with no clip set.
    void dim(double alpha) {
        cairo_save(cr_);
        cairo_set_source_rgba(cr_, 0, 0, 0, alpha);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }
    // Gives the canvas away. The Screen must not draw after this, since its cairo context belongs
    // to that canvas.
    std::unique_ptr<Canvas> take() { return std::move(canvas_); }
    cairo_t* cr() { return cr_; }

  private:
    const std::vector<GeneratedFile>& files_;
    std::unique_ptr<Canvas> canvas_;
    // Borrowed from canvas_, not released here.
    cairo_t* cr_;
    // Owns one reference to each surface, keyed by path.
    std::map<std::string, cairo_surface_t*> surfaces_;
};

// Shorthand for a node with one scale for both axes; rotation and opacity keep their defaults
// unless the caller sets them afterwards.
Screen::Node at(double x, double y, double ax = 0.5, double ay = 0.5, double s = 1) {
    Screen::Node n;
    n.x = x, n.y = y, n.ax = ax, n.ay = ay, n.sx = n.sy = s;
    return n;
}

const Rgba kWhite = {1, 1, 1, 1};

std::unique_ptr<Canvas> tableScreen(const std::vector<GeneratedFile>& files) {
    Screen s(files);
    s.sprite("game/bg.png", at(0, 0, 0, 0));
    s.sprite("game/roll-light.png", at(925, 100));
    // Score sheet: three rounds, container 42 x (round + 2) high, at its top.
    const int rounds = 3;
    const double containerH = 42 * (rounds + 1);
    // The container's bottom: 42 x 4 is 168, so it sits at 306 and its top meets the top of the
    // clipped view at 474.
    const double cy0 = 474 - containerH;
    cairo_save(s.cr());
    cairo_rectangle(s.cr(), 26, 30, 201, 444);
    cairo_clip(s.cr());
    s.nineSlice("game/bankit.png", at(26 + 100, cy0 + 20), 201, 43, 10, 10, 181, 23,
                [&] { s.label("Bank It!", Face::Caption, 30, 110, 22, kDarkGreen); });
    // Centred at y 368, which is within the last row's 42-high strip from 348 to 390.
    s.sprite("game/selector.png", at(26 + 100, cy0 + 62));
    const char* scores[rounds] = {" 350 ", "FARKLE!", " 0 "};
    for (int i = 0; i < rounds; ++i) {
        // Rows hang from their top edge: round 1 at 474, round 2 at 432, round 3 at 390.
        s.sprite("game/line.png", at(26, cy0 + 42 * (rounds - i + 1), 0, 1), [&] {
            s.label(scores[i], Face::Caption, 20, 100, 20, kWhite);
            s.label(" " + std::to_string(i + 1) + " ", Face::Caption, 20, 15, 20, kWhite);
        });
    }
    // The score sheet's clip has to end here, or the top bar and the rest of the table would be
    // cut to the sheet's rectangle.
    cairo_restore(s.cr());
    s.sprite("game/fixtop.png", at(0, 600, 0, 1));
    s.sprite("menu/back.png", at(65, 562));
    s.sprite("menu/help.png", at(125, 562));
    s.sprite("menu/feedback.png", at(185, 562));
    s.sprite("game/roll.png", at(925, 100));
    // Dice: two held in row 0, three on the table (one glowing), one tumbling.
    auto die = [&](const std::string& face, double x, double y, double scale, double rot,
                   bool light) {
        Screen::Node n = at(x, y, 0.5, 0.5, scale);
        n.rot = rot;
        s.sprite(face, n, [&] {
            // Drawn as a child, so the glow turns and shrinks with its die.
            if (light) s.sprite("game/light.png", at(-1, -8, 0, 0));
        });
    };
    die("game/cube/1_2.png", 336, 108, 0.65, 0, false);
    die("game/cube/5_2.png", 336 + 77, 108, 0.65, 0, false);
    die("game/cube/3.1.png", 560, 420, 0.75, 12, false);
    die("game/cube/1.1.png", 700, 330, 0.75, -17, true);
    die("game/cube/6.1.png", 860, 440, 0.75, 5, false);
    Screen::Node tumble = at(820, 270, 0.5, 0.5, 0.75);
    tumble.rot = 20;
    s.sprite("game/roll/2.png", tumble);
    s.bitmapLabel("fonts/t1.fnt", "HOT DICE!", 512, 300);
    s.bitmapLabel("fonts/e3.fnt", "Player 1\nLast Chance Turn", 735, 435, 1.5);
    s.label("Player 1", Face::Caption, 30, 128, 504, kWhite);
    s.label("Round: 3        Goal: 10000", Face::Caption, 25, 515, 579, kWhite);
    const char* names[4] = {"Player 1", "Superbot", "Anna", "Spiderbot"};
    for (int i = 0; i < 4; ++i) {
        // Tabs stand 145 apart, at x 288, 433, 578 and 723.
        s.sprite("game/tab.png", at(288 + 145 * i, 0, 0, 0), [&] {
            s.label(names[i], Face::Text, 18, 84, 34, kWhite);
            s.label("Total: " + std::to_string(1250 * (i + 1)), Face::Text, 16, 84, 15, kWhite);
            Screen::Node c = at(20, 25);
            // The first player's mark is solid; the others show at about 12 percent.
            c.opacity = i == 0 ? 1.0 : 30 / 255.0;
            s.sprite("game/check.png", c);
        });
    }
    return s.take();
}

// Paints the menu without taking the canvas, so the dialog screens can use it as their background.
void menuBase(Screen& s) {
    s.sprite("menu/bg.png", at(0, 0, 0, 0));
    s.sprite("menu/logo.png", at(512, 310, 0.5, 0.5, 1.2), [&] {
        s.sprite("menu/stars.png", at(355, 255));
        // Scales multiply through the parent: 0.6 inside the logo's 1.2 comes out at 0.72 on
        // screen.
        s.sprite("menu/stars.png", at(0, 52, 0.5, 0.5, 0.6));
    });
    s.sprite("menu/moregames.png", at(59, 560));
    s.sprite("menu/feedback.png", at(124, 560));
    s.sprite("menu/stats.png", at(189, 560));
    const char* captions[3] = {"menu/play.png", "menu/settings.png", "menu/howtoplay.png"};
    const double xs[3] = {175, 512, 849};
    for (int i = 0; i < 3; ++i)
        s.sprite(i == 1 ? "menu/bt-press.png" : "menu/bt.png", at(xs[i], 75),
                 [&] { s.sprite(captions[i], at(132, 38)); });
}

// A dialog's backdrop darkens the screen under it.
constexpr double kBackdropAlpha = 160 / 255.0;

// Must run before the dialog is drawn, because the dimming covers whatever is already on the
// canvas.
void menuUnderDialog(Screen& s) {
    menuBase(s);
    s.dim(kBackdropAlpha);
}

// A row of the settings and variations dialogs: its icon, then its caption.
void iconRow(Screen& s, const std::string& icon, const std::string& caption, double y) {
    s.sprite(icon, at(70, y, 0.5, 0.5, 0.7));
    // Anchored at its left edge, so captions of different lengths line up at x 120.
    s.label(caption, Face::Caption, 30, 120, y - 2, kCream, 0);
}

std::unique_ptr<Canvas> menuScreen(const std::vector<GeneratedFile>& files) {
    Screen s(files);
    menuBase(s);
    return s.take();
}

// The caption is placed in the button's unscaled coordinates and shrinks with it: size 34 at scale
// 0.9 shows as 30.6.
void standardButton(Screen& s, const std::string& caption, double x, double y, double scale) {
    s.sprite("menu/bt.png", at(x, y, 0.5, 0.5, scale),
             [&] { s.label(caption, Face::Caption, 34, 132, 43, kCream); });
}

std::unique_ptr<Canvas> playersScreen(const std::vector<GeneratedFile>& files) {
    Screen s(files);
    menuUnderDialog(s);
    const double w = 533, h = 470;
    s.sprite("dialogs/players_window.png", at(512, 300), [&] {
        s.label(" New Game ", Face::Caption, 36, w / 2, 442, kDarkGreen);
        s.sprite("dialogs/x.png", at(w - 26, h - 28));
        standardButton(s, "Start", w / 2 + 123, 56, 0.9);
        standardButton(s, "Cancel", w / 2 - 123, 56, 0.9);
        Screen::Node bar = at(35, 379, 0, 0.5);
        // Stretches the bar sideways only; with its anchor at the left edge it grows to the right.
        bar.sx = 1.1;
        bar.opacity = 220 / 255.0;
        s.sprite("dialogs/1.png", bar);
        // The digits below start at multiples of 80, so 3 * 80 puts the marker at the third one,
        // in step with the three name rows.
        Screen::Node marker = at(3 * 80, 379);
        marker.sx = 0.9;
        s.sprite("dialogs/2.png", marker);
        for (int j = 0; j < 4; ++j)
            s.label("  " + std::to_string(j + 1) + "  ", Face::Caption, 40, (j + 1) * 80, 379,
                    kDarkGreen, 0);
        s.label(" players ", Face::Caption, 30, 437, 380, kCream);
        const char* names[3] = {"Anna", "Superbot", ""};
        for (int i = 0; i < 3; ++i) {
            double y = 314 - 63 * i;
            s.sprite("dialogs/free.png", at(60, y),
                     [&] { s.label(std::to_string(i + 1), Face::Caption, 32, 23, 28, kCream); });
            s.sprite("dialogs/edit.png", at(102, y, 0, 0.5));
            if (i != 1) s.sprite("dialogs/x.png", at(408, y));
            // A row without a name shows the entry hint instead, at about 20 percent opacity.
            if (names[i][0])
                s.label(names[i], Face::Caption, 28, 112, y, kDarkGreen, 0);
            else
                s.label("Enter Name", Face::Caption, 28, 112, y, kDarkGreen, 0, 1, 1, 50 / 255.0);
            s.sprite(i == 1 ? "dialogs/d.png" : "dialogs/u.png", at(478, y));
        }
    });
    return s.take();
}

std::unique_ptr<Canvas> settingsScreen(const std::vector<GeneratedFile>& files) {
    Screen s(files);
    menuUnderDialog(s);
    const double w = 533, h = 470;
    s.sprite("dialogs/players_window.png", at(512, 300), [&] {
        s.label(" Settings ", Face::Caption, 36, w / 2, 442, kDarkGreen);
        s.sprite("dialogs/x.png", at(w - 26, h - 28));
        const char* icons[7] = {"dialogs/sound_on.png", "dialogs/music_off.png",
                                "dialogs/speed.png",    "dialogs/hint.png",
                                "dialogs/coach.png",    "dialogs/speech.png",
                                "dialogs/settings.png"};
        const char* captions[7] = {"Sound Effects",     "Background Music", "Device Speed: Medium",
                                   "Hints: ON",         "Coach: OFF",       "Speech: OFF",
                                   "Scoring Variations"};
        // Seven rows 55 apart run from y 380 down to 50.
        for (int i = 0; i < 7; ++i) iconRow(s, icons[i], captions[i], 380 - 55 * i);
    });
    return s.take();
}

std::unique_ptr<Canvas> variationsScreen(const std::vector<GeneratedFile>& files) {
    Screen s(files);
    menuUnderDialog(s);
    const double w = 533, h = 470;
    s.sprite("dialogs/players_window.png", at(512, 300), [&] {
        s.label(" Scoring Variations ", Face::Caption, 36, w / 2, 442, kDarkGreen);
        s.sprite("dialogs/x.png", at(w - 26, h - 28));
        const char* rows[6] = {"Play To: 10000",         "Min bank score: 0",
                               "Three pairs score: 750", "Straight score: 1500",
                               "4-6 Kind score: Adding", "3 Farkles Penalty: 500"};
        // Six rows 60 apart end at y 80, which leaves room for the warning at 28.
        for (int k = 0; k < 6; ++k) iconRow(s, "dialogs/speed.png", rows[k], 380 - 60 * k);
        s.label("Warning: changing these settings will delete the saved game", Face::Caption, 17,
                52, 28, kCream, 0);
    });
    return s.take();
}

std::unique_ptr<Canvas> statsScreen(const std::vector<GeneratedFile>& files) {
    Screen s(files);
    menuUnderDialog(s);
    const double w = 533;
    s.sprite("dialogs/players_window.png", at(512, 300), [&] {
        s.sprite("dialogs/x.png", at(507, 442));
        s.label(" Players         Bots ", Face::Caption, 30, 278, 375, kCream, 0);
        s.label(" Statistics ", Face::Caption, 36, w / 2, 442, kDarkGreen);
        const char* names[4] = {"Games Played ", "Wins ", "Total Score ", "Average Score "};
        // The sample figures agree with each other: 61250 over 12 games is 5104 rounded down, and
        // the two win counts add up to the 12 games.
        const char* players[4] = {" 12 ", " 5 ", " 61250 ", " 5104 "};
        const char* bots[4] = {" 12 ", " 7 ", " 80400 ", " 6700 "};
        for (int k = 0; k < 4; ++k) {
            double y = 320 - 60 * k;
            s.label(names[k], Face::Caption, 30, 35, y, kCream, 0);
            s.label(players[k], Face::Caption, 24, 325, y, kCream);
            s.label(bots[k], Face::Caption, 24, 445, y, kCream);
        }
        standardButton(s, "Reset", w / 2 - 123, 56, 0.9);
        standardButton(s, "Close", w / 2 + 123, 56, 0.9);
    });
    return s.take();
}

std::unique_ptr<Canvas> helpScreen(const std::vector<GeneratedFile>& files) {
    Screen s(files);
    menuUnderDialog(s);
    const double w = 597, h = 475;
    s.nineSlice("dialogs/scalable.png", at(512, 300), w, h, 70, 70, 350, 240, [&] {
        s.label(" How to play ", Face::Caption, 36, w / 2, 450, kDarkGreen);
        s.sprite("dialogs/x.png", at(w - 27, h - 27));
        cairo_save(s.cr());
        // The scrolling view, 548 x 410 in the dialog's coordinates. Its top is at 13 + 410 = 423,
        // and the long help picture is cut to it.
        cairo_rectangle(s.cr(), 23, 13, 548, 410);
        cairo_clip(s.cr());
        cairo_surface_t* help = s.picture("dialogs/help.png");
        // The picture hangs from the view's top whatever its height: at 1000 high its lower edge
        // would be at -577 and its upper edge at 423.
        double ph = cairo_image_surface_get_height(help);
        // Scrolled to the top: the picture's top edge at the view's top.
        s.sprite("dialogs/help.png", at(23, 13 + 410 - ph, 0, 0), [&] {
            // Four to six of a kind adding, the default.
            for (int n = 1; n <= 6; ++n)
                for (int f = 1; f <= 6; ++f) {
                    // The points come from the game's own rules code, so the table in the preview
                    // follows a change there. Columns are the number of dice, 62 apart; rows are
                    // the faces, 34.2 apart going down.
                    const int v = FarkleAI::sameFacePoints(n, f, false);
                    s.label(" " + std::to_string(v) + " ", Face::Text, 13, 189 + 62 * (n - 1),
                            658 - 34.2 * (f - 1), {0, 0, 0, 1});
                }
            s.label(" " + std::to_string(FarkleAI::defaultStraightScore) + " ", Face::Text, 13, 356,
                    453, {0, 0, 0, 1});
            s.label(" " + std::to_string(FarkleAI::defaultThreePairsScore) + " ", Face::Text, 13,
                    356, 419, {0, 0, 0, 1});
        });
        cairo_restore(s.cr());
    });
    return s.take();
}

std::unique_ptr<Canvas> endScreen(const std::vector<GeneratedFile>& files) {
    // The table is painted in full on a canvas of its own, which has to stay alive until it is
    // copied below.
    auto table = tableScreen(files);
    Screen s(files);
    cairo_save(s.cr());
    // The finished table is already in pixel layout, so it is copied with the flip switched off;
    // under the Screen's own transform it would appear upside down.
    cairo_identity_matrix(s.cr());
    cairo_set_source_surface(s.cr(), table->surface(), 0, 0);
    cairo_paint(s.cr());
    cairo_restore(s.cr());
    s.dim(kBackdropAlpha);
    const double w = 460;
    s.sprite("dialogs/confirm.png", at(512, 300), [&] {
        // Both halves of the message are centred as one block around (230, 190) in the dialog.
        s.bitmapLabel("fonts/e3.fnt", "Player \"Spiderbot\" wins!\nScore: 10250 points ", w / 2,
                      w / 2 - 40);
        standardButton(s, "Home", w / 2 - 111, 45, 0.8);
        standardButton(s, "Replay", w / 2 + 111, 45, 0.8);
    });
    return s.take();
}

std::unique_ptr<Canvas> splashScreen(const std::vector<GeneratedFile>& files) {
    Screen s(files);
    cairo_save(s.cr());
    // A fresh white ground, painted before the logo pictures.
    cairo_set_source_rgb(s.cr(), 1, 1, 1);
    cairo_paint(s.cr());
    cairo_restore(s.cr());
    s.sprite("logo/label.png", at(512, 600 * 0.64, 0.5, 0.5, 0.8),
             [&] { s.sprite("logo/studios.png", at(87, 1, 0, 0)); });
    // The anchor at a fifth of the height leaves that much of the picture below the screen's lower
    // edge.
    s.sprite("logo/bottom.png", at(512, 0, 0.5, 0.2));
    return s.take();
}

}  // namespace

// Renders the screens one after another and returns them with their names; the result owns the
// canvases. Each screen decodes its pictures afresh, and the table is painted twice, once for
// itself and once beneath the end dialog.
std::vector<PreviewScreen> previewScreens(const std::vector<GeneratedFile>& files) {
    std::vector<PreviewScreen> v;
    v.push_back({"table", tableScreen(files)});
    v.push_back({"menu", menuScreen(files)});
    v.push_back({"players", playersScreen(files)});
    v.push_back({"settings", settingsScreen(files)});
    v.push_back({"variations", variationsScreen(files)});
    v.push_back({"stats", statsScreen(files)});
    v.push_back({"help", helpScreen(files)});
    v.push_back({"end", endScreen(files)});
    v.push_back({"splash", splashScreen(files)});
    return v;
}

}  // namespace assetgen
