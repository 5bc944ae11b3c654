// The speech channel: what say and queue hand the backend, the switch, the log written as lines
// are said, and the service reached only for the first line said.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/Speech.h"

namespace gfx {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SpeechTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Speech::startRecorder();
        speech().setEnabled(true);
    }
    void TearDown() override {
        Speech::setServiceOpener(nullptr);
        Speech::shutdown();
    }
    static Speech& speech() { return Speech::instance(); }
};

TEST_F(SpeechTest, SayInterruptsQueueFollowsAndEmptyLinesAreDropped) {
    speech().say("Play, button");
    speech().queue("Round 1");
    speech().queue("");
    speech().say("two\nlines");
    const std::vector<Utterance> expected = {
        {"Play, button", true}, {"Round 1", false}, {"two lines", true}};
    EXPECT_EQ(speech().recorded(), expected);
}

TEST_F(SpeechTest, NothingIsSaidWhileDisabled) {
    speech().setEnabled(false);
    speech().say("Play, button");
    speech().queue("Round 1");
    EXPECT_TRUE(speech().recorded().empty());
    speech().setEnabled(true);
    speech().queue("Round 1");
    EXPECT_EQ(speech().recorded(), (std::vector<Utterance>{{"Round 1", false}}));
}

TEST_F(SpeechTest, TheLogHoldsEveryLineSaidAsItIsSaid) {
    const std::string path = ::testing::TempDir() + "speech-log-" + std::to_string(getpid());
    std::ofstream(path) << "an older run\n";
    ASSERT_TRUE(speech().setLogFile(path));
    EXPECT_EQ(readFile(path), "");  // replaced when opened
    speech().say("Settings");
    EXPECT_EQ(readFile(path), "Settings\n");  // there before the next line is said
    speech().queue("Sound effects,\non");
    speech().setEnabled(false);
    speech().say("not said");
    EXPECT_EQ(readFile(path), "Settings\nSound effects, on\n");
    ASSERT_TRUE(speech().setLogFile(""));
    speech().setEnabled(true);
    speech().say("after the log closed");
    EXPECT_EQ(readFile(path), "Settings\nSound effects, on\n");
    unlink(path.c_str());

    EXPECT_FALSE(speech().setLogFile("/nonexistent-dir/speech.log"));
    speech().say("still said");
    EXPECT_EQ(speech().recorded().back().text, "still said");
}

// The service a program registers is reached only once a line is to be said, so a player who
// never turns speech on never starts it; a service that cannot be reached leaves speech silent.
int opened = 0;
RecordingSpeechBackend* service = nullptr;

std::unique_ptr<SpeechBackend> openTestService() {
    ++opened;
    auto backend = std::make_unique<RecordingSpeechBackend>();
    service = backend.get();
    return backend;
}

std::unique_ptr<SpeechBackend> openMissingService() {
    ++opened;
    return nullptr;
}

TEST_F(SpeechTest, TheServiceIsOpenedForTheFirstLineSaid) {
    opened = 0;
    Speech::setServiceOpener(openTestService);
    Speech::openService();
    speech().setEnabled(false);
    speech().say("not said");
    EXPECT_EQ(opened, 0);
    speech().setEnabled(true);
    speech().say("Settings");
    speech().queue("Close, button");
    EXPECT_EQ(opened, 1);
    EXPECT_STREQ(speech().backend().name(), "recorder");
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->lines(),
              (std::vector<Utterance>{{"Settings", true}, {"Close, button", false}}));
    EXPECT_TRUE(speech().recorded().empty()) << "the test's own recorder was replaced";

    opened = 0;
    Speech::setServiceOpener(openMissingService);
    Speech::openService();
    speech().say("Settings");
    speech().say("Close, button");
    EXPECT_EQ(opened, 1);
    EXPECT_STREQ(speech().backend().name(), "silent");
}

TEST_F(SpeechTest, WithoutARegisteredServiceSpeechIsSilent) {
    Speech::openService();
    speech().say("Settings");
    EXPECT_STREQ(speech().backend().name(), "silent");
}

}  // namespace
}  // namespace gfx
