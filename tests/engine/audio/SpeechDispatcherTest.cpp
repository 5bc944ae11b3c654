// The desktop's speech service: lines reach a speech-dispatcher of the test's own (run on a socket
// of its own, where the machine has one), and a service that cannot be reached leaves the game
// silent with one warning.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "gfx/Log.h"
#include "gfx/Speech.h"
#include "gfx/SpeechDispatcher.h"

extern char** environ;

namespace gfx {
namespace {

class SpeechDispatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousSink_ = setLogSink([this](const LogLine& line) {
            if (line.tag == "speech") speechLines_.push_back(line.text);
        });
        setLogQuiet(true);
    }
    void TearDown() override {
        setLogSink(previousSink_);
        setLogQuiet(false);
        unsetenv("SPEECHD_ADDRESS");
        if (daemon_ > 0) {
            kill(daemon_, SIGKILL);
            waitpid(daemon_, nullptr, 0);
        }
    }
    // Starts speech-dispatcher on a socket in a directory of its own; false where there is none.
    bool startDaemon() {
        const std::string dir = ::testing::TempDir() + "speechd-" + std::to_string(getpid());
        mkdir(dir.c_str(), 0700);
        socket_ = dir + "/sock";
        const std::string pid = dir + "/pid";
        std::vector<std::string> args = {
            "speech-dispatcher", "-s", "-S", socket_, "-t", "30", "-P", pid, "-L", dir};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Its own chatter (start-up, a missing sound server) stays out of the test's output.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&daemon_, "speech-dispatcher", &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (spawned != 0) {
            daemon_ = 0;
            return false;
        }
        // The daemon is another process: wait (at most ten seconds) for its socket.
        struct stat st;
        for (int i = 0; i < 200 && stat(socket_.c_str(), &st) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return stat(socket_.c_str(), &st) == 0;
    }

    LogSink previousSink_;
    std::vector<std::string> speechLines_;
    pid_t daemon_ = 0;
    std::string socket_;
};

TEST_F(SpeechDispatcherTest, LinesReachARunningService) {
    if (!startDaemon()) GTEST_SKIP() << "speech-dispatcher cannot run here";
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket_).c_str(), 1);
    {
        std::unique_ptr<SpeechBackend> backend = openSpeechDispatcher();
        EXPECT_STREQ(backend->name(), "speech-dispatcher");
        // Queued, not interrupting: a cancel can stall a service that has no sound device
        // (as on a build machine), and the test is about the lines reaching it.
        backend->speak("Play, button", false);
        backend->speak("Round 1", false);
    }  // the lines waiting are said before the backend goes
    EXPECT_TRUE(speechLines_.empty()) << speechLines_.front();

    // The service gone: one warning, then silence.
    kill(daemon_, SIGKILL);
    waitpid(daemon_, nullptr, 0);
    daemon_ = 0;
    std::unique_ptr<SpeechBackend> backend = openSpeechDispatcher();  // reaches nothing now
    for (int i = 0; i < 3; ++i) backend->speak("Settings", true);
    backend.reset();
    ASSERT_EQ(speechLines_.size(), 1u) << speechLines_.back();
    EXPECT_NE(speechLines_[0].find("no speech service"), std::string::npos) << speechLines_[0];
}

TEST_F(SpeechDispatcherTest, AMissingServiceIsOneWarningAndSilence) {
    setenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent-farkle-dir/speechd.sock", 1);
    Speech::setServiceOpener(openSpeechDispatcher);
    Speech::openService();
    Speech& speech = Speech::instance();
    speech.setEnabled(true);
    speech.say("Play, button");
    speech.say("Settings");
    Speech::setServiceOpener(nullptr);
    Speech::shutdown();  // the backend goes, its lines handled
    ASSERT_EQ(speechLines_.size(), 1u);
    EXPECT_NE(speechLines_[0].find("no speech service"), std::string::npos) << speechLines_[0];
}

// A service that takes the connection and never answers (a stuck speech-dispatcher) holds up
// neither the lines said nor the end of the program.
TEST_F(SpeechDispatcherTest, AServiceThatNeverAnswersHoldsNothingUp) {
    const std::string path = ::testing::TempDir() + "stuck-speechd-" + std::to_string(getpid());
    unlink(path.c_str());
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(server, 4), 0);
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + path).c_str(), 1);

    const auto start = std::chrono::steady_clock::now();
    {
        std::unique_ptr<SpeechBackend> backend = openSpeechDispatcher();
        for (int i = 0; i < 100; ++i) backend->speak("Rolled 1 5 2 3 4 4, scoring 1 5", i % 2);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0);  // the backend waits a moment for the service, never for ever
    close(server);
    unlink(path.c_str());
}

}  // namespace
}  // namespace gfx
