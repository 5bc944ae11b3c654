// "More games" and "Feedback" on the desktop: the addresses the build gave, opened in the
// desktop's opener, and nothing offered without one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopLinks.h"
#include "framework/BVServerHelper.h"
#include "gfx/AddressOpener.h"

namespace {

// Swaps the desktop's opener for a recorder, so the tests see which addresses would be opened
// without launching anything. A test installs a local DesktopLinks as the host bridge, calls
// BVServerHelper's static functions and compares what the recorder collected. Opener and bridge
// both outlive a test, so each is reset after it.
class DesktopLinksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gfx::setAddressOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
    }
    void TearDown() override {
        // The bridge was given the address of a test's local DesktopLinks, already destroyed by
        // now, and the opener's lambda holds this fixture.
        bv::setHostBridge(nullptr);
        gfx::setAddressOpener(nullptr);
    }
    std::vector<std::string> opened;
};

TEST_F(DesktopLinksTest, EachButtonOpensItsAddressAndOnlyWhenTheBuildGaveOne) {
    const struct {
        const char* moreGames;
        const char* feedback;
    } builds[] = {{"https://example.org/games", "mailto:team@example.org"},
                  {"", "mailto:team@example.org"},
                  {"https://example.org/games", ""},
                  {"", ""}};
    for (const auto& b : builds) {
        DesktopLinks links(b.moreGames, b.feedback);
        bv::setHostBridge(&links);
        // The recorder is shared by all rows, so what the row before opened must go first.
        opened.clear();
        EXPECT_EQ(bv::BVServerHelper::offersMoreGames(), *b.moreGames != 0);
        EXPECT_EQ(bv::BVServerHelper::offersFeedBack(), *b.feedback != 0);
        bv::BVServerHelper::openMoreGames();
        bv::BVServerHelper::openFeedBackDialog();
        std::vector<std::string> expected;
        // Pushed in the order of the two open calls, since vectors compare element by element; the
        // second row, without a games address, expects the mailto one alone.
        if (*b.moreGames) expected.push_back(b.moreGames);
        if (*b.feedback) expected.push_back(b.feedback);
        EXPECT_EQ(opened, expected);
    }
}

TEST_F(DesktopLinksTest, OtherHostCallsDoNothing) {
    DesktopLinks links("https://example.org/games", "mailto:team@example.org");
    bv::setHostBridge(&links);
    bv::BVServerHelper::showShelf();
    bv::BVServerHelper::exitGame();
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(links.provides(bv::HostChannel::Activity, "openPlayStore"));
}

}  // namespace
