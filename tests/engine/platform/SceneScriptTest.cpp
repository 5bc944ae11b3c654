/*
 * Runs small text scripts against a live headless scene and checks their effect on it, their exit
 * status and their error message. The fixture puts a Screen on stage that records taps, drags,
 * keys and typed text, and run() feeds a script to a new ScriptRunner. Status 0 means the script
 * passed, 1 that an expect or said did not hold, and 2 that a line or file could not be carried
 * out. Later tests also look at the files that shot and dump leave on disk.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "gfx/Actions.h"
#include "gfx/Layer.h"
#include "gfx/Log.h"
#include "gfx/Speech.h"
#include "gfx/Sprite.h"
#include "gfx/TextInput.h"
#include "gfx/Texture.h"
#include "platform/headless/ScriptRunner.h"

namespace gfx::test {
namespace {

// A small screen: a button-like layer counting taps inside (100..200, 100..200), drags,
// the back key, and a text box.
struct Screen : Layer, TextInputTarget {
    int taps = 0, backs = 0, returns = 0;
    Vec2 dragEnd;
    std::string typed;
    TextNode* label = nullptr;
    // Claims touches wherever they land, so touchEnded also hears of those outside the button and
    // can record where a drag ended.
    bool touchBegan(const Touch& t) override { return true; }
    void touchEnded(const Touch& t) override {
        if (Rect(100, 100, 100, 100).contains(t.location)) ++taps;
        dragEnd = t.location;
    }
    void backKeyPressed() override { ++backs; }
    void insertText(const std::string& s) override { typed += s; }
    void deleteBackward() override {}
    void returnKey() override {
        ++returns;
        // Typed text reaches the label only here, so a script can see it with expect only after
        // "key return".
        label->text = typed;
    }
};

class SceneScript : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        screen = new Screen;
        screen->init();
        screen->autorelease();
        scene->addChild(screen);
        screen->setTouchEnabled(true);
        screen->setBackKeyEnabled(true);
        screen->label = TextNode::create("Round: 1");
        screen->addChild(screen->label);
        // Without the focus the script's text and return key would not reach the screen.
        TextInput::focus(screen);
        setLogQuiet(true);
    }
    void TearDown() override {
        setLogQuiet(false);
        // The focus is taken away before the base class tears the scene down, so it does not stay
        // on a screen that is going away.
        TextInput::focus(nullptr);
        EngineTest::TearDown();
    }
    // Builds a new runner for each call, so nothing a runner remembers carries over, while the
    // scene and the Screen's counters do. The runner's message is kept for the test to compare
    // after the runner is gone.
    int run(const std::string& script) {
        std::istringstream in(script);
        ScriptRunner r(*host);
        int status = r.run(in, "t.script");
        message = r.message();
        return status;
    }
    Screen* screen = nullptr;
    std::string message;
};

TEST_F(SceneScript, CommandsDriveTheScene) {
    EXPECT_EQ(run("# comment\n"
                  "\n"
                  "tap 150 150\n"
                  "tap 50 50\n"
                  "drag 10 10 300 400 0.5\n"
                  "key back\n"
                  "text Hello  world\n"
                  "key return\n"
                  "expect Hello  world\n"
                  "expect Round: 1\n"),
              1);  // the label now shows the typed text, not the round
    EXPECT_EQ(screen->taps, 1);
    EXPECT_EQ(screen->dragEnd, Vec2(300, 400));
    EXPECT_EQ(screen->backs, 1);
    EXPECT_EQ(screen->typed, "Hello  world");
    EXPECT_EQ(screen->returns, 1);
    EXPECT_EQ(message, "t.script:10: expect failed: no visible label shows \"Round: 1\"");
}

TEST_F(SceneScript, WaitAdvancesTheClockInSixtiethsWithoutDrawing) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(act::moveBy(2, {120, 0}));
    unsigned long frames = Director::instance().frameCount();
    EXPECT_EQ(run("wait 1\nwait 0.5\n"), 0);
    // 1 s and 0.5 s make 60 + 30 = 90 frames. The node moves 120 units in 2 s, so it stands at x =
    // 90 after 1.5 s, give or take float rounding over the steps.
    EXPECT_EQ(Director::instance().frameCount() - frames, 90u);
    EXPECT_NEAR(n->x(), 90, 0.01);
}

TEST_F(SceneScript, ExpectSeesOnlyVisibleOpaqueLabels) {
    TextNode* banner = TextNode::create("FARKLE!");
    banner->setOpacity(0);
    scene->addChild(banner);
    TextNode* hidden = TextNode::create("Hidden");
    Node* box = Node::create();
    box->setVisible(false);
    box->addChild(hidden);
    scene->addChild(box);
    TextNode* lines = TextNode::create("Megabot\nLast Chance Turn");
    scene->addChild(lines);
    TextNode* framed = TextNode::create(" 150 ");
    scene->addChild(framed);
    EXPECT_EQ(run("expect FARKLE!\n"), 1);
    EXPECT_EQ(run("expect Hidden\n"), 1);
    // One whole line of a label with several is enough for a match, and the spaces around " 150 "
    // do not count.
    EXPECT_EQ(run("expect Last Chance Turn\nexpect 150\n"), 0);
    banner->setOpacity(255);
    EXPECT_EQ(run("expect FARKLE!\n"), 0);
}

// A said matches part of a line and moves on past it, so "turn" is found in the second line and "1
// 5" in the third. After "Rolled" has matched the last line, "Round" fails although the first line
// holds it, and the message says that nothing followed. When nothing has matched yet, the message
// quotes the last line instead.
TEST_F(SceneScript, SaidChecksTheLinesSaidInTheirOrder) {
    Speech::instance().setEnabled(true);
    Speech::instance().say("Round 1");
    Speech::instance().queue("Megabot's turn");
    Speech::instance().queue("Rolled 1 5 3");
    EXPECT_EQ(run("said Round 1\nsaid turn\nsaid 1 5\n"), 0);
    EXPECT_EQ(run("said Rolled\nsaid Round\n"), 1);  // each run starts from the first line
    EXPECT_EQ(message,
              "t.script:2: said failed: no line said holds \"Round\" (nothing said since the "
              "last match)");
    EXPECT_EQ(run("said Superbot\n"), 1);
    EXPECT_EQ(message,
              "t.script:1: said failed: no line said holds \"Superbot\" (the last line said: "
              "\"Rolled 1 5 3\")");
    EXPECT_EQ(run("said\n"), 2);
}

// Malformed commands give status 2, apart from the 1 of an expectation that fails. The number
// cases differ on purpose: 1e30 still fits a float and is turned down by the 3600 second limit,
// while 1e39 is beyond float range and counts as no number at all, hence the usage message.
TEST_F(SceneScript, BadLinesAreErrorsWithTheirLineNumber) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"wait 1\njump 3\n", "t.script:2: unknown command: jump"},
        {"wait\n", "t.script:1: usage: wait SECONDS"},
        {"wait -1\n", "t.script:1: usage: wait SECONDS"},
        {"tap 1 x\n", "t.script:1: usage: tap X Y"},
        {"tap 1 2 3\n", "t.script:1: usage: tap X Y"},
        {"drag 1 2 3 4\n", "t.script:1: usage: drag X1 Y1 X2 Y2 SECONDS"},
        {"key home\n", "t.script:1: unknown key: home"},
        {"# ok\n\nshot\n", "t.script:3: usage: shot FILE"},
        {"expect\n", "t.script:1: usage: expect TEXT"},
        {"wait 3601\n", "t.script:1: wait: at most 3600 seconds"},
        {"wait 1e30\n", "t.script:1: wait: at most 3600 seconds"},
        {"drag 1 2 3 4 86400\n", "t.script:1: drag: at most 3600 seconds"},
        {"tap 1e39 2\n", "t.script:1: usage: tap X Y"},
        {"wait 1 # then\ntap 1 2 extra # comment\n", "t.script:2: usage: tap X Y"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.script), 2) << c.script;
        EXPECT_EQ(message, c.message);
    }
}

TEST_F(SceneScript, ShotAndDumpWriteFiles) {
    ASSERT_TRUE(writePng(assetDir + "die.png", 30, 30, 0xffffffff));
    Sprite* die = Sprite::create("die.png");
    die->setPosition(300, 200);
    die->setTag(170);
    // Repeats forever so that the dump still finds an action running; after the 0.5 s wait, 90
    // degrees a second has turned the die by 45.
    die->runAction(act::repeatForever(act::rotateBy(1, 90)));
    scene->addChild(die, 3);
    std::string shot = assetDir + "s.png", dump = assetDir + "d.json";
    EXPECT_EQ(run("wait 0.5\nshot " + shot + "\ndump " + dump + "\n"), 0);
    // The shot was written into the asset directory, so loading it by its bare name shows that the
    // file is a picture the engine can read.
    EXPECT_NE(TextureCache::instance().get("s.png"), nullptr);
    std::ifstream in(dump);
    std::stringstream json;
    json << in.rdbuf();
    std::string s = json.str();
    for (const char* field :
         {"\"class\":\"Scene\"", "\"class\":\"Sprite\"", "\"class\":\"test::TextNode\"",
          "\"kind\":\"TextNode\"", "\"tag\":170", "\"picture\":\"die.png\"",
          "\"position\":{\"x\":300,\"y\":200}", "\"rotation\":45", "\"zOrder\":3",
          "\"actionsRunning\":true", "\"text\":\"Round: 1\"", "\"anchor\":{\"x\":0.5,\"y\":0.5}",
          "\"size\":{\"width\":30,\"height\":30}", "\"opacity\":255", "\"visible\":true",
          "\"scale\":{\"x\":1,\"y\":1}", "\"children\":["})
        EXPECT_NE(s.find(field), std::string::npos) << field << "\n" << s;
}

TEST_F(SceneScript, UnreadableScriptFileIsAnError) {
    EXPECT_EQ(runScriptFile(*host, assetDir + "missing.script"), 2);
    // A directory opens as a stream but reads nothing: it is no script either.
    EXPECT_EQ(runScriptFile(*host, assetDir), 2);
}

TEST_F(SceneScript, CommentsMayFollowACommand) {
    // The words after # must not count as arguments, or the tap would fail with its usage message.
    // A tab before the # and a # with nothing after it are covered too.
    EXPECT_EQ(run("wait 0.5 # half a second\ntap 150 150\t# inside\nkey back #\n"), 0);
    EXPECT_EQ(screen->taps, 1);
    EXPECT_EQ(screen->backs, 1);
}

TEST_F(SceneScript, ShotThatCannotBeWrittenWhollyFailsAndLeavesNoPicture) {
    std::string shot = assetDir + "full.png";
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error that the shot command can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so the process may raise the soft limit
    // again afterwards.
    small.rlim_cur = 200;  // a disk that fills after 200 bytes
    setrlimit(RLIMIT_FSIZE, &small);
    int status = run("shot " + shot + "\n");
    // Restored before any check, because the limit holds for the whole process and would also cut
    // short files written by the test run itself.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(message, "t.script:1: cannot save " + shot);
    struct stat st;
    EXPECT_NE(stat(shot.c_str(), &st), 0) << "a truncated picture was left";
    // Looks for "full" anywhere in the names, so a partly written file left under a longer name is
    // caught as well.
    for (const auto& entry : std::filesystem::directory_iterator(assetDir))
        EXPECT_EQ(entry.path().filename().string().find("full"), std::string::npos)
            << "left behind: " << entry.path();
}

// A path held by something other than a regular file (a FIFO stands in for a device node) is
// refused and left as it was; a symbolic link to a regular file is written through.
TEST_F(SceneScript, ShotAndDumpLeaveAnythingButARegularFileAlone) {
    const std::string fifo = assetDir + "pipe", folder = assetDir + "folder";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // Nobody reads from the FIFO, so a command that simply opened it for writing would block and
    // the test would hang instead of failing.
    for (const std::string& target : {fifo, folder}) {
        for (const char* command : {"shot ", "dump "}) {
            EXPECT_EQ(run(command + target + "\n"), 2) << command << target;
            struct stat st;
            // lstat looks at the entry itself and follows no link, so a target replaced by a link
            // would be noticed.
            ASSERT_EQ(lstat(target.c_str(), &st), 0) << target;
            EXPECT_TRUE(target == fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode)) << target;
        }
    }
    const std::string real = assetDir + "real.json", link = assetDir + "link.json";
    std::ofstream(real) << "old";
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    EXPECT_EQ(run("dump " + link + "\n"), 0);
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    // The link must still be a link, with the new dump in the file it points to. Writing a new
    // file over the link's own name would fail both checks.
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    std::ifstream in(real);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"class\":\"Scene\""), std::string::npos) << text;
}

}  // namespace
}  // namespace gfx::test
