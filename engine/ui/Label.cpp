/*
 * Draws text with a TrueType font in two stages. relayout() breaks the text into lines and sets
 * the node's size from font metrics taken at design size; render() later turns the same lines into
 * one texture at the screen's scale. relayout() only marks the texture as stale through rendered_,
 * and draw() renders again when it is stale or when the screen's scale has moved to another step.
 * The node's size therefore stays the same in any window, while the number of texture pixels
 * follows the window.
 */
#include "gfx/Label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx/Director.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "render/TrueType.h"
#include "ui/LineBreaker.h"

namespace gfx {

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return createWith(new Label,
                      [&](Label* l) { return l->initWithFont(text, fontFile, fontSize); });
}

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize,
                     float lineWidth, TextAlign align) {
    return createWith(new Label, [&](Label* l) {
        l->lineWidth_ = lineWidth > 0 ? lineWidth : 0;
        l->align_ = align;
        return l->initWithFont(text, fontFile, fontSize);
    });
}

bool Label::initWithFont(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!init()) return false;
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    relayout();
    return true;
}

Label::~Label() = default;

void Label::setFont(const std::string& fontFile, float fontSize) {
    if (fontFile == fontFile_ && fontSize == fontSize_) return;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    changed();
}

bool Label::hasFont() const {
    FontMetrics m;
    // Rounds the size to a whole pixel size of at least 1, as relayout() does, so that both ask
    // for the same metrics.
    return fontMetrics(fontFile_, std::max(1, int(std::lround(fontSize_))), &m);
}

namespace {

// Glyphs are rendered at the screen's scale so that text stays sharp in a stretched window;
// quarter steps keep re-rendering rare while a window is being resized.
float screenScale() {
    const Director& d = Director::instance();
    float s = std::max(d.scaleX(), d.scaleY());
    // The negated test also sends NaN to 1.
    if (!(s > 1)) return 1;
    // A scale of 1.3 gives round(5.2) / 4 = 1.25, and anything above 4 is held at 4.
    return std::min(4.0f, std::round(s * 4) / 4);
}

int pixelSize(float size, float scale) {
    return std::max(1, int(std::lround(size * scale)));
}

}  // namespace

void Label::relayout() {
    const int px = pixelSize(fontSize_, 1);
    FontMetrics m;
    if (!fontMetrics(fontFile_, px, &m)) {
        lines_.clear();
        texture_.reset();
        setContentSize(Size(0, 0));
        return;
    }
    // Measured at design size, so that the size never depends on the window.
    const int width = int(std::lround(lineWidth_));
    const std::string& font = fontFile_;
    lines_ = breakLines(text_, float(width), [&font, px](const std::string& run) {
        return float(textWidth(font, px, run));
    });
    int widest = 0;
    for (const std::string& line : lines_) widest = std::max(widest, textWidth(font, px, line));
    lineSkip_ = float(m.lineSkip);
    // With a line width the node keeps that width even if its lines are shorter. The height is one
    // full line plus one skip per further line: height 20, skip 24 and three lines give 20 + 24 *
    // 2 = 68.
    setContentSize(Size(float(width > 0 ? width : widest),
                        float(m.height + m.lineSkip * (int(lines_.size()) - 1))));
    hasInk_ = widest > 0;
    // The lines may have changed, so draw() must render again even at the same scale.
    rendered_ = false;
    if (!hasInk_) texture_.reset();
}

void Label::render(float scale) {
    renderScale_ = scale;
    rendered_ = true;
    const Size size = contentSize();
    if (!hasInk_ || size.width <= 0 || size.height <= 0) {
        texture_.reset();
        return;
    }
    const float alignment = align_ == TextAlign::Left ? 0 : align_ == TextAlign::Center ? 0.5f : 1;
    // Hinting may make a scaled line a pixel or two wider than the scaled design width.
    renderLines(fontFile_, pixelSize(fontSize_, scale), lines_, alignment, lineSkip_ * scale,
                int(std::ceil(size.width * scale)), int(std::ceil(size.height * scale)), &texture_);
}

void Label::draw(Renderer& renderer, const Affine& toWorld) {
    if (opacity() == 0) return;
    if (hasInk_ && (!rendered_ || screenScale() != renderScale_)) render(screenScale());
    if (!texture_) return;
    const Size px = texture_->size();
    // The texture is measured in screen pixels; dividing by the scale it was rendered at returns
    // to design units, so 300 pixels at scale 1.5 cover 200 units.
    renderer.drawQuad(texture_.get(), Rect(0, 0, px.width, px.height),
                      Rect(0, 0, px.width / renderScale_, px.height / renderScale_), toWorld,
                      tint());
}

}  // namespace gfx
