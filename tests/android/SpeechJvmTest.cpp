// Speech through libfarkle_jni.so in a real JVM: with the switch on, the game's lines reach the
// host's speak(text, interrupt), which announces them for the system's screen reader. The
// application is the one the library registers; the splash, the menu, Play on a first start (the
// rules), the back key to the new-game dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "JvmSupport.h"
#include "RendererHost.h"
#include "TempDir.h"
#include "gfx/Director.h"
#include "gfx/EmbeddedHost.h"
#include "gfx/Node.h"
#include "gfx/Scene.h"
#include "gfx/Speech.h"
#include "settings/GameSettings.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 600;
constexpr int kAndroidBackKey = 4;

bool showing(const char* type) {
    std::function<bool(gfx::Node*)> find = [&](gfx::Node* n) {
        if (std::string(n->typeName()) == type) return true;
        for (gfx::Node* child : n->children())
            if (find(child)) return true;
        return false;
    };
    gfx::Node* scene = gfx::Director::instance().runningScene();
    return scene && find(scene);
}

class SpeechThroughTheHost : public rendertest::SteppedGameTest {
  protected:
    // The host's speak calls since the last look; the other calls are left out.
    std::vector<std::string> spoken() {
        std::vector<std::string> lines;
        for (const std::u16string& call : jvmtest::drainCalls()) {
            std::string ascii;
            for (char16_t c : call) ascii += c < 0x80 ? char(c) : '?';
            if (ascii.rfind("speak(", 0) == 0) lines.push_back(ascii);
        }
        return lines;
    }

    ::test::TempDir data{"farkle-speech-jvm"};
    const std::string writable = data.path();
};

TEST_F(SpeechThroughTheHost, TheGamesLinesReachTheHostsScreenReader) {
    jvmtest::registerServerHelper();
    jvmtest::registerGameActivity();
    host->setContext(writable, FARKLE_ASSET_DIR);
    GameSettings::setSpeechOn(true);  // as the player left it
    host->init(kWidth, kHeight);
    ASSERT_TRUE(gfx::EmbeddedHost::instance().isStarted());

    ASSERT_TRUE(playUntil([] { return showing("MenuScene"); }, 4.0));
    play(1.0);
    EXPECT_EQ(spoken(), std::vector<std::string>{"speak(\"Farkle, main menu. Tab moves between "
                                                 "the buttons, Enter presses.\", true)"});

    // Play on a first start: the rules; the back key: the new-game dialog.
    host->tap(175, 600 - 75);
    ASSERT_TRUE(playUntil([] { return showing("HelpDialog"); }, 1.0));
    play(0.5);
    EXPECT_EQ(spoken(), std::vector<std::string>{
                            "speak(\"How to play. Down reads the rules a line at a time, Up the "
                            "line before, Escape closes them.\", true)"});
    EXPECT_TRUE(host->keyDown(kAndroidBackKey));
    ASSERT_TRUE(playUntil([] { return showing("PlayersDialog"); }, 2.0));
    play(0.5);
    EXPECT_EQ(spoken(), std::vector<std::string>{"speak(\"New Game, 2 players: Player 1, human; "
                                                 "Player 2, computer, Superbot\", true)"});

    // Off: nothing more reaches the host.
    GameSettings::setSpeechOn(false);
    gfx::Speech::instance().setEnabled(false);
    EXPECT_TRUE(host->keyDown(kAndroidBackKey));
    play(1.0);
    EXPECT_TRUE(spoken().empty());
}

}  // namespace
