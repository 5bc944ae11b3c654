#include "gfx/SpeechDispatcher.h"

#include <libspeechd.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "gfx/Log.h"

namespace gfx {

namespace {

// The client library writes to the service's socket without guarding against a service that
// has gone: the write would raise SIGPIPE and end the game. While one is alive, SIGPIPE is
// blocked on this thread, and one raised meanwhile is taken before the old mask comes back.
class NoBrokenPipeSignal {
  public:
    NoBrokenPipeSignal() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~NoBrokenPipeSignal() {
        if (!pendingBefore_) {
            sigset_t pending;
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                const timespec now = {0, 0};
                while (sigtimedwait(&pipe_, nullptr, &now) == -1 && errno == EINTR) {
                }
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }

  private:
    sigset_t pipe_, old_;
    bool pendingBefore_ = false;
};

// Lines waiting for the service, shared by the game's thread and the one that talks to the
// service. Every call into the client library waits for the service's answer, so none is made
// on the game's thread: a service that is slow or stuck never stops the game.
struct Channel {
    std::mutex mutex;
    std::condition_variable changed;
    struct Line {
        std::string text;
        bool interrupt;
    };
    std::deque<Line> lines;
    bool stopping = false;
    bool finished = false;
    SPDConnection* connection = nullptr;  // set by the speaking thread once open
};

// At most this many lines wait; older ones are dropped (they are stale by then).
constexpr size_t kMostWaiting = 32;

// Opens the connection, then says the lines as they come at text priority: queued behind one
// another; an interrupting line cancels what is being said first. A service that cannot be
// reached, or stops answering, is one warning and silence from then on.
void speakLines(std::shared_ptr<Channel> channel) {
    NoBrokenPipeSignal guard;
    char* error = nullptr;
    SPDConnection* connection =
        spd_open2("farkle", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (!connection)
        logAt(LogLevel::Warning, "speech", "no speech service (%s); speech is silent",
              error ? error : "speech-dispatcher cannot be reached");
    std::free(error);
    std::unique_lock<std::mutex> lock(channel->mutex);
    channel->connection = connection;
    for (;;) {
        channel->changed.wait(lock, [&] { return channel->stopping || !channel->lines.empty(); });
        if (channel->lines.empty()) break;  // stopping, and everything said
        const Channel::Line line = channel->lines.front();
        channel->lines.pop_front();
        if (!connection) continue;
        lock.unlock();
        if (line.interrupt) spd_cancel(connection);
        const bool said = spd_say(connection, SPD_TEXT, line.text.c_str()) >= 0;
        lock.lock();
        if (!said) {
            logAt(LogLevel::Warning, "speech",
                  "the speech service stopped answering; speech is silent from now on");
            channel->connection = nullptr;
            lock.unlock();
            spd_close(connection);
            lock.lock();
            connection = nullptr;
        }
    }
    channel->connection = nullptr;
    channel->finished = true;
    channel->changed.notify_all();
    lock.unlock();
    if (connection) spd_close(connection);
}

class SpeechDispatcherBackend : public SpeechBackend {
  public:
    SpeechDispatcherBackend() : channel_(std::make_shared<Channel>()) {
        worker_ = std::thread(speakLines, channel_);
    }
    // Lets the lines waiting be said for a moment, then wakes a thread stuck on a service that
    // does not answer; one that stays stuck (still opening) is left to end with the process.
    ~SpeechDispatcherBackend() override {
        std::unique_lock<std::mutex> lock(channel_->mutex);
        channel_->stopping = true;
        channel_->changed.notify_all();
        const auto finished = [this] { return channel_->finished; };
        if (!channel_->changed.wait_for(lock, std::chrono::seconds(1), finished) &&
            channel_->connection) {
            ::shutdown(channel_->connection->socket, SHUT_RDWR);
            channel_->changed.wait_for(lock, std::chrono::seconds(1), finished);
        }
        const bool done = channel_->finished;
        lock.unlock();
        if (done)
            worker_.join();
        else
            worker_.detach();
    }
    const char* name() const override { return "speech-dispatcher"; }

    void speak(const std::string& text, bool interrupt) override {
        std::lock_guard<std::mutex> lock(channel_->mutex);
        if (interrupt) channel_->lines.clear();
        channel_->lines.push_back({text, interrupt});
        if (channel_->lines.size() > kMostWaiting) channel_->lines.pop_front();
        channel_->changed.notify_all();
    }

  private:
    std::shared_ptr<Channel> channel_;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<SpeechBackend> openSpeechDispatcher() {
    return std::make_unique<SpeechDispatcherBackend>();
}

}  // namespace gfx
