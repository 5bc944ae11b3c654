// gfx-gallery: every node kind and action of the engine on a few pages.
//
//   gfx-gallery [--page N] [engine options]
//   gfx-gallery --headless --page 2 --frames 60 --screenshot page2.png
//
// The pictures and the bitmap font are drawn at start into a temporary directory that is
// removed at exit; fonts come from DejaVu.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GalleryAssets.h"
#include "GalleryPages.h"
#include "gfx/Application.h"
#include "gfx/Director.h"
#include "gfx/Log.h"

namespace {

class GalleryApp : public gfx::Application {
  public:
    GalleryApp(std::string assetDir, int page) : assetDir_(std::move(assetDir)), page_(page) {}

    bool launched() override {
        gfx::Director& d = gfx::Director::instance();
        d.setDesignResolution(1024, 600);
        d.setFrameInterval(1.0f / 60);
        if (!gfx::gallery::prepareAssets(assetDir_)) return false;
        d.runWithScene(gfx::gallery::createPage(page_));
        return true;
    }
    std::string title() const override { return "gfx gallery"; }
    std::string programName() const override { return "gfx-gallery"; }

  private:
    std::string assetDir_;
    int page_;
};

}  // namespace

int main(int argc, char** argv) {
    // --page N is the gallery's own; everything else goes to the engine's runner.
    int page = 0;
    bool help = false;
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--page") == 0) {
            char* end = nullptr;
            long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : -1;
            if (i + 1 >= argc || *end || n < 1 || n > gfx::gallery::kPageCount) {
                std::fprintf(stderr, "gfx-gallery: --page needs a page number from 1 to %d\n",
                             gfx::gallery::kPageCount);
                return 2;
            }
            page = int(n) - 1;
            ++i;
        } else {
            help = help || std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
            args.push_back(argv[i]);
        }
    }
    args.push_back(nullptr);
    if (help) {
        GalleryApp app("", 0);
        int status = gfx::runApplication(app, int(args.size()) - 1, args.data());
        std::printf("  --page N               start on page N (1 to %d)\n",
                    gfx::gallery::kPageCount);
        return status;
    }

    char pattern[] = "/tmp/gfx-gallery-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) {
        std::perror("gfx-gallery: temporary directory");
        return 1;
    }
    int status;
    {
        GalleryApp app(dir, page);
        status = gfx::runApplication(app, int(args.size()) - 1, args.data());
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return status;
}
