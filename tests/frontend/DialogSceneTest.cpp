/*
 * Runs dialogs in a headless scene over a live parent layer and measures what they draw. SetUp
 * builds that layer on the base fixture's host and scene and points the settings at a temporary
 * directory; TearDown undoes this before the base is torn down. Helpers that show a dialog, tap or
 * go back finish with settle, so a test sees the state after the animations. For the layout
 * checks, forEachShownText picks the texts, inkRect measures them in world units, and the
 * rectangles are then compared.
 */
#include "DialogSceneTest.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "gfx/Label.h"
#include "gfx/Menu.h"
#include "gfx/Paths.h"
#include "gfx/SettingsStore.h"
#include "gfx/TextInput.h"
#include "settings/SoundPlayer.h"

namespace frontend::test {
namespace {

// The wooden frame of the panel pictures, in box units on every side: a 5-unit shadow margin
// and a 14-unit frame.
const float kFrameInset = 19;

// Allows half a unit of overhang on each side, so an edge at 18.6 still counts as inside one at
// 19.
bool contains(const gfx::Rect& outer, const gfx::Rect& inner) {
    const float slack = 0.5f;
    return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
           inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack;
}

gfx::Rect inset(const gfx::Rect& r, float by) {
    return gfx::Rect(r.minX() + by, r.minY() + by, r.size.width - 2 * by, r.size.height - 2 * by);
}

// The drawn texts with some characters in `box`'s subtree.
void forEachShownText(gfx::Node* node,
                      const std::function<void(gfx::Node*, const std::string&)>& fn) {
    // A hidden node ends the walk for its whole subtree, while one at opacity 0 loses only its own
    // text and its children are still visited.
    if (!node->isVisible()) return;
    std::string text;
    if (node->opacity() > 0 && node->textContent(&text) &&
        text.find_first_not_of(' ') != std::string::npos)
        fn(node, text);
    for (gfx::Node* child : node->children()) forEachShownText(child, fn);
}

// Where the characters of a one-line TrueType text lie: its world rectangle without the
// blanks at either end, which draw nothing (captions such as "  4  " carry them on purpose).
gfx::Rect inkRect(gfx::Node* node, const std::string& text) {
    gfx::Rect r = worldRect(node);
    const gfx::Label* label = dynamic_cast<const gfx::Label*>(node);
    // A menu item carries its font on the label inside it, so that label is the one measured.
    // Where neither cast finds a gfx::Label, the full rectangle is returned below.
    if (auto* item = dynamic_cast<const gfx::LabelItem*>(node))
        label = dynamic_cast<const gfx::Label*>(item->label());
    if (!label || text.find('\n') != std::string::npos || node->contentSize().width <= 0) return r;
    // Callers pass texts with at least one character other than a blank, so both searches succeed.
    // For "  4  " lead is 2 and trail is 5 - 1 - 2 = 2.
    size_t lead = text.find_first_not_of(' ');
    size_t trail = text.size() - 1 - text.find_last_not_of(' ');
    if (lead == 0 && trail == 0) return r;
    gfx::RefPtr<gfx::Label> blanks(
        gfx::Label::create("    ", label->fontFile(), label->fontSize()));
    // Scales one blank from the node's own units to world units. If the four are 20 wide and a
    // 100-wide node covers 90 in the world, a blank is 4.5, so "  4  " starts 9 further right and
    // is 18 narrower.
    float blank = blanks->contentSize().width / 4 * r.size.width / node->contentSize().width;
    return gfx::Rect(r.minX() + lead * blank, r.minY(), r.size.width - (lead + trail) * blank,
                     r.size.height);
}

}  // namespace

gfx::Rect worldRect(const gfx::Node* node) {
    const gfx::Size& s = node->contentSize();
    return node->nodeToWorld().applyToRect(gfx::Rect(0, 0, s.width, s.height));
}

void DialogSceneTest::SetUp() {
    HeadlessSceneTest::SetUp();
    gfx::Paths::addAssetDir(std::string(FARKLE_ASSET_DIR) + "/");
    // A failure here leaves SetUp and skips the test body, but TearDown still runs, with parent
    // null.
    ASSERT_TRUE(data.ok());
    gfx::Paths::setWritableDir(dataDir);
    SoundPlayer::enabled = true;
    parent = gfx::Layer::create();
    parent->setTouchEnabled(true);
    parent->setBackKeyEnabled(true);
    scene->addChild(parent);
    host->advance(0);
}

void DialogSceneTest::TearDown() {
    bv::BVBaseDialog::setShelfControl(nullptr);
    gfx::TextInput::setKeyboardHook(nullptr);
    saveFrameIfFailed();
    host.reset();
    scene = nullptr;
    parent = nullptr;
    // The store is closed while the data member still exists; that goes only with the fixture,
    // after TearDown.
    gfx::SettingsStore::instance().close();
    SoundPlayer::enabled = true;
    HeadlessSceneTest::TearDown();
}

void DialogSceneTest::open(bv::BVBaseDialog* dialog) {
    ASSERT_NE(dialog, nullptr);
    dialog->setDialogListener(&listener)->show();
    settle();
}

void DialogSceneTest::tapOn(gfx::Node* node) {
    gfx::Rect r = worldRect(node);
    host->tap(r.midX(), r.midY());
    settle();
}

void DialogSceneTest::settle() {
    host->step(1.0f);
}

// Relies on the panel being the first child: a dialog opened over this one can be a child too, as
// the variations are over the settings. Null when there are no children.
gfx::Node* DialogSceneTest::boxOf(bv::BVBaseDialog* dialog) {
    return dialog->children().empty() ? nullptr : dialog->children().front();
}

void DialogSceneTest::tapInBox(gfx::Node* box, float x, float y) {
    gfx::Vec2 p = box->toWorld(gfx::Vec2(x, y));
    host->tap(p.x, p.y);
    settle();
}

void DialogSceneTest::tapText(const std::string& text) {
    gfx::Node* node = host->findLabel(text);
    ASSERT_NE(node, nullptr) << "no label shows \"" << text << "\"";
    gfx::Rect r = worldRect(node);
    host->tap(r.midX(), r.midY());
    settle();
}

void DialogSceneTest::pressBack() {
    host->backKey();
    settle();
}

// A value not yet flushed comes back as defaultValue, so pass a default that differs from the
// expected value to tell the two apart.
int DialogSceneTest::storedInt(const std::string& key, int defaultValue) const {
    gfx::SettingsStore flushed(dataDir);
    return flushed.getInt(key, defaultValue);
}

bool DialogSceneTest::storedBool(const std::string& key, bool defaultValue) const {
    gfx::SettingsStore flushed(dataDir);
    return flushed.getBool(key, defaultValue);
}

std::string DialogSceneTest::storedString(const std::string& key,
                                          const std::string& defaultValue) const {
    gfx::SettingsStore flushed(dataDir);
    return flushed.getString(key, defaultValue);
}

// Clears the whole recording, so audio() loses its other events too, not just the clicks.
int DialogSceneTest::takeClicks() {
    int n = clicksHeard();
    gfx::AudioPlayer::instance().clearRecorded();
    return n;
}

int DialogSceneTest::clicksHeard() const {
    int n = 0;
    for (const gfx::AudioEvent& e : audio())
        if (e.kind == gfx::AudioEvent::Kind::PlayEffect && e.path == "sounds/click.wav") ++n;
    return n;
}

void DialogSceneTest::expectTextsInsidePanel(gfx::Node* box, const std::string& title) const {
    const gfx::Rect panel = worldRect(box);
    const gfx::Rect felt = inset(panel, kFrameInset);
    int texts = 0;
    forEachShownText(box, [&](gfx::Node* node, const std::string& text) {
        ++texts;
        gfx::Rect r = inkRect(node, text);
        // A title's line box reaches a few units above its capitals: it has to stay on the
        // picture, its shadow margin included.
        const gfx::Rect& bounds = text == title ? panel : felt;
        EXPECT_TRUE(contains(bounds, r))
            << '"' << text << "\" spans x " << r.minX() << ".." << r.maxX() << ", y " << r.minY()
            << ".." << r.maxY() << "; room: x " << bounds.minX() << ".." << bounds.maxX() << ", y "
            << bounds.minY() << ".." << bounds.maxY();
    });
    // Without this a box that draws no text would pass.
    EXPECT_GT(texts, 0);
}

void DialogSceneTest::expectTextsApart(gfx::Node* box) const {
    std::vector<std::pair<std::string, gfx::Rect>> texts;
    forEachShownText(box, [&](gfx::Node* node, const std::string& text) {
        texts.emplace_back(text, inkRect(node, text));
    });
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(texts[i].second.intersects(texts[j].second))
                << '"' << texts[i].first << "\" and \"" << texts[j].first << "\" overlap";
}

void DialogSceneTest::saveScreenshot(const std::string& name) {
    EXPECT_TRUE(host->screenshot(name + ".png"));
}

}  // namespace frontend::test
