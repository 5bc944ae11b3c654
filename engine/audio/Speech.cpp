#include "gfx/Speech.h"

#include <cstdio>

#include "gfx/Log.h"

namespace gfx {

namespace {

Speech::Opener serviceOpener = nullptr;

std::string oneLine(const std::string& text) {
    std::string line = text;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

}  // namespace

struct Speech::Log {
    explicit Log(FILE* f) : file(f) {}
    ~Log() { std::fclose(file); }
    FILE* file;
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
    if (log_) {
        std::fprintf(log_->file, "%s\n", line.c_str());
        std::fflush(log_->file);
    }
    if (serviceDue_) useBackend(serviceOpener());
    backend_->speak(line, interrupt);
}

bool Speech::setLogFile(const std::string& path) {
    log_.reset();
    if (path.empty()) return true;
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        logAt(LogLevel::Error, "speech", "cannot write the speech log %s", path.c_str());
        return false;
    }
    log_ = std::make_unique<Log>(f);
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
