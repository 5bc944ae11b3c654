// What the speech channel hands on is one whole line of valid text, and its log never holds the
// game up or ends it: a FIFO is refused at once, a full disk is one warning and speech goes on.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/Log.h"
#include "gfx/Speech.h"

namespace gfx {
namespace {

class SpeechLines : public ::testing::Test {
  protected:
    void SetUp() override {
        Speech::startRecorder();
        speech().setEnabled(true);
        setLogQuiet(true);
        previousSink_ = setLogSink([this](const LogLine& line) {
            if (line.level >= LogLevel::Warning) warnings.push_back(line.text);
        });
    }
    void TearDown() override {
        setLogSink(previousSink_);
        setLogQuiet(false);
        Speech::shutdown();
    }
    static Speech& speech() { return Speech::instance(); }
    std::vector<std::string> warnings;

  private:
    LogSink previousSink_;
};

// Whatever a line holds (a name from a damaged store, a line break, a NUL), the backend and the
// log get one line of valid UTF-8 with every character that was valid kept.
TEST_F(SpeechLines, EveryLineIsOneLineOfValidText) {
    const struct {
        std::string text, said;
    } cases[] = {
        {"Ann banks 300", "Ann banks 300"},
        {"Zo\xc3\xab banks", "Zo\xc3\xab banks"},
        {std::string("Bo\0b banks 300", 14), "Bo b banks 300"},
        {"Ann\r\nBob", "Ann  Bob"},
        {"\x1b[31mRed\x7f", " [31mRed "},
        {"\xc2\x85next", " next"},
        {"\xff\xfe wins", "\xef\xbf\xbd\xef\xbf\xbd wins"},
        {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
    };
    const std::string path = ::testing::TempDir() + "speech-lines-" + std::to_string(getpid());
    ASSERT_TRUE(speech().setLogFile(path));
    std::string logged;
    for (const auto& c : cases) {
        speech().say(c.text);
        EXPECT_EQ(speech().recorded().back().text, c.said);
        logged += c.said + "\n";
    }
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), logged);
    speech().setLogFile("");
    unlink(path.c_str());
}

// A FIFO nobody reads would block the start for ever: it is refused at once, with a message.
TEST_F(SpeechLines, AFifoIsRefusedInsteadOfWaitedOn) {
    const std::string path = ::testing::TempDir() + "speech-fifo-" + std::to_string(getpid());
    unlink(path.c_str());
    ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
    // In a child given five seconds, so that a wait for a reader fails the test instead of
    // holding it up.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(5);
        _exit(Speech::instance().setLogFile(path) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    unlink(path.c_str());
    // A directory, likewise.
    EXPECT_FALSE(speech().setLogFile(::testing::TempDir()));
}

// A disk that takes nothing more loses the log's lines with one warning; every line is still
// said, and the program goes on.
TEST_F(SpeechLines, AFullDiskIsOneWarningAndSpeechGoesOn) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(speech().setLogFile("/dev/full"));
    for (int i = 0; i < 5; ++i) speech().say("line " + std::to_string(i));
    EXPECT_EQ(speech().recorded().size(), 5u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("/dev/full"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace gfx
