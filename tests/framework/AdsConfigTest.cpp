/*
 * Checks which ads key is chosen: a valid one from the environment wins, an invalid one gives way
 * to the development key, and with none set the build's own key is used if it is valid. The
 * fixture collects log lines, because a refused key must leave exactly one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/AdsConfig.h"
#include "gfx/Log.h"

namespace {

class AdsKey : public testing::Test {
  protected:
    void SetUp() override {
        previous_ = gfx::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    // The environment belongs to the whole process, so a key left set would reach later tests. The
    // sink captures this fixture and must be replaced before it goes.
    void TearDown() override {
        unsetenv("FARKLE_ADS_KEY");
        gfx::setLogSink(previous_);
    }
    std::vector<std::string> lines_;

  private:
    gfx::LogSink previous_;
};

TEST_F(AdsKey, WithoutTheEnvironmentTheBuildsKeyOrTheDevelopmentKey) {
    unsetenv("FARKLE_ADS_KEY");
    const std::string built = bv::builtInAdsApplicationKey();
    EXPECT_EQ(bv::readAdsApplicationKey(),
              bv::isValidAdsApplicationKey(built) ? built : std::string(bv::kDevelopmentAdsKey));
    EXPECT_TRUE(bv::isValidAdsApplicationKey(bv::kDevelopmentAdsKey));
    // A line is logged only if the build has a key and that key is invalid; an empty one is passed
    // over silently.
    EXPECT_EQ(lines_.empty(), built.empty() || bv::isValidAdsApplicationKey(built));
}

TEST_F(AdsKey, EnvironmentOverridesWhenValid) {
    setenv("FARKLE_ADS_KEY", "a1b2c3d4e5f60718293a4b5c6d7e8f90", 1);
    EXPECT_EQ(bv::readAdsApplicationKey(), "a1b2c3d4e5f60718293a4b5c6d7e8f90");
    EXPECT_TRUE(lines_.empty());
}

TEST_F(AdsKey, InvalidValuesFallBackToTheDevelopmentKeyWithALogLine) {
    const char* invalid[] = {
        "A1B2C3D4E5F60718293A4B5C6D7E8F90",   // upper case
        "a1b2c3d4e5f60718293a4b5c6d7e8f9",    // 31 characters
        "a1b2c3d4e5f60718293a4b5c6d7e8f901",  // 33 characters
        "g1b2c3d4e5f60718293a4b5c6d7e8f90",   // not hexadecimal
        "a1b2c3d4e5f60718 93a4b5c6d7e8f90",   // a blank
    };
    for (const char* value : invalid) {
        // Cleared for each value, so the count of one below belongs to this value alone.
        lines_.clear();
        setenv("FARKLE_ADS_KEY", value, 1);
        EXPECT_EQ(bv::readAdsApplicationKey(), bv::kDevelopmentAdsKey) << value;
        ASSERT_EQ(lines_.size(), 1u) << value;
        // The rejected value is not written to the log.
        EXPECT_EQ(lines_[0].find(value), std::string::npos);
    }
}

}  // namespace
