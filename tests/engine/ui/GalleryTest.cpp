#include "GalleryAssets.h"
#include "GalleryPages.h"
#include "UiTestSupport.h"

namespace gfx::test {
namespace {

// The gallery's pages, rendered headless as the program would after one second.
class SceneGallery : public UiTest {
  protected:
    void show(int page) {
        ASSERT_TRUE(gallery::prepareAssets(assetDir));
        Director::instance().replaceScene(gallery::createPage(page));
        host->step(1.0f);
        host->drawFrame();
    }
    static constexpr uint32_t kFelt = 0xFF125234;
};

TEST_F(SceneGallery, LabelsPageShowsTitleTextAndPanels) {
    show(1);
    EXPECT_TRUE(host->findLabelText("Labels and nine-slice sprites"));
    // The felt shows in an empty corner; the title, the bitmap-font headline, the wrapped
    // TrueType block and the panels draw where they belong.
    EXPECT_EQ(pixelsDifferentFrom(Rect(0, 520, 60, 20), kFelt, 4), 0);
    EXPECT_GT(pixelsDifferentFrom(Rect(300, 550, 420, 30), kFelt), 1500);   // title
    EXPECT_GT(pixelsDifferentFrom(Rect(400, 440, 230, 60), kFelt), 3000);   // FARKLE!
    EXPECT_GT(pixelsDifferentFrom(Rect(40, 260, 260, 50), kFelt), 800);     // wrapped text
    EXPECT_GT(pixelsDifferentFrom(Rect(700, 260, 300, 80), kFelt), 20000);  // the big panel
}

TEST_F(SceneGallery, ScrollPageClipsItsList) {
    show(3);
    EXPECT_TRUE(host->findLabelText("Row 1"));
    EXPECT_GT(pixelsDifferentFrom(Rect(70, 120, 320, 380), kFelt), 60000);  // the rows
    // Just below the view (y 110) the rows are clipped away: only the frame's dim fill.
    EXPECT_EQ(pixelsDifferentFrom(Rect(80, 104, 300, 5), kFelt, 40), 0);
}

TEST_F(SceneGallery, NextArrowFadesToTheNextPage) {
    show(0);
    host->tap(880, 28);
    host->step(0.25f);
    host->drawFrame();
    host->step(0.5f);
    EXPECT_TRUE(host->findLabelText("Labels and nine-slice sprites"));
    EXPECT_FALSE(host->findLabelText("Sprites and actions"));
}

}  // namespace
}  // namespace gfx::test
