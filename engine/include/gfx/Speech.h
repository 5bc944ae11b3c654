#pragma once
// Speech: short lines for a player who cannot see the screen.
//
// Contract:
// - One channel per process, reached through instance(). say(text) replaces whatever is being
//   said (it interrupts); queue(text) is said after what is being said and what is queued.
//   Empty texts are ignored; line breaks and every other control character in a text are said
//   as blanks, and bytes that are not UTF-8 as the replacement character, so that every backend
//   and the log get one whole line of valid text.
// - Nothing is said while the channel is disabled (the default): the program switches it on
//   (setEnabled) when its player asks for speech.
// - Every line said goes to one backend: silent until a platform installs one with useBackend()
//   (the desktop: the speech service, through the opener the program registered; Android: the
//   host, which hands the line to the system's screen reader) or startRecorder() is called. A
//   backend that loses its service falls silent with one warning; the channel keeps working.
// - setLogFile(path) writes every line said, one a line, to the file as it is said (the file
//   is replaced when opened), whatever the backend: a record of a run for players and tests.
//   Only a regular file or a device is taken (opened without blocking: a FIFO is refused). A
//   line the log cannot take (a full disk) is one warning; speech goes on.
// - Main thread only.

#include <memory>
#include <string>
#include <vector>

namespace gfx {

struct Utterance {
    std::string text;
    bool interrupts = true;  // said with say() rather than queue()

    bool operator==(const Utterance& o) const {
        return text == o.text && interrupts == o.interrupts;
    }
};

// What says the lines.
class SpeechBackend {
  public:
    virtual ~SpeechBackend() = default;
    // "silent", "recorder", "speech-dispatcher", "host".
    virtual const char* name() const = 0;
    // `interrupt`: stop what is being said and drop what is queued first.
    virtual void speak(const std::string& text, bool interrupt) = 0;
};

class SilentSpeechBackend : public SpeechBackend {
  public:
    const char* name() const override { return "silent"; }
    void speak(const std::string&, bool) override {}
};

// Says nothing and records every line in the order said.
class RecordingSpeechBackend : public SpeechBackend {
  public:
    const char* name() const override { return "recorder"; }
    void speak(const std::string& text, bool interrupt) override {
        lines_.push_back({text, interrupt});
    }
    const std::vector<Utterance>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

  private:
    std::vector<Utterance> lines_;
};

class Speech {
  public:
    // Makes the backend of a platform's speech service, or null (with its one warning) when
    // the service cannot be reached.
    using Opener = std::unique_ptr<SpeechBackend> (*)();

    static Speech& instance();
    // Says through `backend` from now on; null means silent. Forgets the recorder.
    static void useBackend(std::unique_ptr<SpeechBackend> backend);
    // Headless runs and tests: a fresh recorder.
    static RecordingSpeechBackend& startRecorder();
    // The program's speech service for platforms that have one (the desktop window). The
    // engine's core does not link any service; a program that wants one registers it here.
    static void setServiceOpener(Opener opener);
    // Says through the registered service from the first line said on (silent when none is
    // registered or it cannot be reached): a program whose player never turns speech on never
    // reaches for the service. Called by the platforms that speak aloud.
    static void openService();
    // Back to silent, disabled, no log file.
    static void shutdown();

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void say(const std::string& text);
    void queue(const std::string& text);

    // False (and no log) when the file cannot be opened; "" closes the log.
    bool setLogFile(const std::string& path);

    const SpeechBackend& backend() const { return *backend_; }
    // The recorder's lines since startRecorder() or clearRecorded(); empty unless recording.
    const std::vector<Utterance>& recorded() const;
    void clearRecorded();

  private:
    Speech();
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;
    void speak(const std::string& text, bool interrupt);

    std::unique_ptr<SpeechBackend> backend_;
    RecordingSpeechBackend* recorder_ = nullptr;  // backend_ when it is the recorder
    bool serviceDue_ = false;                     // openService() asked, not yet opened
    bool enabled_ = false;
    struct Log;
    std::unique_ptr<Log> log_;
};

}  // namespace gfx
