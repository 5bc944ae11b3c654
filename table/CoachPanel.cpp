/*
 * Draws one or two lines of advice on a translucent box that starts hidden. The labels are made
 * once, in init(); show() replaces their text, refits their scale and moves the first line.
 */
#include "table/CoachPanel.h"

#include "gfx/Label.h"

namespace {

const float margin = 8;
const float lineSize = 16;

// Shrinks a line to the panel's width, never grows it.
void fit(gfx::Label* line) {
    const float room = CoachPanel::kWidth - 2 * margin;
    const float width = line->contentSize().width;
    line->setScale(width > room ? room / width : 1.0f);
}

}  // namespace

CoachPanel* CoachPanel::create() {
    return gfx::createWith(new CoachPanel, [](CoachPanel* p) { return p->init(); });
}

bool CoachPanel::init() {
    if (!initWithColor(gfx::Color4B(10, 40, 22, 200), kWidth, kHeight)) return false;
    setPosition(kLeft, kBottom);
    best_ = gfx::Label::create("", "fonts/impact.ttf", lineSize);
    yours_ = gfx::Label::create("", "fonts/impact.ttf", lineSize);
    if (!best_ || !yours_) return false;
    best_->setColor(gfx::Color3B(255, 236, 170));
    yours_->setColor(gfx::Color3B(235, 235, 225));
    for (gfx::Label* line : {best_, yours_}) {
        // Anchored at its left edge, a line shrunk by fit() still starts at the margin.
        line->setAnchor(gfx::Vec2(0, 0.5f));
        addChild(line);
    }
    best_->setPosition(margin, kHeight * 0.72f);
    yours_->setPosition(margin, kHeight * 0.26f);
    setVisible(false);
    return true;
}

void CoachPanel::show(const std::string& best, const std::string& yours) {
    best_->setText(best);
    yours_->setText(yours);
    // The fit depends on the text's width, so it follows setText().
    fit(best_);
    fit(yours_);
    // A single line sits in the middle.
    best_->setPosition(margin, yours.empty() ? kHeight / 2 : kHeight * 0.72f);
    setVisible(true);
}

void CoachPanel::hide() {
    setVisible(false);
}
