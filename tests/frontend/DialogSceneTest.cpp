#include "DialogSceneTest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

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

void DialogSceneTest::tapAt(gfx::Node* node, float x, float y, float seconds) {
    gfx::Vec2 p = node->toWorld(gfx::Vec2(x, y));
    host->tap(p.x, p.y);
    host->step(seconds);
}

void DialogSceneTest::tapText(const std::string& text, float seconds) {
    gfx::Node* label = host->findLabel(text);
    ASSERT_NE(label, nullptr) << "no label shows \"" << text << "\"";
    tapOn(label, seconds);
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

std::string quoted(gfx::Node* label) {
    std::string text;
    label->textContent(&text);
    return "\"" + text + "\"";
}

}  // namespace

std::vector<std::string> DialogSceneTest::textsOutside(gfx::Node* box, float inset) {
    gfx::Rect whole = worldRect(box);
    gfx::Rect panel(whole.minX() + inset, whole.minY() + inset, whole.size.width - 2 * inset,
                    whole.size.height - 2 * inset);
    std::vector<gfx::Node*> texts;
    collectTexts(box, texts);
    std::vector<std::string> outside;
    for (gfx::Node* label : texts) {
        gfx::Rect r = worldRect(label);
        if (r.minX() < panel.minX() || r.maxX() > panel.maxX() || r.minY() < panel.minY() ||
            r.maxY() > panel.maxY()) {
            outside.push_back(quoted(label));
        }
    }
    return outside;
}

std::vector<std::string> DialogSceneTest::textsOverlapping(gfx::Node* box) {
    std::vector<gfx::Node*> texts;
    collectTexts(box, texts);
    std::vector<std::string> pairs;
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (worldRect(texts[i]).intersects(worldRect(texts[j])))
                pairs.push_back(quoted(texts[i]) + " and " + quoted(texts[j]));
    return pairs;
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
