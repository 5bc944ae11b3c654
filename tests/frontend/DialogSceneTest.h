#pragma once
// Fixture of the dialog tests: the headless scene over the generated content, a fresh
// writable directory (settings store and saved game), a plain backdrop layer as the dialogs'
// parent, a recording listener and recorded sounds.

#include <string>
#include <vector>

#include "HeadlessSceneTest.h"
#include "framework/BVBaseDialog.h"
#include "gfx/Geometry.h"
#include "gfx/Layer.h"

namespace frontend_test {

struct Report {
    bv::BVBaseDialog* dialog;
    int result;
};

class RecordingListener : public bv::DialogListener {
  public:
    void onDismiss(bv::BVBaseDialog* dialog, int result) override {
        reports.push_back({dialog, result});
    }
    std::vector<Report> reports;
};

class DialogSceneTest : public gfx::test::HeadlessSceneTest {
  protected:
    // Margins of the panel pictures on every side, in box units: the shadow, then the wooden
    // frame round the felt.
    static constexpr float kShadowInset = 5;
    static constexpr float kFrameInset = 19;

    void SetUp() override;
    void TearDown() override;

    // Adds the dialog's listener, shows it and lets the entry animation end.
    void open(bv::BVBaseDialog* dialog);
    // A tap at the centre of `node` as it is drawn now; then the clock runs `seconds`.
    void tapOn(gfx::Node* node, float seconds = 0.05f);
    // A tap at (x, y) of `node`'s own coordinates; then the clock runs `seconds`.
    void tapAt(gfx::Node* node, float x, float y, float seconds = 0.4f);
    // A tap at the centre of the visible label showing `text`; then the clock runs `seconds`.
    void tapText(const std::string& text, float seconds = 0.4f);
    // Lets a hide animation end.
    void settle() { host->step(0.4f); }
    // The node's content rectangle in design units (axis-aligned bounds).
    static gfx::Rect worldRect(gfx::Node* node);
    // Every visible text of the box's subtree whose bounds leave the box's, shrunk by `inset`
    // on every side (on failure, the texts are named).
    std::vector<std::string> textsOutside(gfx::Node* box, float inset = 0);
    // Every pair of visible texts of the box's subtree whose bounds overlap.
    std::vector<std::string> textsOverlapping(gfx::Node* box);
    // Saves the frame under the shots directory.
    void shot(const std::string& name);
    // How many clicks were played since the last call.
    int clicks();
    // The stored value as another process would read it (flushed writes only).
    bool storedBool(const std::string& key, bool fallback);
    int storedInt(const std::string& key, int fallback);
    std::string storedString(const std::string& key, const std::string& fallback);

    gfx::Layer* parent = nullptr;
    RecordingListener listener;
    std::string dataDir;
};

}  // namespace frontend_test
