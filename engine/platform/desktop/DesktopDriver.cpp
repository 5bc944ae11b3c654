// The desktop driver: one SDL window with its real clock.
//
// Implements: a resizable window (or one filling the screen) that keeps the picture's
// proportions (bands beside it) and reopens at the size and place it was left; frames on
// demand: drawn with vsync or paced to the frame interval while something moves, otherwise
// nothing drawn and asleep until the next timer or event (never spinning); only what changed
// drawn again, into a frame-sized picture of the renderer's own that is copied to the window,
// and a frame that changed nothing not presented; the game's clock
// started with the program; addresses opened in the desktop's standard opener; the mouse as
// touch 0, its wheel over scroll views, Esc (and the Android back key SDL reports) as the back
// key, Tab, the arrows, Return, Space and letters as keys (Keys.h), keyboard text and
// Backspace/Return into the focused text box with the on-screen keyboard hook mapped to SDL
// text input, minimised or hidden as the background, the sound device, the program's speech
// service, high-density windows (window coordinates scaled to output pixels). Lacks: multi-touch
// (one mouse button is one touch), touch cancellation, scripts and screenshots (those are the
// headless driver's).

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <sstream>

#include "gfx/AddressOpener.h"
#include "gfx/Application.h"
#include "gfx/AudioPlayer.h"
#include "gfx/Director.h"
#include "gfx/Log.h"
#include "gfx/Node.h"
#include "gfx/Renderer.h"
#include "gfx/SettingsStore.h"
#include "gfx/Speech.h"
#include "gfx/TextInput.h"
#include "platform/Host.h"
#include "platform/MixerAudioBackend.h"
#include "platform/Platform.h"
#include "platform/SdlEvents.h"
#include "render/RenderDevice.h"

namespace gfx {

namespace {

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* device = nullptr;

    ~Window() {
        if (device) SDL_DestroyRenderer(device);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    void outputSize(int* w, int* h) const {
        *w = 0;
        *h = 0;
        SDL_GetRendererOutputSize(device, w, h);
    }
};

// The longest sleep with nothing to do: work posted from other threads (notifications) is
// looked at this often.
constexpr double kLongestSleep = 0.25;

double seconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// The window's size and place from one run to the next, in the settings store: where the
// player left it (its size before it was maximised, and whether it was), or centred at its
// stored size when that place is no longer on any screen.
struct WindowPlace {
    static constexpr const char* kKey = "gfx.window";
    static constexpr int kMinWidth = 320, kMinHeight = 188;
    static constexpr int kMaxSide = 16384;  // SDL makes no larger window
    bool maximized = false;
    SDL_Rect normal = {0, 0, 0, 0};  // the last place neither maximised nor minimised

    bool recall(SDL_Rect* place) {
        std::istringstream in(SettingsStore::instance().getString(kKey, ""));
        SDL_Rect r;
        int max = 0;
        if (!(in >> r.x >> r.y >> r.w >> r.h >> max)) return false;
        if (r.w < kMinWidth || r.h < kMinHeight) return false;
        // No larger than the screens together show (nor than the largest window SDL makes): a
        // size past that would stop every start, so it is dropped, once, with a warning.
        SDL_Rect screens = {0, 0, 0, 0}, screen, overlap;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i)
            if (SDL_GetDisplayBounds(i, &screen) == 0) SDL_UnionRect(&screens, &screen, &screens);
        const int widest = screens.w > 0 ? std::min(screens.w, kMaxSide) : kMaxSide;
        const int tallest = screens.h > 0 ? std::min(screens.h, kMaxSide) : kMaxSide;
        if (r.w > widest || r.h > tallest) {
            warn(
                "desktop: the stored window size %dx%d is over the display's %dx%d; the default "
                "size is used",
                r.w, r.h, widest, tallest);
            SettingsStore::instance().remove(kKey);
            SettingsStore::instance().flush();
            return false;
        }
        maximized = max != 0;
        // On a screen when a good part of it (a title bar's worth) is.
        bool shown = false;
        for (int i = 0; i < SDL_GetNumVideoDisplays() && !shown; ++i)
            shown = SDL_GetDisplayBounds(i, &screen) == 0 &&
                    SDL_IntersectRect(&r, &screen, &overlap) && overlap.w >= 100 && overlap.h >= 40;
        if (!shown) r.x = r.y = int(SDL_WINDOWPOS_CENTERED);
        *place = r;
        normal = r;
        return true;
    }

    // Follows the window while it is neither maximised nor minimised nor full screen.
    void follow(SDL_Window* window) {
        const Uint32 state = SDL_GetWindowFlags(window);
        if (state & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN |
                     SDL_WINDOW_FULLSCREEN_DESKTOP))
            return;
        SDL_GetWindowPosition(window, &normal.x, &normal.y);
        SDL_GetWindowSize(window, &normal.w, &normal.h);
    }

    // Stores the place as the player left it: a maximised or minimised window keeps the
    // place it had before.
    void keep(SDL_Window* window) {
        const Uint32 state = SDL_GetWindowFlags(window);
        if (state & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
        follow(window);
        if (normal.w < kMinWidth || normal.h < kMinHeight) return;
        std::ostringstream out;
        out << normal.x << ' ' << normal.y << ' ' << normal.w << ' ' << normal.h << ' '
            << ((state & SDL_WINDOW_MAXIMIZED) ? 1 : 0);
        SettingsStore& store = SettingsStore::instance();
        store.setString(kKey, out.str());
        store.flush();
    }
};

int noDisplay(const std::string& program, const char* why) {
    std::fprintf(stderr, "%s: no display available%s%s%s; use --headless\n", program.c_str(),
                 why ? " (" : "", why ? why : "", why ? ")" : "");
    return 2;
}

}  // namespace

void showErrorBox(const std::string& title, const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

int runDesktop(Application& app, const PlatformOptions& opt) {
    const double startedAt = seconds();
    const std::string program = app.programName();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        return noDisplay(program, SDL_GetError());
    Window w;
    // Without a display SDL falls back to drivers that show nothing; a window there would
    // run unseen, so treat them as no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
        return noDisplay(program, nullptr);
    // Exact fit stretches pictures; filter them smoothly.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    SDL_Rect place = {int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), 1024, 600};
    WindowPlace remembered;
    if (!app.startsFullscreen() && remembered.recall(&place) && remembered.maximized)
        flags |= SDL_WINDOW_MAXIMIZED;
    if (app.startsFullscreen()) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the screen's own size: without a window manager to enlarge it, a full-screen
        // window would stay 1024 x 600 while SDL reports (and the game draws for) the screen.
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(0, &screen) == 0 && screen.w > 0 && screen.h > 0) place = screen;
    }
    w.window = SDL_CreateWindow(app.title().c_str(), place.x, place.y, place.w, place.h, flags);
    if (!w.window) return noDisplay(program, SDL_GetError());
    SDL_SetWindowMinimumSize(w.window, WindowPlace::kMinWidth, WindowPlace::kMinHeight);
    w.device =
        SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w.device) w.device = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.device) {
        std::fprintf(stderr, "%s: cannot draw into the window: %s\n", program.c_str(),
                     SDL_GetError());
        return 2;
    }
    // Making the renderer may hide and show the window again; that is not the program
    // going to the background.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    SDL_StopTextInput();
    setAddressOpener([](const std::string& address) {
        if (SDL_OpenURL(address.c_str()) == 0) return true;
        log("desktop: cannot open %s: %s", address.c_str(), SDL_GetError());
        return false;
    });
    TextInput::setKeyboardHook([](bool shown) {
        if (shown)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    });

    std::unique_ptr<Renderer> renderer = makeRenderer(w.device);
    // A window's buffer holds nothing known after a present (no buffer age through SDL): the
    // renderer keeps the frame in a picture of its own and draws there only what changed.
    renderer->keepOwnFrame(true);
    // A window of any shape shows the picture in its proportions (the bands beside it as the
    // application asks); touches map through the same area.
    Director::instance().setKeepsAspect(true);
    Host host(&app, "desktop");
    int ow, oh;
    w.outputSize(&ow, &oh);
    if (!host.launch(ow, oh)) return 1;  // the host shuts down before the window goes
    // The splash's seconds count from the start, so the menu comes when it was designed to
    // however long the window took to appear.
    host.startClockAt(startedAt);

    bool open = true;
    bool mouseDown = false;
    bool soundOpen = false;
    const double frameInterval = double(Director::instance().frameInterval());
    // --frames N: close after N frame intervals (a smoke test of the window path).
    const double closeAt = opt.frames >= 0 ? seconds() + double(opt.frames) * frameInterval : 0;
    // Whether the loop last slept with nothing moving: the game clock then catches up on the
    // whole sleep before input is handled, so that what the input starts starts now.
    bool slept = false;
    double sleptFor = 0;
    while (open && !host.ended()) {
        SDL_Event ev;
        // Nothing is drawn while hidden; sleep until the window comes back.
        if (host.inBackground()) {
            if (SDL_WaitEventTimeout(&ev, 250) != 0)
                open = handleSdlEvent(ev, w.window, w.device, host, mouseDown);
            while (open && SDL_PollEvent(&ev) != 0)
                open = handleSdlEvent(ev, w.window, w.device, host, mouseDown);
            renderer->forgetFrame();  // shown again, the window is presented whole
            slept = false;
            continue;
        }
        const double start = seconds();
        if (slept) {
            // Timers that fell due while asleep fire here; the frame after the input draws.
            if (!host.frame(host.elapsed(start, sleptFor + Host::kLongestFrame), nullptr)) break;
            slept = false;
        }
        while (open && SDL_PollEvent(&ev) != 0) {
            open = handleSdlEvent(ev, w.window, w.device, host, mouseDown);
            if (ev.type == SDL_WINDOWEVENT && (ev.window.event == SDL_WINDOWEVENT_MOVED ||
                                               ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                remembered.follow(w.window);
            if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_EXPOSED)
                renderer->forgetFrame();
        }
        if (!open) break;
        if (host.inBackground()) continue;

        if (!host.frame(host.elapsed(seconds()), renderer.get(), true)) break;
        // A frame drawn alike to the one on screen is not presented again.
        if (host.drewLastFrame() && renderer->newPicture()) {
            SDL_RenderPresent(w.device);
            host.presented();
        }
        // Opening the sound device can take a tenth of a second; the first frame goes up first.
        if (!soundOpen) {
            AudioPlayer::useBackend(openMixerAudioBackend());
            Speech::openService();
            soundOpen = true;
        }
        if (opt.frames >= 0 && seconds() >= closeAt) break;

        // While something moves, pace to the frame interval when vsync did not already wait;
        // otherwise sleep until the next timer, the next ambient frame or input, whichever
        // comes first. Either way an event ends the wait at once (it stays in the queue).
        const Director::FrameDemand demand = Director::instance().frameDemand();
        double wait = frameInterval - (seconds() - start);
        if (!demand.moving && !demand.changed) {
            wait = std::min(demand.nextTimer, kLongestSleep);
            if (demand.ambient) wait = std::min(wait, demand.ambientDue);
            slept = true;
        }
        if (opt.frames >= 0) wait = std::min(wait, closeAt - seconds());
        // Paced frames round the wait down as vsync would; a sleep rounds up, so that the
        // timer it waits for is due on waking.
        const int ms = slept ? int(std::ceil(wait * 1000)) : int(wait * 1000);
        if (wait > 0.001) SDL_WaitEventTimeout(nullptr, ms);
        sleptFor = seconds() - start;
    }
    host.shutdown();
    setAddressOpener(nullptr);
    if (!app.startsFullscreen()) remembered.keep(w.window);
    return 0;
}

}  // namespace gfx
