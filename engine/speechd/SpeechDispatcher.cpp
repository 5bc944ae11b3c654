#include "gfx/SpeechDispatcher.h"

#include <libspeechd.h>
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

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

// Lines are said at text priority: queued behind one another; an interrupting line cancels
// what is being said and queued first.
class SpeechDispatcherBackend : public SpeechBackend {
  public:
    explicit SpeechDispatcherBackend(SPDConnection* connection) : connection_(connection) {}
    ~SpeechDispatcherBackend() override {
        NoBrokenPipeSignal guard;
        if (connection_) spd_close(connection_);
    }
    const char* name() const override { return "speech-dispatcher"; }

    void speak(const std::string& text, bool interrupt) override {
        if (!connection_) return;
        NoBrokenPipeSignal guard;
        if (interrupt) spd_cancel(connection_);
        if (spd_say(connection_, SPD_TEXT, text.c_str()) < 0) {
            logAt(LogLevel::Warning, "speech",
                  "the speech service stopped answering; speech is silent from now on");
            spd_close(connection_);
            connection_ = nullptr;
        }
    }

  private:
    SPDConnection* connection_;
};

}  // namespace

std::unique_ptr<SpeechBackend> openSpeechDispatcher() {
    char* error = nullptr;
    SPDConnection* connection =
        spd_open2("farkle", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (!connection) {
        logAt(LogLevel::Warning, "speech", "no speech service (%s); speech is silent",
              error ? error : "speech-dispatcher cannot be reached");
        std::free(error);
        return nullptr;
    }
    std::free(error);
    return std::make_unique<SpeechDispatcherBackend>(connection);
}

}  // namespace gfx
