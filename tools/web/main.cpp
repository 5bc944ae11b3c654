// farkle-web: the game in a browser page.
//
// Content: packed beside the program (farkle.data) and mounted at /content/ before main runs.
// Settings and the saved game: /farkle/, kept in the browser's IndexedDB (the engine's web
// driver). The page passes the game's options as the program's arguments (index.html takes
// them from the address: ?seed=N, ?speak).

#include <string>
#include <vector>

#include "DesktopLinks.h"
#include "DesktopLinksConfig.h"
#include "frontend/FarkleApplication.h"
#include "frontend/HelpDialog.h"
#include "gfx/ContentCheck.h"
#include "gfx/Paths.h"
#include "settings/GameSettings.h"

namespace {

constexpr const char* kContentDir = "/content/";
constexpr const char* kDataDir = "/farkle/";

class WebFarkle : public FarkleApplication {
  public:
    bool launched() override {
        if (speak_) GameSettings::setSpeechOn(true);
        return FarkleApplication::launched();
    }
    std::vector<gfx::ProgramOption> programOptions() override {
        return {{"--speak", "", "speech on from the start (it stays on, as the switch does)",
                 [this](const std::string&) {
                     speak_ = true;
                     return std::string();
                 }}};
    }
    std::string startupProblem() override { return contentProblem; }
    std::string contentProblem;

  private:
    bool speak_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    static WebFarkle app;  // outlives main: the browser's frame callback runs it after
    HelpDialog::setShowsKeys(true);
    static DesktopLinks links(kMoreGamesAddress, kFeedbackAddress);
    bv::setHostBridge(&links);
    gfx::Paths::addAssetDir(kContentDir);
    const std::string damaged = gfx::checkContent(kContentDir);
    if (!damaged.empty()) app.contentProblem = "the game content is damaged: " + damaged;
    std::vector<char*> args(argv, argv + argc);
    std::string dataDirOption = "--data-dir", dataDir = kDataDir;
    args.push_back(dataDirOption.data());
    args.push_back(dataDir.data());
    return gfx::runApplication(app, int(args.size()), args.data());
}
