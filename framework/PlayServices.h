#pragma once

#include <cstdint>
#include <string>

#include "gfx/Ref.h"

namespace bv {

class PlayServicesImpl;

// Achievements of the signed-in player; nothing happens while the games
// services have not been created.
class Achievements {
  public:
    // `progress` is not used: the achievement is unlocked outright.
    void unlock(const std::string& id, float progress = 100.0f);
    void showUI();
    bool isAvailable() const { return true; }
};

class Leaderboards {
  public:
    void sendScore(const std::string& id, int64_t score);
    // Submits the player's current all-time public score on `id` plus `delta`,
    // once the games services have reported that score.
    void appendScore(const std::string& id, int64_t delta);
    void showUI();
};

// No cloud storage on this platform.
class CloudSave {
  public:
    void load(const std::string& key) {}
    void save(const std::string& key, const std::string& data) {}
};

// Advertising shown by the activity (game-activity channel).
class AdsAmazon {
  public:
    void showBanner();
    void hideBanner();
    void showFullscreenBanner();
    // Hands the advertising network's application key to the activity.
    void testKey(const std::string& key);
};

class AdsGoogleAdmob {
  public:
    void showBanner();
    void hideBanner();
    void requestFullscreenBanner();
    void showFullscreenBanner();
};

// The games-services and advertising facade. One instance per process, never
// destroyed.
class PlayServices : public gfx::Ref {
  public:
    static PlayServices* instance();

    void signIn();
    bool isSignIn();
    bool isAvailable();
    bool isInitialized();

    Achievements* achievements() { return &achievements_; }
    Leaderboards* leaderboards() { return &leaderboards_; }
    CloudSave* cloudSave() { return &cloudSave_; }
    AdsAmazon* adsAmazon() { return &adsAmazon_; }
    AdsGoogleAdmob* adsGoogleAdmob() { return &adsGoogleAdmob_; }

  private:
    PlayServices();
    ~PlayServices() override;

    PlayServicesImpl* impl_;
    Achievements achievements_;
    Leaderboards leaderboards_;
    CloudSave cloudSave_;
    AdsAmazon adsAmazon_;
    AdsGoogleAdmob adsGoogleAdmob_;
};

}  // namespace bv
