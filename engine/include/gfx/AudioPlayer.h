#pragma once
// Background music and sound effects.
//
// Contract:
// - One player per process, reached through instance(). It starts in silent mode (requests are
//   accepted and tracked, nothing is heard) until startDevice() or startRecorder() is called.
// - startDevice() opens the sound device with SDL_mixer. Without a usable device (no audio
//   driver, SDL_AUDIODRIVER naming one that is unavailable, a busy device) it logs one line and
//   stays silent; every operation keeps working and isBackgroundMusicPlaying() still follows
//   the requests, so the program behaves the same with or without sound.
// - startRecorder() is for tests and headless runs: nothing is played and every request is
//   appended to recorded(), in the order made.
// - Paths are asset-relative ("sounds/click.wav"), resolved with Paths::resolveAsset. A file
//   that cannot be found or decoded is logged and not played; the recorder records it anyway
//   (with `found` false), because what a test checks is what the program asked for.
// - There is one background tune at a time; playing another replaces it. Paused music is not
//   playing; resume continues it where it was paused. Resume without music started does
//   nothing.
// - Main thread only (SDL_mixer mixes on its own thread).

#include <string>
#include <vector>

namespace gfx {

struct AudioEvent {
    enum class Kind {
        PlayMusic,
        PauseMusic,
        ResumeMusic,
        PlayEffect,
        PauseEffects,
        ResumeEffects,
    };
    Kind kind;
    std::string path;   // PlayMusic and PlayEffect; empty otherwise
    bool loop = false;  // PlayMusic
    bool found = true;  // whether the asset file was found

    bool operator==(const AudioEvent& o) const {
        return kind == o.kind && path == o.path && loop == o.loop;
    }
};

// "play-effect sounds/click.wav", "pause-music", ... (test messages and logs).
std::string describe(const AudioEvent& event);

class AudioPlayer {
  public:
    enum class Mode { Silent, Device, Recorder };

    static AudioPlayer& instance();
    // SDL_mixer; with no sound device it keeps working silently.
    static void startDevice();
    // Headless and tests: records every request, plays nothing. Clears earlier recordings and
    // the music state.
    static void startRecorder();
    // Stops everything, frees loaded sounds and closes the device; the player is silent again.
    static void shutdown();

    void playBackgroundMusic(const std::string& assetPath, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // Plays the file once. Returns an id greater than 0, or 0 when nothing could be played
    // (the recorder and silent mode always hand out ids).
    int playEffect(const std::string& assetPath);
    void pauseAllEffects();
    void resumeAllEffects();

    Mode mode() const { return mode_; }
    // Recorder: the requests made since startRecorder() or clearRecorded().
    const std::vector<AudioEvent>& recorded() const { return events_; }
    void clearRecorded() { events_.clear(); }
    // The asset path of the current background tune ("" when none was started).
    const std::string& backgroundMusicPath() const { return musicPath_; }

  private:
    AudioPlayer() = default;
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void openDevice();
    void closeDevice();
    // Drops the recorded requests and the requested music state.
    void forgetRequests();
    void record(AudioEvent::Kind kind, const std::string& path = {}, bool loop = false,
                bool found = true);
    void* effectChunk(const std::string& resolved);  // Mix_Chunk*, cached

    struct Chunk {
        std::string path;
        void* chunk;
    };

    Mode mode_ = Mode::Silent;
    std::vector<AudioEvent> events_;
    // Music state as requested; in Device mode SDL_mixer's own state is consulted as well.
    std::string musicPath_;
    bool musicStarted_ = false;
    bool musicPaused_ = false;
    void* music_ = nullptr;  // Mix_Music*
    std::vector<Chunk> chunks_;
    int nextEffectId_ = 1;
    bool sdlAudioInited_ = false;
};

}  // namespace gfx
