// farkle-probe: one measured run of the game, or of a bare SDL window presenting a picture,
// for frontend-bench. Each run prints "name=value" lines on standard output.
//
//   farkle-probe startup                      window: times to the first frames, the menu
//   farkle-probe table headless|window PNG    peak memory at the table after 20 rounds; the
//                                             headless run saves the table's frame as PNG
//   farkle-probe menu-idle SECONDS            window: CPU seconds while the menu idles
//   farkle-probe bare FRAMES PNG              a bare SDL window presenting PNG at 60 fps:
//   farkle-probe bare-idle[-copy] SECONDS PNG peak memory, or CPU seconds over SECONDS
//                                             (blended as SDL does by default, or copied)
//
// Times are milliseconds since FARKLE_PROBE_T0 (CLOCK_MONOTONIC nanoseconds, set by the
// parent just before it started this process), so they include loading the program.

#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <typeinfo>

#include "frontend/FarkleApplication.h"
#include "frontend/MenuScene.h"
#include "gfx/Director.h"
#include "gfx/Paths.h"
#include "gfx/Scene.h"
#include "gfx/SettingsStore.h"
#include "platform/headless/HeadlessHost.h"
#include "settings/GameSettings.h"
#include "table/GameScene.h"

namespace {

double nowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    double ms = double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    const char* t0 = std::getenv("FARKLE_PROBE_T0");
    return t0 ? ms - std::strtod(t0, nullptr) / 1e6 : ms;
}

double cpuSeconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Peak resident set (VmHWM) in MB.
double peakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}

bool menuTakesTouches() {
    gfx::Director& d = gfx::Director::instance();
    gfx::Scene* running = d.runningScene();
    if (!running || d.isTransitionRunning() || running->children().empty()) return false;
    return typeid(*running->children().front()) == typeid(MenuScene);
}

int runWindow(gfx::Application& app, const char* dataDir) {
    std::string name = "farkle", option = "--data-dir", dir = dataDir;
    char* argv[] = {name.data(), option.data(), dir.data(), nullptr};
    return gfx::runApplication(app, 3, argv);
}

bool onTable() {
    gfx::Scene* running = gfx::Director::instance().runningScene();
    return running && !running->children().empty() &&
           typeid(*running->children().front()) == typeid(GameScene);
}

// Runs frames of the Director without drawing until the table has played `rounds` rounds.
void playRounds(gfx::HeadlessHost* host, int rounds) {
    gfx::Director& d = gfx::Director::instance();
    auto* table = static_cast<GameScene*>(d.runningScene()->children().front());
    while (table->getRound() < rounds) {
        float t = table->timeToNextStep();
        if (t < 0) t = 0.1f;
        if (host)
            host->advance(t);
        else
            d.runFrame(t, nullptr);
    }
}

// Two computer seats at their fastest, a goal far enough away for 20 rounds.
void seatTwoBots() {
    GameSettings::setPlayersCount(2);
    GameSettings::setIsDevice(0, true);
    GameSettings::setIsDevice(1, true);
    gfx::SettingsStore::instance().setInt("KEY0", 4);  // 20000
    gfx::SettingsStore::instance().setInt("KEY_SPEED", 2);
    gfx::SettingsStore::instance().flush();
    GameSettings::setFirstStart(false);
}

// Launches the game, shows the table at once and plays 20 rounds on it.
void launchToTable(FarkleApplication& app, gfx::HeadlessHost* host) {
    seatTwoBots();
    app.FarkleApplication::launched();
    gfx::Director& d = gfx::Director::instance();
    auto frame = [&](float dt) { host ? host->advance(dt) : d.runFrame(dt, nullptr); };
    // The splash and the menu as a player sees them (in a window the splash's preload arrives
    // in real time, so count frames until the menu is up).
    while (!menuTakesTouches()) frame(1.0f / 60);
    d.replaceScene(GameScene::scene(false));
    while (!onTable()) frame(1.0f / 60);
    playRounds(host, 20);
}

class StartupProbe : public FarkleApplication {
  public:
    bool launched() override {
        if (!FarkleApplication::launched()) return false;
        gfx::Director::instance().scheduler().scheduleUpdate(this, 0, [this](float) {
            ++frames_;
            double t = nowMs();
            if (frames_ == 1) std::printf("first_frame_begun_ms=%.1f\n", t);
            if (frames_ == 2) std::printf("first_frame_presented_by_ms=%.1f\n", t);
            if (menuTakesTouches()) {
                std::printf("menu_takes_touches_ms=%.1f\n", t);
                gfx::Director::instance().scheduler().unscheduleUpdate(this);
                gfx::Director::instance().end();
            }
        });
        return true;
    }

  private:
    int frames_ = 0;
};

class TableWindowProbe : public FarkleApplication {
  public:
    bool launched() override {
        launchToTable(*this, nullptr);
        // 60 frames of the table in the window, then the peak.
        gfx::Director::instance().scheduler().scheduleUpdate(this, 0, [this](float) {
            if (++frames_ < 60) return;
            std::printf("peak_rss_mb=%.1f\n", peakRssMb());
            gfx::Director::instance().scheduler().unscheduleUpdate(this);
            gfx::Director::instance().end();
        });
        return true;
    }

  private:
    int frames_ = 0;
};

class MenuIdleProbe : public FarkleApplication {
  public:
    explicit MenuIdleProbe(double seconds) : seconds_(seconds) {}
    bool launched() override {
        if (!FarkleApplication::launched()) return false;
        gfx::Director::instance().scheduler().scheduleUpdate(this, 0, [this](float) {
            if (startMs_ < 0) {
                if (!menuTakesTouches()) return;
                startMs_ = nowMs();
                startCpu_ = cpuSeconds();
                return;
            }
            ++frames_;
            if (nowMs() - startMs_ < seconds_ * 1000) return;
            std::printf("cpu_seconds=%.3f\nwall_seconds=%.3f\nframes=%d\n",
                        cpuSeconds() - startCpu_, (nowMs() - startMs_) / 1000, frames_);
            gfx::Director::instance().scheduler().unscheduleUpdate(this);
            gfx::Director::instance().end();
        });
        return true;
    }

  private:
    double seconds_;
    double startMs_ = -1, startCpu_ = 0;
    int frames_ = 0;
};

// A bare SDL window with the renderer set up as the game's window is, presenting one picture
// at the game's frame rate: vsync when the driver gives it, else waiting out the frame.
int bareWindow(long frames, double seconds, const char* png, bool blend) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 2;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          1024, 600, SDL_WINDOW_RESIZABLE);
    if (!window) return 2;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Surface* picture = IMG_Load(png);
    if (!renderer || !picture) return 2;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_FreeSurface(picture);
    // SDL blends a picture with an alpha channel by default; `blend` false copies it as is.
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const Uint64 freq = SDL_GetPerformanceFrequency();
    double startMs = -1, startCpu = 0;
    long drawn = 0;
    for (;;) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
        Uint64 begun = SDL_GetPerformanceCounter();
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        ++drawn;
        if (frames > 0 && drawn >= frames) break;
        if (seconds > 0) {
            if (startMs < 0 && drawn == 30) {
                startMs = nowMs();
                startCpu = cpuSeconds();
            }
            if (startMs >= 0 && nowMs() - startMs >= seconds * 1000) {
                std::printf("cpu_seconds=%.3f\nwall_seconds=%.3f\n", cpuSeconds() - startCpu,
                            (nowMs() - startMs) / 1000);
                break;
            }
        }
        double left = 1.0 / 60 - double(SDL_GetPerformanceCounter() - begun) / double(freq);
        if (left > 0.001) SDL_WaitEventTimeout(nullptr, int(left * 1000));
    }
    std::printf("peak_rss_mb=%.1f\n", peakRssMb());
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

void useContent() {
    gfx::Paths::addAssetDir(FARKLE_ASSET_DIR "/");
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    char dataDir[] = "/tmp/farkle-probe-XXXXXX";
    if (!mkdtemp(dataDir)) return 2;
    int status = 2;
    if (mode == "startup") {
        useContent();
        StartupProbe app;
        status = runWindow(app, dataDir);
    } else if (mode == "table" && argc > 3 && std::strcmp(argv[2], "headless") == 0) {
        useContent();
        gfx::Paths::setWritableDir(dataDir);
        FarkleApplication app;
        {
            gfx::HeadlessHost host;
            launchToTable(app, &host);
            host.screenshot(argv[3]);
            std::printf("peak_rss_mb=%.1f\n", peakRssMb());
        }
        status = 0;
    } else if (mode == "table" && argc > 2) {
        useContent();
        TableWindowProbe app;
        status = runWindow(app, dataDir);
    } else if (mode == "menu-idle" && argc > 2) {
        useContent();
        MenuIdleProbe app(std::atof(argv[2]));
        status = runWindow(app, dataDir);
    } else if (mode == "bare" && argc > 3) {
        status = bareWindow(std::atol(argv[2]), 0, argv[3], true);
    } else if ((mode == "bare-idle" || mode == "bare-idle-copy") && argc > 3) {
        status = bareWindow(0, std::atof(argv[2]), argv[3], mode == "bare-idle");
    } else {
        std::fprintf(stderr,
                     "usage: farkle-probe startup | table headless|window PNG | "
                     "menu-idle SECONDS | bare FRAMES PNG | bare-idle[-copy] SECONDS PNG\n");
    }
    std::string rm = std::string("rm -rf '") + dataDir + "'";
    (void)std::system(rm.c_str());
    return status;
}
