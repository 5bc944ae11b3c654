// farkle: the game in a window (or headless for scripts and screenshots).
//
// Content: an installed program reads it from <prefix>/share/farkle/, a program in a build
// tree from <build>/assets/, both found next to the program's own file. Without content the
// program names the places it looked and exits with status 2; so it does, naming the file, when
// a file of the content's manifest is missing, unreadable or not what it should be (a message
// box as well when a window was asked for).

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ContentDir.h"
#include "DesktopLinks.h"
#include "DesktopLinksConfig.h"
#include "frontend/FarkleApplication.h"
#include "frontend/HelpDialog.h"
#include "gfx/ContentCheck.h"
#include "gfx/Paths.h"
#include "gfx/Speech.h"
#include "gfx/SpeechDispatcher.h"
#include "settings/GameSettings.h"

namespace {

// Settings and the saved game live in the writable directory; when it cannot be used the
// game still runs, on defaults kept in memory.
void checkDataDir() {
    std::string dir = gfx::Paths::writableDir();
    std::string probe = dir + ".farkle-write-test";
    bool usable = gfx::Paths::makeDirs(dir) && gfx::Paths::writeFileAtomically(probe, "ok\n");
    if (usable) {
        unlink(probe.c_str());
        return;
    }
    std::fprintf(stderr,
                 "farkle: cannot write to the data directory %s: %s\n"
                 "farkle: playing on default settings; nothing will be saved\n",
                 dir.c_str(), std::strerror(errno));
}

class DesktopFarkle : public FarkleApplication {
  public:
    std::string helpNotes() const override {
        return "Keys in the window:\n"
               "  Tab, Shift+Tab, arrows   move the focus ring over buttons (menu, dialogs)\n"
               "  Enter or Space           press the focused button; on the table: roll\n"
               "  B                        bank the turn's points\n"
               "  Left, Right              pick one of the dice that can be held or released\n"
               "  Up, Down                 hold or release the picked die\n"
               "  D, T, P                  say the dice, every total, the points set aside\n"
               "  C                        say the coach's advice and the chances\n"
               "  H                        the rules (How to play)\n"
               "  Ctrl+S                   speech on or off (anywhere)\n"
               "  Up, Down in the rules    scroll them\n"
               "  Esc                      back: close a dialog, leave the table, quit\n"
               "\nREADME.md is in the source's top folder and, installed, in share/doc/farkle/.\n";
    }
    bool launched() override {
        checkDataDir();
        if (speak_) GameSettings::setSpeechOn(true);
        return FarkleApplication::launched();
    }
    std::vector<gfx::ProgramOption> programOptions() override {
        return {{"--fullscreen", "", "open the window filling the screen",
                 [this](const std::string&) {
                     fullscreen_ = true;
                     return std::string();
                 }},
                {"--speak", "", "speech on from the start (it stays on, as the switch does)",
                 [this](const std::string&) {
                     speak_ = true;
                     return std::string();
                 }},
                {"--speech-log", "FILE", "write every line said to FILE, one a line, as it is said",
                 [](const std::string& path) {
                     return gfx::Speech::instance().setLogFile(path)
                                ? std::string()
                                : "--speech-log: cannot write " + path;
                 }}};
    }
    bool startsFullscreen() const override { return fullscreen_; }
    std::string startupProblem() override { return contentProblem; }
    std::string contentProblem;

  private:
    bool fullscreen_ = false;
    bool speak_ = false;
};

bool wantsHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    DesktopFarkle app;
    HelpDialog::setShowsKeys(true);
    DesktopLinks links(kMoreGamesAddress, kFeedbackAddress);
    bv::setHostBridge(&links);
    gfx::Speech::setServiceOpener(gfx::openSpeechDispatcher);
    if (!wantsHelp(argc, argv)) {
        std::vector<std::string> looked;
        std::string content = findContentDir(&looked);
        if (content.empty()) {
            std::fprintf(stderr, "farkle: game content not found; looked in:\n");
            for (const std::string& dir : looked) std::fprintf(stderr, "  %s\n", dir.c_str());
            return 2;
        }
        gfx::Paths::addAssetDir(content);
        const std::string damaged = gfx::checkContent(content);
        if (!damaged.empty())
            app.contentProblem = "the game content is damaged: " + damaged + "; reinstall the game";
    }
    return gfx::runApplication(app, argc, argv);
}
