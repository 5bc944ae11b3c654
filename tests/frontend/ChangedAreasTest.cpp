// Frames that draw again only where they differ from the one before give the picture a full
// redraw gives, pixel for pixel, over the game as a player sees it: the splash and its fade,
// the menu's stars, the dialogs, and a table of two computer seats playing.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "MenuTestSupport.h"
#include "frontend/FarkleApplication.h"
#include "gfx/Director.h"
#include "gfx/Renderer.h"

namespace frontend_test {
namespace {

class ChangedAreas : public MenuSceneTest {
  protected:
    std::vector<uint32_t> picture() const {
        std::vector<uint32_t> all;
        all.reserve(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) all.push_back(host->pixel(x, y));
        return all;
    }

    // `seconds` of frames, each drawn as the driver draws it and then compared with the
    // same frame drawn whole.
    void play(float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
            host->renderFrame(1.0f / 60);
            gfx::Renderer& r = host->renderer();
            ++frames;
            if (r.redrawnPixels() < width * height) ++partial;
            if (r.redrawnPixels() == 0) ++unchanged;
            largest = std::max(largest, r.redrawnPixels());
            const std::vector<uint32_t> drawn = picture();
            r.forgetFrame();
            host->drawFrame();
            ASSERT_EQ(r.redrawnPixels(), width * height);
            const std::vector<uint32_t> whole = picture();
            size_t differing = 0;
            for (size_t p = 0; p < drawn.size(); ++p) differing += drawn[p] != whole[p];
            ASSERT_EQ(differing, 0u) << "frame " << frames << " at " << when;
        }
    }

    void tapThenPlay(float x, float y, float seconds) {
        host->tap(x, y);
        play(seconds);
    }

    int width = 1024, height = 600;
    int frames = 0, partial = 0, unchanged = 0;
    int largest = 0;  // pixels, of the frames drawn as the driver draws them
    const char* when = "";
};

TEST_F(ChangedAreas, EveryFrameOfAGameIsTheOneAFullRedrawGives) {
    // A surface smaller than the design: pictures are scaled, edges fall between pixels.
    width = 512;
    height = 300;
    host->resize(width, height);
    FarkleApplication app;
    ASSERT_TRUE(app.launched());
    when = "the splash";
    play(2.8f);
    when = "the menu";
    play(1.0f);
    when = "the rules";
    tapThenPlay(175, 75, 1.0f);
    host->backKey();
    when = "the new-game dialog";
    play(1.0f);
    tapThenPlay(723, 380, 0.5f);  // the first seat becomes a computer
    when = "the table";
    tapThenPlay(635, 125, 12.0f);
    // Most frames redraw a part of the picture only; some change nothing at all.
    EXPECT_GT(partial, frames / 2) << frames << " frames";
    EXPECT_GT(unchanged, 0);
}

TEST_F(ChangedAreas, TheMenuRedrawsOnlyAroundItsStars) {
    FarkleApplication app;
    ASSERT_TRUE(app.launched());
    host->step(3.0f);
    host->renderFrame(1.0f / 60);
    frames = partial = 0;
    when = "the menu at the design size";
    play(2.0f);
    EXPECT_EQ(partial, frames);
    // Both stars, and what they turn over, are a small part of the screen.
    EXPECT_LT(largest, width * height / 10);
    EXPECT_GT(largest, 0);
}

// As a window draws: into a picture the renderer keeps, copied to the window's buffer. Each
// frame drawn straight into the surface instead is the same picture, the fade included.
TEST_F(ChangedAreas, AKeptFrameCopiedOutShowsWhatDrawingStraightShows) {
    gfx::Renderer& r = host->renderer();
    FarkleApplication app;
    ASSERT_TRUE(app.launched());
    host->step(1.8f);
    for (int i = 0; i < 60; ++i) {  // the fade (2.0 to 2.5 s) and the menu after it
        r.keepOwnFrame(true);
        host->renderFrame(1.0f / 60);
        const std::vector<uint32_t> kept = picture();
        r.keepOwnFrame(false);
        host->drawFrame();
        const std::vector<uint32_t> straight = picture();
        size_t differing = 0;
        for (size_t p = 0; p < kept.size(); ++p) differing += kept[p] != straight[p];
        ASSERT_EQ(differing, 0u) << "frame " << i;
    }
}

}  // namespace
}  // namespace frontend_test
