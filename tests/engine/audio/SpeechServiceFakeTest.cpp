// The speech-dispatcher backend against a fake service of the test's own, on a socket of its
// own, that answers every command and records it: what it is asked to say, what to cancel, in
// order. A line said interrupts (a cancel, then the line); a queued line is only spoken. A line
// the real service would refuse (not UTF-8) never reaches it, so speech goes on after it.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gfx/Log.h"
#include "gfx/Speech.h"
#include "gfx/SpeechDispatcher.h"
#include "gfx/Utf8.h"

namespace gfx {
namespace {

// Speaks enough of the service's protocol for the client library: "SPEAK", its text up to a
// line of one dot, and a plain success for anything else. Text that is not UTF-8 is refused, as
// the real service refuses it.
class FakeSpeechService {
  public:
    FakeSpeechService() {
        path_ = ::testing::TempDir() + "fake-speechd-" + std::to_string(getpid());
        unlink(path_.c_str());
        server_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
        ok_ = server_ >= 0 &&
              bind(server_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              listen(server_, 4) == 0;
        if (ok_) thread_ = std::thread([this] { serve(); });
    }
    ~FakeSpeechService() {
        shutdown(server_, SHUT_RDWR);
        close(server_);
        if (thread_.joinable()) thread_.join();
        unlink(path_.c_str());
    }
    bool ok() const { return ok_; }
    std::string address() const { return "unix_socket:" + path_; }
    // "say TEXT", "cancel", in the order asked.
    std::vector<std::string> heard() {
        std::lock_guard<std::mutex> lock(mutex_);
        return heard_;
    }

  private:
    void serve() {
        const int client = accept(server_, nullptr, nullptr);
        if (client < 0) return;
        std::string pending;
        bool inText = false;
        std::string text;
        char buf[4096];
        for (;;) {
            const ssize_t n = recv(client, buf, sizeof buf, 0);
            if (n <= 0) break;
            pending.append(buf, size_t(n));
            size_t end;
            while ((end = pending.find("\r\n")) != std::string::npos) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 2);
                std::string command = line;  // commands come in either case
                for (char& c : command) c = char(std::toupper(static_cast<unsigned char>(c)));
                std::string reply;
                if (inText && line == ".") {
                    inText = false;
                    const bool valid = utf8::isValid(text);
                    record(valid ? "say " + text : "refused");
                    reply = valid ? "225-1\r\n225 OK MESSAGE QUEUED\r\n" : "301 ERR INVALID\r\n";
                } else if (inText) {
                    text += (text.empty() ? "" : "\n") + line;
                } else if (command.rfind("SPEAK", 0) == 0) {
                    inText = true;
                    text.clear();
                    reply = "230 OK RECEIVING DATA\r\n";
                } else if (command.rfind("CANCEL", 0) == 0) {
                    record("cancel");
                    reply = "210 OK CANCELED\r\n";
                } else if (command.rfind("HISTORY GET CLIENT_ID", 0) == 0) {
                    reply = "245-1\r\n245 OK CLIENT ID SENT\r\n";
                } else if (command.rfind("QUIT", 0) == 0) {
                    reply = "231 HAPPY HACKING\r\n";
                } else {
                    reply = "208 OK\r\n";
                }
                if (!reply.empty() && send(client, reply.data(), reply.size(), MSG_NOSIGNAL) < 0)
                    break;
            }
        }
        close(client);
    }
    void record(const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex_);
        heard_.push_back(what);
    }

    std::string path_;
    int server_ = -1;
    bool ok_ = false;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> heard_;
};

class SpeechServiceFake : public ::testing::Test {
  protected:
    void SetUp() override { setLogQuiet(true); }
    void TearDown() override {
        setLogQuiet(false);
        unsetenv("SPEECHD_ADDRESS");
        Speech::setServiceOpener(nullptr);
        Speech::shutdown();
    }
};

// One line at a time, so that the order of what the service hears is the order asked (a burst of
// lines would be merged by the backend's own queue: a newer interrupting line drops the older).
TEST_F(SpeechServiceFake, ASaidLineCancelsFirstAQueuedOneWaits) {
    FakeSpeechService service;
    ASSERT_TRUE(service.ok());
    setenv("SPEECHD_ADDRESS", service.address().c_str(), 1);
    Speech::setServiceOpener(openSpeechDispatcher);
    Speech::openService();
    Speech& speech = Speech::instance();
    speech.setEnabled(true);
    const struct {
        bool interrupt;
        std::string text, heard;
    } lines[] = {
        {true, "Play, button", "say Play, button"},
        {false, "Round 1, Ann's turn", "say Round 1, Ann's turn"},
        // Not UTF-8: said with the replacement character, and speech goes on.
        {true, "Rolled \xff 5", "say Rolled \xef\xbf\xbd 5"},
        {false, "Superbot banks 500", "say Superbot banks 500"},
    };
    std::vector<std::string> expected;
    for (const auto& l : lines) {
        if (l.interrupt) {
            speech.say(l.text);
            expected.push_back("cancel");
        } else {
            speech.queue(l.text);
        }
        expected.push_back(l.heard);
        for (int i = 0; i < 500 && service.heard().size() < expected.size(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Speech::shutdown();  // the backend goes once its lines are handled
    // Every line heard, the ones after the line that was not UTF-8 too: speech went on. (The log
    // is not asked: a stuck service's thread of an earlier test may still be winding down.)
    EXPECT_EQ(service.heard(), expected);
}

}  // namespace
}  // namespace gfx
