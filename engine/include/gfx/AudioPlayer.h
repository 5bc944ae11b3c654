#pragma once
// Background music and sound effects.
//
// Contract:
// - One player per process, reached through instance(). The player keeps the requested state
//   (which tune, whether it is paused, effect ids) and hands every request to one backend:
//   silent until a platform installs one with useBackend() (the desktop: the sound device) or
//   startRecorder() is called.
// - Without a usable sound device (no audio driver,
//   an unavailable driver named in the environment, a busy device) the platform logs one line
//   and the player stays silent; every operation keeps working and isBackgroundMusicPlaying() still
//   follows the requests, so the program behaves the same with or without sound.
// - startRecorder() is for tests and headless runs: nothing is played and every request is
//   recorded in the order made.
// - Paths are asset-relative ("sounds/click.wav"), resolved with Paths::resolveAsset. A file
//   that cannot be found or decoded is logged and not played; the recorder records it anyway
//   (with `found` false), because what a test checks is what the program asked for.
// - There is one background tune at a time; playing another replaces it. Paused music is not
//   playing; resume continues it where it was paused. Resume without music started does
//   nothing.
// - Main thread only.

#include <memory>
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

// What makes the sound. `assetPath` is the path as asked; `resolvedPath` is the file found for
// it, "" when none was.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // "silent", "recorder", "device".
    virtual const char* name() const = 0;
    virtual void playMusic(const std::string& assetPath, const std::string& resolvedPath,
                           bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Whether the tune last played is still sounding (a tune played once ends by itself, a file
    // that failed to load never sounds). Backends that play nothing answer true.
    virtual bool musicSounding() const = 0;
    // False when the effect could not be played.
    virtual bool playEffect(const std::string& assetPath, const std::string& resolvedPath) = 0;
    virtual void pauseEffects() = 0;
    virtual void resumeEffects() = 0;
};

// Accepts everything and plays nothing.
class SilentAudioBackend : public AudioBackend {
  public:
    const char* name() const override { return "silent"; }
    void playMusic(const std::string&, const std::string&, bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool musicSounding() const override { return true; }
    bool playEffect(const std::string&, const std::string&) override { return true; }
    void pauseEffects() override {}
    void resumeEffects() override {}
};

// Plays nothing and records every request in the order made.
class RecordingAudioBackend : public AudioBackend {
  public:
    const char* name() const override { return "recorder"; }
    void playMusic(const std::string& assetPath, const std::string& resolvedPath,
                   bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool musicSounding() const override { return true; }
    bool playEffect(const std::string& assetPath, const std::string& resolvedPath) override;
    void pauseEffects() override;
    void resumeEffects() override;

    const std::vector<AudioEvent>& events() const { return events_; }
    void clear() { events_.clear(); }

  private:
    std::vector<AudioEvent> events_;
};

class AudioPlayer {
  public:
    static AudioPlayer& instance();
    // Plays through `backend` from now on; null means silent. Forgets the recorder. A tune
    // already asked for starts again on the new backend (paused if it was), so a platform may
    // open its sound device after the launch without losing the music.
    static void useBackend(std::unique_ptr<AudioBackend> backend);
    // Headless and tests: a fresh recorder, and no music started.
    static RecordingAudioBackend& startRecorder();
    // Stops everything and frees the device; the player is silent again, no music started.
    static void shutdown();

    void playBackgroundMusic(const std::string& assetPath, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // Plays the file once. Returns an id greater than 0, or 0 when nothing could be played
    // (the recorder and the silent backend always hand out ids).
    int playEffect(const std::string& assetPath);
    void pauseAllEffects();
    void resumeAllEffects();

    const AudioBackend& backend() const { return *backend_; }
    // The recorder's requests since startRecorder() or clearRecorded(); empty unless recording.
    const std::vector<AudioEvent>& recorded() const;
    void clearRecorded();
    // The asset path of the current background tune ("" when none was started).
    const std::string& backgroundMusicPath() const { return musicPath_; }

  private:
    AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void forgetMusic();

    std::unique_ptr<AudioBackend> backend_;
    RecordingAudioBackend* recorder_ = nullptr;  // backend_ when it is the recorder
    std::string musicPath_;
    bool musicStarted_ = false;
    bool musicPaused_ = false;
    bool musicLoops_ = false;
    int nextEffectId_ = 1;
};

}  // namespace gfx
