#include "gfx/Speech.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "gfx/Log.h"
#include "gfx/Utf8.h"

namespace gfx {

namespace {

Speech::Opener serviceOpener = nullptr;

// One line of valid UTF-8 that a service and a log take whole: every control character (line
// breaks, NUL, escapes) becomes a blank, and malformed bytes the replacement character.
std::string oneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        char32_t c = utf8::decodeAt(text, pos, &pos);
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0)) c = ' ';
        utf8::append(&line, c);
    }
    return line;
}

}  // namespace

// The log's descriptor. A line that cannot be written whole (a full disk, a reader gone) is
// one warning; the lines after it are still tried, and speech goes on.
struct Speech::Log {
    Log(int f, std::string p) : fd(f), path(std::move(p)) {}
    ~Log() { ::close(fd); }
    void write(const std::string& line) {
        const std::string text = line + "\n";
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (!failing)
                    logAt(LogLevel::Warning, "speech", "cannot write the speech log %s: %s",
                          path.c_str(), std::strerror(n < 0 ? errno : EIO));
                failing = true;
                return;
            }
            done += size_t(n);
        }
    }
    int fd;
    std::string path;
    bool failing = false;
};

Speech& Speech::instance() {
    static Speech* speech = new Speech();  // never destroyed: outlives static users
    return *speech;
}

Speech::Speech() : backend_(std::make_unique<SilentSpeechBackend>()) {}

void Speech::useBackend(std::unique_ptr<SpeechBackend> backend) {
    Speech& s = instance();
    s.backend_ = backend ? std::move(backend) : std::make_unique<SilentSpeechBackend>();
    s.recorder_ = nullptr;
    s.serviceDue_ = false;
}

RecordingSpeechBackend& Speech::startRecorder() {
    auto recorder = std::make_unique<RecordingSpeechBackend>();
    RecordingSpeechBackend* raw = recorder.get();
    useBackend(std::move(recorder));
    instance().recorder_ = raw;
    return *raw;
}

void Speech::setServiceOpener(Opener opener) {
    serviceOpener = opener;
}

void Speech::openService() {
    useBackend(nullptr);
    instance().serviceDue_ = serviceOpener != nullptr;
}

void Speech::shutdown() {
    useBackend(nullptr);
    instance().enabled_ = false;
    instance().log_.reset();
}

void Speech::say(const std::string& text) {
    speak(text, true);
}

void Speech::queue(const std::string& text) {
    speak(text, false);
}

void Speech::speak(const std::string& text, bool interrupt) {
    if (!enabled_ || text.empty()) return;
    const std::string line = oneLine(text);
    if (log_) log_->write(line);
    if (serviceDue_) useBackend(serviceOpener());
    backend_->speak(line, interrupt);
}

// Opened without blocking: a FIFO (or anything else that is not a file or a device such as
// /dev/null) is refused instead of waited on.
bool Speech::setLogFile(const std::string& path) {
    log_.reset();
    if (path.empty()) return true;
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    struct stat st;
    const char* why = nullptr;
    if (fd < 0)
        why = std::strerror(errno);
    else if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode)))
        why = "not a regular file";
    else if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0)
        why = std::strerror(errno);
    if (why) {
        if (fd >= 0) ::close(fd);
        logAt(LogLevel::Error, "speech", "cannot write the speech log %s: %s", path.c_str(), why);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    log_ = std::make_unique<Log>(fd, path);
    return true;
}

const std::vector<Utterance>& Speech::recorded() const {
    static const std::vector<Utterance> none;
    return recorder_ ? recorder_->lines() : none;
}

void Speech::clearRecorded() {
    if (recorder_) recorder_->clear();
}

}  // namespace gfx
