#pragma once
// Fixture of the dialog scene tests: the shared headless fixture with the generated game
// content, a fresh writable directory (settings store, saved game), a live parent layer to
// open dialogs over, and helpers to tap at a dialog's own coordinates.

#include <string>
#include <utility>
#include <vector>

#include "HeadlessSceneTest.h"
#include "TempDir.h"
#include "framework/BVBaseDialog.h"
#include "gfx/AudioPlayer.h"
#include "gfx/Layer.h"

namespace frontend::test {

// Records every result a dialog reports, with the dialog that reported it.
struct RecordingListener : bv::DialogListener {
    void onDismiss(bv::BVBaseDialog* dialog, int result) override {
        results.emplace_back(dialog, result);
    }
    std::vector<std::pair<bv::BVBaseDialog*, int>> results;
};

class DialogSceneTest : public gfx::test::HeadlessSceneTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the recording listener, shows the dialog and lets its entry end.
    void open(bv::BVBaseDialog* dialog);
    // Lets the show and hide animations run to their end.
    void settle();
    // The panel of a dialog: the one child the dialog base adds.
    static gfx::Node* boxOf(bv::BVBaseDialog* dialog);
    // Taps the design point under (x, y) of `box`'s own coordinates, then settles.
    void tapInBox(gfx::Node* box, float x, float y);
    // Taps the centre of a visible node showing `text`, then settles.
    void tapText(const std::string& text);
    // Taps the centre of `node` as it is drawn now, then settles.
    void tapOn(gfx::Node* node);
    // Presses the back key, then settles.
    void pressBack();
    bool shows(const std::string& text) const { return host->findLabelText(text); }

    // What was flushed to the store's file, read through a second connection.
    int storedInt(const std::string& key, int defaultValue) const;
    bool storedBool(const std::string& key, bool defaultValue) const;
    std::string storedString(const std::string& key, const std::string& defaultValue) const;

    const std::vector<gfx::AudioEvent>& audio() const {
        return gfx::AudioPlayer::instance().recorded();
    }
    int clicksHeard() const;
    // The clicks heard since the last call (the recording is cleared).
    int takeClicks();

    // Both checks skip texts that are not drawn (hidden, or at opacity 0) and measure a
    // one-line text without the blanks at its ends.
    // Every text of `box` with some characters lies inside the felt within the panel's frame,
    // apart from `title`, which sits on the panel's plaque and only has to stay on the picture.
    void expectTextsInsidePanel(gfx::Node* box, const std::string& title) const;
    // No two texts of `box` with some characters overlap.
    void expectTextsApart(gfx::Node* box) const;
    // Saves the current frame as <name>.png in the working directory.
    void saveScreenshot(const std::string& name);

    gfx::Layer* parent = nullptr;  // live, in the running scene
    ::test::TempDir data{"frontend-test"};
    const std::string dataDir = data.path();  // with a trailing '/'
    RecordingListener listener;
};

// World rectangle of a node's content.
gfx::Rect worldRect(const gfx::Node* node);

}  // namespace frontend::test
