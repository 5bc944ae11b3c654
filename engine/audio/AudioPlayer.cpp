/*
 * Routes music and effect requests to one replaceable backend, which may be silent, recording or
 * another one handed in. Each play request resolves its asset path first, warns when nothing is
 * found and still passes the request on with an empty resolved path. The player itself remembers
 * the requested music with its loop and pause state, so a new backend can take over where the old
 * one stood. The recording backend turns calls into events that can be read back as text.
 */
#include "gfx/AudioPlayer.h"

#include "gfx/Log.h"
#include "gfx/Paths.h"

namespace gfx {

namespace {

const char* kindName(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::PlayMusic:
            return "play-music";
        case AudioEvent::Kind::PauseMusic:
            return "pause-music";
        case AudioEvent::Kind::ResumeMusic:
            return "resume-music";
        case AudioEvent::Kind::PlayEffect:
            return "play-effect";
        case AudioEvent::Kind::PauseEffects:
            return "pause-effects";
        case AudioEvent::Kind::ResumeEffects:
            return "resume-effects";
    }
    return "?";
}

}  // namespace

// A looping request for a.ogg reads "play-music a.ogg loop"; events without a path, such as a
// pause, are the bare kind name.
std::string describe(const AudioEvent& event) {
    std::string s = kindName(event.kind);
    if (!event.path.empty()) s += " " + event.path;
    if (event.kind == AudioEvent::Kind::PlayMusic) s += event.loop ? " loop" : " once";
    return s;
}

// -- RecordingAudioBackend

void RecordingAudioBackend::playMusic(const std::string& assetPath, const std::string& resolved,
                                      bool loop) {
    // The last field keeps only whether the file was found, so a recording does not depend on
    // where the assets lie.
    events_.push_back({AudioEvent::Kind::PlayMusic, assetPath, loop, !resolved.empty()});
}

void RecordingAudioBackend::pauseMusic() {
    events_.push_back({AudioEvent::Kind::PauseMusic, {}});
}

void RecordingAudioBackend::resumeMusic() {
    events_.push_back({AudioEvent::Kind::ResumeMusic, {}});
}

bool RecordingAudioBackend::playEffect(const std::string& assetPath, const std::string& resolved) {
    events_.push_back({AudioEvent::Kind::PlayEffect, assetPath, false, !resolved.empty()});
    return true;
}

void RecordingAudioBackend::pauseEffects() {
    events_.push_back({AudioEvent::Kind::PauseEffects, {}});
}

void RecordingAudioBackend::resumeEffects() {
    events_.push_back({AudioEvent::Kind::ResumeEffects, {}});
}

// -- AudioPlayer

AudioPlayer& AudioPlayer::instance() {
    static AudioPlayer* player = new AudioPlayer();  // never destroyed: outlives static users
    return *player;
}

AudioPlayer::AudioPlayer() : backend_(std::make_unique<SilentAudioBackend>()) {}

void AudioPlayer::useBackend(std::unique_ptr<AudioBackend> backend) {
    AudioPlayer& p = instance();
    p.backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // The assignment above destroyed the old backend, and recorder_ may have pointed into it.
    p.recorder_ = nullptr;
    if (!p.musicStarted_) return;
    p.backend_->playMusic(p.musicPath_, Paths::resolveAsset(p.musicPath_), p.musicLoops_);
    // The new backend knows nothing of the earlier pause, so it is repeated after the play
    // request.
    if (p.musicPaused_) p.backend_->pauseMusic();
}

void AudioPlayer::forgetMusic() {
    musicPath_.clear();
    musicStarted_ = musicPaused_ = false;
}

RecordingAudioBackend& AudioPlayer::startRecorder() {
    AudioPlayer& p = instance();
    auto recorder = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend& r = *recorder;
    // Forgotten before the switch, or useBackend would replay the current music as the recording's
    // first event.
    p.forgetMusic();
    useBackend(std::move(recorder));
    // Set only after useBackend, which clears it. The pointer does not own the recorder; backend_
    // does.
    p.recorder_ = &r;
    p.nextEffectId_ = 1;
    return r;
}

void AudioPlayer::shutdown() {
    AudioPlayer& p = instance();
    // Without this, the silent backend and any later one would be given the old music again.
    p.forgetMusic();
    useBackend(nullptr);
}

const std::vector<AudioEvent>& AudioPlayer::recorded() const {
    static const std::vector<AudioEvent> none;
    return recorder_ ? recorder_->events() : none;
}

void AudioPlayer::clearRecorded() {
    if (recorder_) recorder_->clear();
}

void AudioPlayer::playBackgroundMusic(const std::string& assetPath, bool loop) {
    std::string resolved = Paths::resolveAsset(assetPath);
    if (resolved.empty()) warn("audio: music file not found: %s", assetPath.c_str());
    musicPath_ = assetPath;
    musicStarted_ = true;
    musicPaused_ = false;
    musicLoops_ = loop;
    backend_->playMusic(assetPath, resolved, loop);
}

void AudioPlayer::pauseBackgroundMusic() {
    backend_->pauseMusic();
    // The backend hears every pause, but the flag changes only once music was requested;
    // useBackend relies on it.
    if (musicStarted_) musicPaused_ = true;
}

void AudioPlayer::resumeBackgroundMusic() {
    backend_->resumeMusic();
    if (musicStarted_) musicPaused_ = false;
}

bool AudioPlayer::isBackgroundMusicPlaying() const {
    return musicStarted_ && !musicPaused_ && backend_->musicSounding();
}

// Returns 1, 2, 3 and so on for accepted effects, and 0 when the backend refuses; a refusal uses
// up no id.
int AudioPlayer::playEffect(const std::string& assetPath) {
    std::string resolved = Paths::resolveAsset(assetPath);
    if (resolved.empty()) warn("audio: effect file not found: %s", assetPath.c_str());
    return backend_->playEffect(assetPath, resolved) ? nextEffectId_++ : 0;
}

void AudioPlayer::pauseAllEffects() {
    backend_->pauseEffects();
}

void AudioPlayer::resumeAllEffects() {
    backend_->resumeEffects();
}

}  // namespace gfx
