#pragma once
// Fixture of the play-table tests: the headless platform with the build's game content, a
// fresh writable directory (settings store and saved game), a front end whose dialogs and
// menu scene the tests can see, chosen faces for the coming rolls, and taps on the table's
// buttons and dice.

#include <deque>
#include <string>
#include <vector>

#include "HeadlessSceneTest.h"
#include "TempDir.h"
#include "framework/BVBaseDialog.h"
#include "table/GameScene.h"
#include "table/TableFrontEnd.h"

namespace table_test {

// The game's own front end, with every dialog and menu scene the table asks for recorded.
class RecordingFrontEnd : public TableFrontEnd {
  public:
    bv::BVBaseDialog* createConfirmDialog(gfx::Layer* parent, const std::string& text,
                                          const std::string& first, const std::string& second,
                                          const std::string& detail) override;
    bv::BVBaseDialog* createHelpDialog(gfx::Layer* parent) override;
    gfx::Scene* createMenuScene() override;

    std::vector<std::string> questions;  // texts of the end-of-game dialogs, in order
    std::vector<std::string> details;    // and their details (the standings)
    bv::BVBaseDialog* lastQuestion = nullptr;
    gfx::RefPtr<bv::BVBaseDialog> lastHelp;  // kept: the table drops its help once closed
    int menuScenes = 0;
};

struct Rules {
    int goalIndex = 3;     // "Play To": 1000, 3000, 5000, 10000, 20000
    int minBankIndex = 0;  // 0, 100, 300
    int penaltyIndex = 1;  // 0, 500, 1000
    int speed = 1;
    bool hints = true;
};

class TableTest : public gfx::test::HeadlessSceneTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Stores the seats (true: computer) and the rules the next table reads.
    void configure(const std::vector<bool>& devices, const Rules& rules = Rules());
    // A new table on the fixture's scene, its faces taken from `faces` while any are queued.
    GameScene* open(bool resume = false);

    // The faces of the next rolled dice, in die order.
    void queueFaces(const std::vector<int>& f) { faces.insert(faces.end(), f.begin(), f.end()); }
    // Roll pressed, the dice rolled with `f` 1.0 s later and judged 0.5 s after that.
    void rollWith(const std::vector<int>& f);
    void tapRoll();
    // The middle of `node` in design points.
    static gfx::Vec2 middleOf(const gfx::Node* node);
    // Taps the middle of the visible label showing `text` (a dialog's button caption).
    void tapLabel(const std::string& text);
    void tapBank();
    // Touches die `index` where it lies and lets it settle.
    void tapDie(int index);
    // Indexes of the free dice showing `face`.
    std::vector<int> diceShowing(int face) const;
    void holdFaces(const std::vector<int>& faces);
    // Plays a human farkle turn: Roll, a farkle, the 2.0 s until the next turn (longer while
    // announcements before the farkle's banner hold it back).
    void farkleTurn();
    // Plays a human turn that holds `keep` from the roll `f` and banks (answering "Bank" when
    // asked whether to bank a last chance that cannot win).
    void bankTurn(const std::vector<int>& f, const std::vector<int>& keep);
    // Advances straight from one timed step to the next until `done` holds (or `limit` steps).
    template <typename Pred>
    bool runSteps(Pred done, int limit = 100000) {
        for (int i = 0; i < limit && !done(); ++i) {
            float t = table->timeToNextStep();
            if (t < 0) return done();
            host->advance(t);
        }
        return done();
    }

    std::string savedGame() const;  // the file's bytes, "" when there is none
    bool haveSavedGame() const;
    int effectsPlayed(const std::string& path) const;
    std::string lineText(int round) const;
    std::string tabTotal(int seat) const;

    std::deque<int> faces;
    GameScene* table = nullptr;
    RecordingFrontEnd frontEnd;
    ::test::TempDir data{"table-test"};
    const std::string dataDir = data.path();  // with a trailing '/'
};

}  // namespace table_test
