/*
 * Captures log output through a replaceable sink and checks the level, tag, text and filtering of
 * the lines. The level, the sink and the quiet flag are global, so the fixture puts them back
 * after each test. The sink still receives lines while quiet is on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/Log.h"

namespace gfx {
namespace {

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogQuiet(true);
        // The sink captures this, so it must be replaced before the fixture dies; the one it
        // displaces is kept for that.
        previous_ = setLogSink([this](const LogLine& line) { lines.push_back(line); });
    }
    void TearDown() override {
        setLogSink(previous_);
        setLogLevel(LogLevel::Info);
        setLogQuiet(false);
    }
    std::vector<LogLine> lines;

  private:
    LogSink previous_;
};

TEST_F(LogTest, LinesCarryTheirLevelAndTag) {
    log("SCORE %d %d %d", 750, 1500, 0);
    logAt(LogLevel::Error, "bv", "%s function:%s line:%d", "bad", "show", 12);
    // A null tag is allowed and arrives as an empty string.
    logAt(LogLevel::Warning, nullptr, "plain");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].tag, "");
    EXPECT_EQ(lines[0].text, "SCORE 750 1500 0");
    EXPECT_EQ(lines[1].level, LogLevel::Error);
    EXPECT_EQ(lines[1].tag, "bv");
    EXPECT_EQ(lines[1].text, "bad function:show line:12");
    EXPECT_EQ(lines[2].tag, "");
}

TEST_F(LogTest, LinesBelowTheThresholdAreDropped) {
    logAt(LogLevel::Debug, "t", "hidden by default");
    setLogLevel(LogLevel::Debug);
    logAt(LogLevel::Debug, "t", "shown");
    setLogLevel(LogLevel::Error);
    logAt(LogLevel::Warning, "t", "hidden");
    // log() writes at Info level, which is below the Error threshold set above.
    log("hidden too");
    logAt(LogLevel::Error, "t", "kept");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "shown");
    EXPECT_EQ(lines[1].text, "kept");
}

TEST_F(LogTest, ASinkTakingTextSeesTheMessageAlone) {
    std::vector<std::string> texts;
    // The lambda refers to the local vector, so the fixture's sink must go back before this test
    // returns.
    LogSink mine = setLogSink([&](const std::string& text) { texts.push_back(text); });
    logAt(LogLevel::Error, "bv", "message");
    setLogSink(mine);
    EXPECT_EQ(texts, std::vector<std::string>{"message"});
}

}  // namespace
}  // namespace gfx
