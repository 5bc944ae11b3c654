#include "UiTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/TextInput.h"
#include "storage/Paths.h"
#include "ui/BMFont.h"

namespace gfx::test {

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool writePicture(const std::string& path, int w, int h, uint32_t argb, int border,
                  uint32_t borderArgb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    if (border > 0) {
        SDL_FillRect(s, nullptr, borderArgb);
        SDL_Rect inner{border, border, w - 2 * border, h - 2 * border};
        SDL_FillRect(s, &inner, argb);
    } else {
        SDL_FillRect(s, nullptr, argb);
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

void UiTest::SetUp() {
    AutoreleasePool::instance().drain();
    refsAtStart = Ref::liveCount();
    char tmpl[] = "/tmp/gfx-ui-test-XXXXXX";
    char* dir = mkdtemp(tmpl);
    ASSERT_NE(dir, nullptr);
    assetDir = std::string(dir) + "/";
    Paths::clearAssetDirs();
    Paths::addAssetDir(assetDir);
    host = std::make_unique<HeadlessHost>();
    Director::instance().setDesignResolution(1024, 600);
    scene = Scene::create();
    layer = Layer::create();
    scene->addChild(layer);
    Director::instance().runWithScene(scene);
    host->advance(0);
}

uint32_t UiTest::pixelAt(float x, float y) const {
    return host->pixel(int(x), int(600 - 1 - y));
}

int UiTest::pixelsDifferentFrom(const Rect& r, uint32_t argb, int tolerance) const {
    int n = 0;
    for (int y = int(r.minY()); y < int(r.maxY()); ++y)
        for (int x = int(r.minX()); x < int(r.maxX()); ++x) {
            uint32_t p = pixelAt(float(x), float(y));
            if (std::abs(red(p) - red(argb)) > tolerance ||
                std::abs(green(p) - green(argb)) > tolerance ||
                std::abs(blue(p) - blue(argb)) > tolerance)
                ++n;
        }
    return n;
}

void UiTest::TearDown() {
    if (HasFailure() && host) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name() + ".png";
        host->screenshot(name);
    }
    host.reset();
    scene = nullptr;
    layer = nullptr;
    BMFont::clearCache();
    Paths::clearAssetDirs();
    std::error_code ignored;
    if (assetDir.rfind("/tmp/gfx-ui-test-", 0) == 0) std::filesystem::remove_all(assetDir, ignored);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Ref::liveCount(), refsAtStart) << "objects leaked or released too often";
}

}  // namespace gfx::test
