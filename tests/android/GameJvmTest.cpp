// The whole game through libfarkle_jni.so's renderer natives in a real JVM
// (-Xcheck:jni), as the Android host drives it: the bridge registered, the
// context, a 1280 x 720 surface, the splash, the menu with its shelf and
// advertisement calls, Play on a first start (the rules first), the new-game
// dialog, Start, human turns by touch against the computer (the host pausing the
// game once), "game.txt" at each change of turn, the back key to the menu and the
// back key ending the program. The application is the one the library registers
// itself; this program registers none.
//
// Frames are timed by a clock stepped here (1/60 s a frame; a slow device's
// 1/10 s at the table after the first turn) and picture loads finish in the
// frame that waits for them, so with the fixed seed the run repeats exactly.
// Touch points are the design positions of the nodes, mapped to the surface's
// pixels (origin top-left) through the exact fit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "JvmSupport.h"
#include "RendererHost.h"
#include "TempDir.h"
#include "framework/AdsConfig.h"
#include "gfx/Application.h"
#include "gfx/Director.h"
#include "gfx/EmbeddedHost.h"
#include "gfx/Menu.h"
#include "gfx/Node.h"
#include "gfx/PushButton.h"
#include "gfx/Scene.h"
#include "rules/FarkleAI.h"
#include "settings/GameSettings.h"
#include "table/Cube.h"
#include "table/GameScene.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kDesignWidth = 1024;
constexpr float kDesignHeight = 600;
// Its first draw is odd, so the menu tests the advertising key at each construction; the
// player's third turn farkles.
constexpr long kSeed = 20261231;
// At the table, after the first turn: the frames of a slow device, so that the run draws
// fewer frames in software.
constexpr double kSlowFrame = 1.0 / 10;

// The clock the frames are timed by, in seconds.

gfx::Node* runningScene() {
    return gfx::Director::instance().runningScene();
}

// Depth first, in child order: the first node below `root` (itself included) that `match`
// accepts, or null.
gfx::Node* findNode(gfx::Node* root, const std::function<bool(gfx::Node*)>& match) {
    if (!root) return nullptr;
    if (match(root)) return root;
    for (gfx::Node* child : root->children())
        if (gfx::Node* found = findNode(child, match)) return found;
    return nullptr;
}

gfx::Node* findType(gfx::Node* root, const std::string& type) {
    return findNode(root, [&](gfx::Node* n) { return type == n->typeName(); });
}

gfx::Node* findPicture(gfx::Node* root, const std::string& picture) {
    return findNode(root, [&](gfx::Node* n) { return n->pictureName() == picture; });
}

// The node that directly holds a label showing `text`.
gfx::Node* findCaptioned(gfx::Node* root, const std::string& text) {
    gfx::Node* label = findNode(root, [&](gfx::Node* n) {
        std::string shown;
        return n->textContent(&shown) && shown == text;
    });
    return label ? label->parent() : nullptr;
}

GameScene* runningTable() {
    return static_cast<GameScene*>(findNode(
        runningScene(), [](gfx::Node* n) { return dynamic_cast<GameScene*>(n) != nullptr; }));
}

// The middle of a node's content rectangle, in design units.
gfx::Vec2 middleOf(const gfx::Node* node) {
    const gfx::Size& size = node->contentSize();
    return node->toWorld(gfx::Vec2(size.width / 2, size.height / 2));
}

// Design units (origin lower left) to the surface's pixels (origin top left): the exact fit
// stretches each axis on its own.
gfx::Vec2 toPixels(gfx::Vec2 design) {
    return gfx::Vec2(design.x * kWidth / kDesignWidth,
                     (kDesignHeight - design.y) * kHeight / kDesignHeight);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "game.txt" as the table writes it at the start of a turn.
std::string savedGameText(int round, int seat, int players,
                          const std::vector<std::vector<int>>& scores) {
    std::ostringstream out;
    out << round << ' ' << seat << ' ' << players << '\n';
    for (const std::vector<int>& line : scores) {
        for (int entry : line) out << entry << ' ';
        out << '\n';
    }
    return out.str();
}

class WholeGame : public rendertest::SteppedGameTest {
  protected:
    void SetUp() override {
        SteppedGameTest::SetUp();
        if (HasFatalFailure()) return;
        gfx::setRandomSeedOverride(kSeed);
        ::mkdir(FARKLE_SCREENS_DIR, 0755);
    }
    void TearDown() override {
        gfx::clearRandomSeedOverride();
        SteppedGameTest::TearDown();
    }

    void tap(gfx::Vec2 design) {
        const gfx::Vec2 at = toPixels(design);
        host->tap(at.x, at.y);
    }
    void tap(const gfx::Node* node) {
        ASSERT_NE(node, nullptr);
        tap(middleOf(node));
    }

    void shot(const std::string& name) {
        EXPECT_TRUE(gfx::EmbeddedHost::instance().saveFrame(std::string(FARKLE_SCREENS_DIR) + "/" +
                                                            name + ".png"));
    }

    std::vector<std::string> hostCalls() {
        std::vector<std::string> calls;
        for (const std::u16string& call : jvmtest::drainCalls()) {
            std::string ascii;
            for (char16_t c : call) ascii += c < 0x80 ? char(c) : '?';
            calls.push_back(ascii);
        }
        return calls;
    }

    std::string savedGame() { return readFile(writable + "game.txt"); }

    ::test::TempDir data{"farkle-jvm"};
    const std::string writable = data.path();
};

// What the menu asks of the host each time it has finished appearing.
const std::vector<std::string> kMenuAppeared = {"isShelfOpenOnStartTrue()", "setMenuOpened()",
                                                "showShelf()", "showAmazonBannerFullscreen()"};
// From the rules to the table: each dialog hides the shelf while it is up, then the menu
// closes it at the start of its exit transition and again when it leaves the stage.
const std::vector<std::string> kMenuToTable = {"hideShelf()",     "showShelf()",     "hideShelf()",
                                               "showShelf()",     "setMenuClosed()", "hideShelf()",
                                               "setMenuClosed()", "hideShelf()"};

}  // namespace

TEST_F(WholeGame, HostPlaysFromTheSplashThroughHumanTurnsBackToTheMenuAndOut) {
    jvmtest::registerServerHelper();
    jvmtest::registerGameActivity();
    srand48(kSeed);
    ASSERT_EQ(lrand48() % 2, 1);
    const std::string testKey = "testKey(\"" + bv::adsApplicationKey() + "\")";

    host->setContext(writable, FARKLE_ASSET_DIR);
    host->init(kWidth, kHeight);
    ASSERT_TRUE(gfx::EmbeddedHost::instance().isStarted());
    EXPECT_TRUE(hostCalls().empty()) << "the splash comes first";

    {
        SCOPED_TRACE("the splash, then one switch to the menu");
        play(1.0);
        EXPECT_NE(findType(runningScene(), "LogoScene"), nullptr);
        shot("game-splash");
        EXPECT_EQ(hostCalls(), std::vector<std::string>{testKey})
            << "the menu is built behind the splash, and nothing else reaches the host";
        ASSERT_TRUE(
            playUntil([] { return findType(runningScene(), "MenuScene") != nullptr; }, 3.0));
        play(1.0);  // the 0.5 s tile fade and a moment of the menu
        EXPECT_EQ(findType(runningScene(), "LogoScene"), nullptr);
        EXPECT_EQ(hostCalls(), kMenuAppeared);
        shot("game-menu");
    }
    ASSERT_NE(findType(runningScene(), "MenuScene"), nullptr);

    {
        SCOPED_TRACE("Play on a first start shows the rules");
        tap(gfx::Vec2(175, 75));
        play(0.5);
        gfx::Node* help = findType(runningScene(), "HelpDialog");
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(findType(runningScene(), "PlayersDialog"), nullptr);
        shot("game-rules");
        tap(findPicture(help, "dialogs/x.png"));
        play(0.6);  // the dialog leaves, and the new-game dialog follows 0.2 s later
        EXPECT_EQ(findType(runningScene(), "HelpDialog"), nullptr);
        EXPECT_FALSE(GameSettings::isFirstStart());
    }
    {
        SCOPED_TRACE("the new-game dialog, then Start");
        gfx::Node* players = findType(runningScene(), "PlayersDialog");
        ASSERT_NE(players, nullptr);
        shot("game-new-game");
        EXPECT_FALSE(std::ifstream(writable + "game.txt").good());
        tap(findCaptioned(players, "Start"));
        play(1.0);  // the dialog leaves, the 0.5 s tile fade to the table
    }
    GameScene* table = runningTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(findType(runningScene(), "MenuScene"), nullptr);
    EXPECT_EQ(hostCalls(), kMenuToTable);
    // Seat 0 is the player, seat 1 the computer: the first turn is saved before anyone rolls.
    ASSERT_EQ(table->getPlayersCount(), 2);
    EXPECT_EQ(savedGame(), "0 0 2\n0 0 0 0 \n");

    std::vector<std::vector<int>> results = {{0, 0, 0, 0}};
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE("the player's turn " + std::to_string(turn + 1));
        ASSERT_EQ(table->getCurrentPlayer(), 0);
        const int round = table->getRound();
        ASSERT_EQ(round, turn);
        const double frame = turn == 0 ? kFrame : kSlowFrame;
        tap(table->getRollButton());
        // 1.0 s to the throw, the flight, 0.5 s to the judging.
        play(2.0, frame);
        if (table->getTurnScore() < 0) {  // a farkle: the turn passes by itself
            results[round][0] = -1;
        } else {
            // Hold every 1 and 5: each scores on its own, so the held dice always score.
            std::vector<int> held;
            for (int i = 0; i < 6; ++i) {
                Cube* die = table->getCube(i);
                if (die->isVisible() && !die->isHolded() && die->isOneOrFive()) {
                    tap(die);
                    play(0.4, frame);
                    EXPECT_TRUE(die->isHolded()) << "die " << i;
                    held.push_back(die->value);
                }
            }
            ASSERT_FALSE(held.empty()) << "this seed's rolls each hold a 1 or a 5";
            if (turn == 0) shot("game-table");
            // One roll a turn: the turn's points are those of the held dice.
            int counts[7] = {};
            bool straight = false, threePairs = false;
            const int banked = FarkleAI::getFarkleScore(counts, held, straight, threePairs);
            EXPECT_GT(banked, 0);
            EXPECT_EQ(table->getTurnScore(), banked);
            ASSERT_TRUE(table->getBankButton()->isVisible());
            tap(table->getBankButton());
            results[round][0] = banked;
            if (turn == 0) {
                SCOPED_TRACE("the host pauses: the bank waits until the game comes back");
                const std::string before = savedGame();
                host->pause();
                play(1.0, kSlowFrame);
                EXPECT_EQ(table->getCurrentPlayer(), 0);
                EXPECT_EQ(savedGame(), before);
                host->resume();
            }
        }
        // The computer's turn: the table saved the game when it passed the turn to it.
        ASSERT_TRUE(playUntil([&] { return table->getCurrentPlayer() == 1; }, 3.0, frame));
        play(0.1, frame);
        EXPECT_EQ(savedGame(), savedGameText(round, 1, 2, results));
        ASSERT_TRUE(playUntil([&] { return table->getCurrentPlayer() == 0; }, 60.0, kSlowFrame));
        play(0.1, kSlowFrame);
        // Seat 0 again, in a new round; the computer's result is what the table recorded.
        results[round][1] = table->getScores()[round][1];
        results.push_back({0, 0, 0, 0});
        EXPECT_EQ(table->getScores(), results);
        EXPECT_EQ(savedGame(), savedGameText(round + 1, 0, 2, results));
    }
    EXPECT_EQ(results[2][0], -1) << "the seed's run covers a farkle of the player";
    const std::string lastSaved = savedGame();

    {
        SCOPED_TRACE("the back key leaves the table for a new menu: a second advertisement");
        EXPECT_TRUE(host->keyDown(4));
        play(1.5);
        EXPECT_EQ(runningTable(), nullptr);
        ASSERT_NE(findType(runningScene(), "MenuScene"), nullptr);
        std::vector<std::string> expected = {testKey};
        expected.insert(expected.end(), kMenuAppeared.begin(), kMenuAppeared.end());
        EXPECT_EQ(hostCalls(), expected);
        EXPECT_EQ(savedGame(), lastSaved) << "leaving the table keeps the saved game";
        shot("game-menu-again");
    }
    {
        SCOPED_TRACE("the back key on the menu ends the program; the host hears it once");
        EXPECT_TRUE(host->keyDown(4));
        host->render();
        // The menu leaves the stage as the engine shuts down, and closes the shelf.
        EXPECT_EQ(hostCalls(),
                  (std::vector<std::string>{"setMenuClosed()", "hideShelf()", "endApplication()"}));
        EXPECT_FALSE(gfx::EmbeddedHost::instance().isStarted());
    }
    {
        SCOPED_TRACE("every native after the end does nothing");
        play(0.5);
        host->tap(640, 360);
        EXPECT_FALSE(host->keyDown(4));
        host->pause();
        host->resume();
        host->insertText("x");
        host->deleteBackward();
        host->init(kWidth, kHeight);
        host->render();
        EXPECT_FALSE(gfx::EmbeddedHost::instance().isStarted());
        EXPECT_TRUE(hostCalls().empty());
        EXPECT_EQ(savedGame(), lastSaved);
    }
}
