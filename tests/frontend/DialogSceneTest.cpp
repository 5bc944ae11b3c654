#include "DialogSceneTest.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "gfx/Paths.h"
#include "gfx/SettingsStore.h"
#include "settings/SoundPlayer.h"

namespace frontend::test {
namespace {

// The wooden frame of the panel pictures, in box units on every side: a 5-unit shadow margin
// and a 14-unit frame.
const float kFrameInset = 19;
// The shadow margin alone: what lies within it is on the picture.
const float kShadowInset = 5;

bool contains(const gfx::Rect& outer, const gfx::Rect& inner) {
    const float slack = 0.5f;
    return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
           inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack;
}

gfx::Rect inset(const gfx::Rect& r, float by) {
    return gfx::Rect(r.minX() + by, r.minY() + by, r.size.width - 2 * by, r.size.height - 2 * by);
}

void forEachNode(gfx::Node* node, const std::function<void(gfx::Node*)>& fn) {
    fn(node);
    for (gfx::Node* child : node->children()) forEachNode(child, fn);
}

}  // namespace

gfx::Rect worldRect(const gfx::Node* node) {
    const gfx::Size& s = node->contentSize();
    return node->nodeToWorld().applyToRect(gfx::Rect(0, 0, s.width, s.height));
}

void DialogSceneTest::SetUp() {
    HeadlessSceneTest::SetUp();
    gfx::Paths::addAssetDir(std::string(FARKLE_ASSET_DIR) + "/");
    std::string tmpl = "/tmp/frontend-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dataDir = tmpl + "/";
    gfx::Paths::setWritableDir(dataDir);
    SoundPlayer::enabled = true;
    parent = gfx::Layer::create();
    parent->setTouchEnabled(true);
    parent->setBackKeyEnabled(true);
    scene->addChild(parent);
    host->advance(0);
}

void DialogSceneTest::TearDown() {
    saveFrameIfFailed();
    host.reset();
    scene = nullptr;
    parent = nullptr;
    gfx::SettingsStore::instance().close();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    SoundPlayer::enabled = true;
    HeadlessSceneTest::TearDown();
}

void DialogSceneTest::settle() {
    host->step(1.0f);
}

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

int DialogSceneTest::storedInt(const std::string& key, int defaultValue) const {
    gfx::SettingsStore flushed(dataDir);
    return flushed.getInt(key, defaultValue);
}

bool DialogSceneTest::storedBool(const std::string& key, bool defaultValue) const {
    gfx::SettingsStore flushed(dataDir);
    return flushed.getBool(key, defaultValue);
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
    const gfx::Rect picture = inset(panel, kShadowInset);
    int texts = 0;
    forEachNode(box, [&](gfx::Node* node) {
        std::string text;
        if (!node->textContent(&text) || text.find_first_not_of(' ') == std::string::npos) return;
        ++texts;
        gfx::Rect r = worldRect(node);
        const gfx::Rect& bounds = text == title ? picture : felt;
        EXPECT_TRUE(contains(bounds, r))
            << '"' << text << "\" spans x " << r.minX() << ".." << r.maxX() << ", y " << r.minY()
            << ".." << r.maxY() << "; room: x " << bounds.minX() << ".." << bounds.maxX() << ", y "
            << bounds.minY() << ".." << bounds.maxY();
    });
    EXPECT_GT(texts, 0);
}

void DialogSceneTest::expectTextsApart(gfx::Node* box) const {
    std::vector<std::pair<std::string, gfx::Rect>> texts;
    forEachNode(box, [&](gfx::Node* node) {
        std::string text;
        if (node->textContent(&text) && text.find_first_not_of(' ') != std::string::npos)
            texts.emplace_back(text, worldRect(node));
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

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "DialogSceneTest.h"
#include "gfx/AudioPlayer.h"
#include "gfx/BMFont.h"
#include "gfx/Paths.h"
#include "gfx/SettingsStore.h"
#include "gfx/TextNode.h"
#include "settings/SoundPlayer.h"

namespace frontend_test {

void DialogSceneTest::SetUp() {
    HeadlessSceneTest::SetUp();
    gfx::Paths::addAssetDir(std::string(FARKLE_ASSET_DIR) + "/");
    char tmpl[] = "/tmp/frontend-test-XXXXXX";
    dataDir = std::string(mkdtemp(tmpl)) + "/";
    gfx::Paths::setWritableDir(dataDir);
    SoundPlayer::enabled = true;
    parent = gfx::LayerColor::create(gfx::Color4B(30, 60, 45, 255));
    parent->setTouchEnabled(true);
    parent->setBackKeyEnabled(true);
    scene->addChild(parent);
    clicks();
}

void DialogSceneTest::TearDown() {
    saveFrameIfFailed();
    host.reset();
    scene = nullptr;
    gfx::BMFont::clearCache();
    gfx::SettingsStore::instance().close();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    HeadlessSceneTest::TearDown();
}

void DialogSceneTest::open(bv::BVBaseDialog* dialog) {
    ASSERT_NE(dialog, nullptr);
    dialog->setDialogListener(&listener)->show();
    host->step(0.4f);
}

gfx::Rect DialogSceneTest::worldRect(gfx::Node* node) {
    gfx::Affine m = node->nodeToWorld();
    const gfx::Size& s = node->contentSize();
    gfx::Vec2 corners[4] = {m.apply({0, 0}), m.apply({s.width, 0}), m.apply({0, s.height}),
                            m.apply({s.width, s.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const gfx::Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return gfx::Rect(minX, minY, maxX - minX, maxY - minY);
}

void DialogSceneTest::tapOn(gfx::Node* node, float seconds) {
    gfx::Rect r = worldRect(node);
    host->tap(r.midX(), r.midY());
    host->step(seconds);
}

namespace {

bool shownInTree(gfx::Node* node) {
    for (gfx::Node* n = node; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

void collectTexts(gfx::Node* node, std::vector<gfx::Node*>& out) {
    std::string text;
    if (dynamic_cast<gfx::TextNode*>(node) && node->textContent(&text) && !text.empty() &&
        node->opacity() > 0 && shownInTree(node))
        out.push_back(node);
    for (gfx::Node* child : node->children()) collectTexts(child, out);
}

}  // namespace

std::vector<std::string> DialogSceneTest::textsOutside(gfx::Node* box) {
    gfx::Rect panel = worldRect(box);
    std::vector<gfx::Node*> texts;
    collectTexts(box, texts);
    std::vector<std::string> outside;
    for (gfx::Node* label : texts) {
        gfx::Rect r = worldRect(label);
        if (r.minX() < panel.minX() || r.maxX() > panel.maxX() || r.minY() < panel.minY() ||
            r.maxY() > panel.maxY()) {
            std::string text;
            label->textContent(&text);
            outside.push_back("\"" + text + "\"");
        }
    }
    return outside;
}

void DialogSceneTest::shot(const std::string& name) {
    std::filesystem::create_directories(FRONTEND_SHOT_DIR);
    EXPECT_TRUE(host->screenshot(std::string(FRONTEND_SHOT_DIR) + "/" + name + ".png"));
}

int DialogSceneTest::clicks() {
    gfx::AudioPlayer& audio = gfx::AudioPlayer::instance();
    int n = 0;
    for (const gfx::AudioEvent& e : audio.recorded())
        if (e.path == "sounds/click.wav") ++n;
    audio.clearRecorded();
    return n;
}

bool DialogSceneTest::storedBool(const std::string& key, bool fallback) {
    return gfx::SettingsStore(dataDir).getBool(key, fallback);
}

int DialogSceneTest::storedInt(const std::string& key, int fallback) {
    return gfx::SettingsStore(dataDir).getInt(key, fallback);
}

std::string DialogSceneTest::storedString(const std::string& key, const std::string& fallback) {
    return gfx::SettingsStore(dataDir).getString(key, fallback);
}

}  // namespace frontend_test
