/*
 * Writes solid-colour test pictures and lets scene tests press keys, then check the drawn pixels
 * and recorded speech. Key presses go to the host one at a time, with the caller's step after each
 * to advance the scene. Pixel checks read back the host's frame, so they need a live host.
 */
#include "HeadlessSceneTest.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "EngineUnitTest.h"
#include "gfx/Keys.h"
#include "gfx/Paths.h"
#include "gfx/Ref.h"
#include "gfx/Speech.h"

namespace gfx::test {

bool writePicture(const std::string& path, int w, int h, uint32_t argb, int border,
                  uint32_t borderArgb, uint32_t cornerArgb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    if (border > 0) {
        SDL_FillRect(s, nullptr, borderArgb);
        SDL_Rect inner{border, border, w - 2 * border, h - 2 * border};
        SDL_FillRect(s, &inner, argb);
    } else {
        SDL_FillRect(s, nullptr, argb);
    }
    // Painted last, so it also covers the border in that quarter. Odd sizes round down: a 5 x 5
    // picture gets a 2 x 2 corner.
    if (cornerArgb) {
        SDL_Rect quarter{0, 0, w / 2, h / 2};
        SDL_FillRect(s, &quarter, cornerArgb);
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

void HeadlessSceneTest::saveFrameIfFailed() {
    if (!HasFailure() || !host) return;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    host->screenshot(std::string(info->test_suite_name()) + "." + info->name() + ".png");
}

uint32_t HeadlessSceneTest::pixelAt(float x, float y) const {
    // Design y runs up and rows run down, so y 0 reads row 599 and y 599 reads row 0.
    return host->pixel(int(x), int(600 - 1 - y));
}

int HeadlessSceneTest::pixelsDifferentFrom(const Rect& r, uint32_t argb, int tolerance) const {
    int n = 0;
    // The upper edges are left out: x from 10 to 12 reads columns 10 and 11. Alpha is not
    // compared.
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

void HeadlessSceneTest::TearDown() {
    // The frame must be saved first, because the base TearDown destroys the host that holds it.
    saveFrameIfFailed();
    EngineFixture::TearDown();
}

void HeadlessSceneTest::pressKeys(const std::string& names, const std::function<void()>& after) {
    size_t at = 0;
    while (at < names.size()) {
        size_t end = names.find(' ', at);
        if (end == std::string::npos) end = names.size();
        const std::string name = names.substr(at, end - at);
        KeyEvent e;
        if (!parseKeyName(name, &e)) {
            ADD_FAILURE() << "unknown key " << name;
            return;
        }
        host->key(e);
        after();
        // Steps over the blank. After the last name this lands one past the end, which stops the
        // loop.
        at = end + 1;
    }
}

std::vector<std::string> HeadlessSceneTest::takeSaid() {
    std::vector<std::string> lines;
    for (const Utterance& u : Speech::instance().recorded()) lines.push_back(u.text);
    Speech::instance().clearRecorded();
    return lines;
}

}  // namespace gfx::test
