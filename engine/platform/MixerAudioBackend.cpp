#include "platform/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/Log.h"

namespace gfx {

namespace {

// Enough channels that a burst of clicks and rolls never cuts a sound short.
constexpr int kEffectChannels = 16;

// The sound libraries under SDL print their own errors on standard error: without a sound card
// ALSA writes eight lines before SDL reports the failure that we log as one clear line. Their
// lines become debug lines of our log instead, shown with --verbose.
#ifndef __EMSCRIPTEN__
void alsaLine(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    logAt(LogLevel::Debug, "alsa", "%s:%d (%s) %s", file ? file : "?", line,
          function ? function : "?", text);
}
#endif

void sdlLine(void*, int category, SDL_LogPriority priority, const char* message) {
    logAt(LogLevel::Debug, "sdl", "%s", message);
}

void quietSoundLibraries() {
    SDL_LogSetOutputFunction(sdlLine, nullptr);
#ifndef __EMSCRIPTEN__  // the browser's audio is WebAudio, and a page cannot load libraries
    // ALSA is loaded here, as SDL would load it, only to give it the handler; it stays loaded
    // since the handler stays installed. No ALSA installed: nothing to quieten.
    static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(alsaLine);
#endif
}

class MixerAudioBackend : public AudioBackend {
  public:
    ~MixerAudioBackend() override {
        // Playback halts first because the mixer reads from the music and chunks; these are freed
        // while the device is still open.
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        if (music_) Mix_FreeMusic(music_);
        for (Chunk& c : chunks_) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "device"; }

    void playMusic(const std::string& assetPath, const std::string& resolved, bool loop) override {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        if (resolved.empty()) return;
        music_ = Mix_LoadMUS(resolved.c_str());
        if (!music_) {
            warn("audio: cannot load music %s: %s", assetPath.c_str(), Mix_GetError());
            return;
        }
        if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
            warn("audio: cannot play music %s: %s", assetPath.c_str(), Mix_GetError());
    }
    void pauseMusic() override {
        if (music_) Mix_PauseMusic();
    }
    void resumeMusic() override {
        if (music_) Mix_ResumeMusic();
    }
    bool musicSounding() const override {
        return music_ != nullptr && Mix_PlayingMusic() && !Mix_PausedMusic();
    }

    bool playEffect(const std::string& assetPath, const std::string& resolved) override {
        if (resolved.empty()) return false;
        Mix_Chunk* chunk = effect(resolved);
        if (!chunk) {
            warn("audio: cannot load effect %s: %s", assetPath.c_str(), Mix_GetError());
            return false;
        }
        return Mix_PlayChannel(-1, chunk, 0) >= 0;  // every channel busy: dropped
    }
    void pauseEffects() override { Mix_Pause(-1); }
    void resumeEffects() override { Mix_Resume(-1); }

  private:
    struct Chunk {
        std::string path;
        Mix_Chunk* chunk;
    };
    // Returns the loaded chunk for a path, loading it on first use. A failed load is not
    // remembered, so the next request tries the file again.
    Mix_Chunk* effect(const std::string& resolved) {
        for (const Chunk& c : chunks_)
            if (c.path == resolved) return c.chunk;
        Mix_Chunk* chunk = Mix_LoadWAV(resolved.c_str());
        if (chunk) chunks_.push_back({resolved, chunk});
        return chunk;
    }

    Mix_Music* music_ = nullptr;
    std::vector<Chunk> chunks_;
};

}  // namespace

std::unique_ptr<AudioBackend> openMixerAudioBackend() {
    quietSoundLibraries();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        warn("audio: no sound device (%s); sound is off", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        warn("audio: cannot open the sound device (%s); sound is off", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kEffectChannels);
    return std::make_unique<MixerAudioBackend>();
}

}  // namespace gfx
