// gfx-gallery: every node kind and action of the engine on a few pages.
//
//   gfx-gallery [--page N] [engine options]
//   gfx-gallery --headless --page 2 --frames 60 --screenshot page2.png
//
// The pictures and the bitmap font are drawn at start into a temporary directory that is
// removed at exit; fonts come from DejaVu.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GalleryAssets.h"
#include "GalleryPages.h"
#include "ToolArgs.h"
#include "gfx/Application.h"
#include "gfx/Director.h"
#include "gfx/Log.h"

namespace {

class GalleryApp : public gfx::Application {
  public:
    ~GalleryApp() override {
        std::error_code ignored;
        if (!assetDir_.empty()) std::filesystem::remove_all(assetDir_, ignored);
    }

    bool launched() override {
        gfx::Director& d = gfx::Director::instance();
        d.setDesignResolution(1024, 600);
        d.setFrameInterval(1.0f / 60);
        char pattern[] = "/tmp/gfx-gallery-XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (!dir) {
            gfx::warn("gfx-gallery: cannot make a temporary directory");
            return false;
        }
        assetDir_ = dir;
        if (!gfx::gallery::prepareAssets(assetDir_)) return false;
        d.runWithScene(gfx::gallery::createPage(page_));
        return true;
    }
    std::string title() const override { return "gfx gallery"; }
    std::string programName() const override { return "gfx-gallery"; }
    std::vector<gfx::ProgramOption> programOptions() override {
        const std::string pages = std::to_string(gfx::gallery::kPageCount);
        return {
            {"--page", "N", "start on page N (1 to " + pages + ")", [this](const std::string& v) {
                 long n = 0;
                 std::string error;
                 if (!parseRangedNumber("--page", v, 1, gfx::gallery::kPageCount, &n, &error))
                     return error;
                 page_ = int(n) - 1;
                 return std::string();
             }}};
    }

  private:
    std::string assetDir_;  // the generated pictures and font, removed at exit
    int page_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    GalleryApp app;
    return gfx::runApplication(app, argc, argv);
}
