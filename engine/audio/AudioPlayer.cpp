#include "gfx/AudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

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

// Enough channels that a burst of clicks and rolls never cuts a sound short.
constexpr int kEffectChannels = 16;

}  // namespace

std::string describe(const AudioEvent& event) {
    std::string s = kindName(event.kind);
    if (!event.path.empty()) s += " " + event.path;
    if (event.kind == AudioEvent::Kind::PlayMusic) s += event.loop ? " loop" : " once";
    return s;
}

AudioPlayer& AudioPlayer::instance() {
    static AudioPlayer* player = new AudioPlayer();  // never destroyed: outlives static users
    return *player;
}

AudioPlayer::~AudioPlayer() {
    closeDevice();
}

void AudioPlayer::startDevice() {
    AudioPlayer& p = instance();
    if (p.mode_ == Mode::Device) return;
    p.closeDevice();
    p.events_.clear();
    p.openDevice();
}

void AudioPlayer::startRecorder() {
    AudioPlayer& p = instance();
    p.closeDevice();
    p.forgetRequests();
    p.mode_ = Mode::Recorder;
    p.nextEffectId_ = 1;
}

void AudioPlayer::shutdown() {
    AudioPlayer& p = instance();
    p.closeDevice();  // silent again
    p.forgetRequests();
}

void AudioPlayer::forgetRequests() {
    events_.clear();
    musicPath_.clear();
    musicStarted_ = musicPaused_ = false;
}

void AudioPlayer::openDevice() {
    mode_ = Mode::Silent;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no sound device (%s); sound is off", SDL_GetError());
        return;
    }
    sdlAudioInited_ = true;
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the sound device (%s); sound is off", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioInited_ = false;
        return;
    }
    Mix_AllocateChannels(kEffectChannels);
    mode_ = Mode::Device;
}

void AudioPlayer::closeDevice() {
    if (mode_ == Mode::Device) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
        for (Chunk& c : chunks_) Mix_FreeChunk(static_cast<Mix_Chunk*>(c.chunk));
        Mix_CloseAudio();
        Mix_Quit();
    }
    music_ = nullptr;
    chunks_.clear();
    if (sdlAudioInited_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioInited_ = false;
    }
    mode_ = Mode::Silent;
}

void AudioPlayer::record(AudioEvent::Kind kind, const std::string& path, bool loop, bool found) {
    if (mode_ != Mode::Recorder) return;
    AudioEvent e{kind, path, loop, found};
    events_.push_back(e);
}

void AudioPlayer::playBackgroundMusic(const std::string& assetPath, bool loop) {
    std::string resolved = Paths::resolveAsset(assetPath);
    if (resolved.empty()) log("audio: music file not found: %s", assetPath.c_str());
    record(AudioEvent::Kind::PlayMusic, assetPath, loop, !resolved.empty());
    musicPath_ = assetPath;
    musicStarted_ = true;
    musicPaused_ = false;
    if (mode_ != Mode::Device) return;

    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
    music_ = nullptr;
    if (resolved.empty()) return;
    Mix_Music* m = Mix_LoadMUS(resolved.c_str());
    if (!m) {
        log("audio: cannot load music %s: %s", assetPath.c_str(), Mix_GetError());
        return;
    }
    music_ = m;
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0)
        log("audio: cannot play music %s: %s", assetPath.c_str(), Mix_GetError());
}

void AudioPlayer::pauseBackgroundMusic() {
    record(AudioEvent::Kind::PauseMusic);
    if (!musicStarted_) return;
    musicPaused_ = true;
    if (mode_ == Mode::Device) Mix_PauseMusic();
}

void AudioPlayer::resumeBackgroundMusic() {
    record(AudioEvent::Kind::ResumeMusic);
    if (!musicStarted_) return;
    musicPaused_ = false;
    if (mode_ == Mode::Device) Mix_ResumeMusic();
}

bool AudioPlayer::isBackgroundMusicPlaying() const {
    if (!musicStarted_ || musicPaused_) return false;
    if (mode_ != Mode::Device) {
        return true;
    }
    // A tune played once ends by itself; a file that failed to load never plays.
    return music_ != nullptr && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void* AudioPlayer::effectChunk(const std::string& resolved) {
    for (const Chunk& c : chunks_)
        if (c.path == resolved) return c.chunk;
    Mix_Chunk* chunk = Mix_LoadWAV(resolved.c_str());
    if (!chunk) return nullptr;
    chunks_.push_back({resolved, chunk});
    return chunk;
}

int AudioPlayer::playEffect(const std::string& assetPath) {
    std::string resolved = Paths::resolveAsset(assetPath);
    if (resolved.empty()) log("audio: effect file not found: %s", assetPath.c_str());
    record(AudioEvent::Kind::PlayEffect, assetPath, false, !resolved.empty());
    if (mode_ != Mode::Device) return nextEffectId_++;
    if (resolved.empty()) return 0;
    Mix_Chunk* chunk = static_cast<Mix_Chunk*>(effectChunk(resolved));
    if (!chunk) {
        log("audio: cannot load effect %s: %s", assetPath.c_str(), Mix_GetError());
        return 0;
    }
    if (Mix_PlayChannel(-1, chunk, 0) < 0) return 0;  // every channel busy: drop it
    return nextEffectId_++;
}

void AudioPlayer::pauseAllEffects() {
    record(AudioEvent::Kind::PauseEffects);
    if (mode_ == Mode::Device) Mix_Pause(-1);
}

void AudioPlayer::resumeAllEffects() {
    record(AudioEvent::Kind::ResumeEffects);
    if (mode_ == Mode::Device) Mix_Resume(-1);
}

}  // namespace gfx
