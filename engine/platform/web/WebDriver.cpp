// The web driver: the game in a browser page, built with emscripten, one SDL window on the
// page's canvas.
//
// Implements: frames driven by the browser's frame callback (emscripten_set_main_loop, no blocking
// loop and no ASYNCIFY), drawn only when the picture can change; with nothing moving the loop is
// paused until the next timer, input or page event (and woken at least every quarter second,
// without drawing, for work posted from other threads), so a game waiting for a human draws
// nothing; the canvas filling the page with the picture's proportions kept (bands beside it, as on
// the desktop) at the screen's pixel density; the mouse, and a touch screen's taps as the same
// single touch (no hover), the wheel, every key the desktop has (Esc as back, Ctrl+S kept from the
// browser's own shortcut); page hidden as the background (the game saves and flushes, and the files
// reach IndexedDB at once), shown as the foreground; storage in IndexedDB (see WebStorage.h); sound
// through the browser's WebAudio, opened at the first click, tap or key (browsers start audio only
// then); speech through the browser's speechSynthesis; addresses opened in a new tab.
// Lacks: multi-touch (one finger is one touch), quitting (Esc on the menu ends the game's loop
// and leaves the last picture; a page cannot close itself), the window's remembered place,
// scripts and screenshots (those are the headless driver's).

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "gfx/AddressOpener.h"
#include "gfx/Application.h"
#include "gfx/AudioPlayer.h"
#include "gfx/Director.h"
#include "gfx/Log.h"
#include "gfx/Node.h"
#include "gfx/Renderer.h"
#include "gfx/Speech.h"
#include "gfx/TextInput.h"
#include "platform/Host.h"
#include "platform/MixerAudioBackend.h"
#include "platform/Platform.h"
#include "platform/SdlEvents.h"
#include "platform/web/WebSpeech.h"
#include "platform/web/WebStorage.h"
#include "render/RenderDevice.h"

namespace gfx {

namespace {

// The longest pause with nothing to do: work posted from other threads (the chances' answer,
// notifications) is looked at this often.
constexpr double kLongestSleep = 0.25;

struct Page {
    Application* app = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* device = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Host> host;
    bool mouseDown = false;
    bool soundOpen = false;
    bool paused = false;
    long wakeTimer = 0;  // emscripten_set_timeout id while paused, 0 otherwise
    double pausedAt = 0;
    double sleptFor = 0;  // seconds the last pause lasted, for the catch-up frame
    bool slept = false;
};

Page* page = nullptr;

double seconds() {
    return emscripten_get_now() / 1000.0;
}

void resume() {
    if (!page || !page->paused) return;
    page->paused = false;
    if (page->wakeTimer) emscripten_clear_timeout(page->wakeTimer);
    page->wakeTimer = 0;
    page->sleptFor = seconds() - page->pausedAt;
    page->slept = true;
    emscripten_resume_main_loop();
}

// Any event SDL queues (input, the canvas resized) wakes a paused loop; the frame handles it.
int wakeOnEvent(void*, SDL_Event*) {
    resume();
    return 0;
}

void wakeOnTimer(void*) {
    if (page) page->wakeTimer = 0;
    resume();
}

void pauseFor(double wait) {
    page->paused = true;
    page->pausedAt = seconds();
    emscripten_pause_main_loop();
    const double ms = std::ceil(std::max(0.0, wait) * 1000);
    page->wakeTimer = emscripten_set_timeout(wakeOnTimer, ms, nullptr);
}

bool isUserGesture(const SDL_Event& ev) {
    return ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_KEYDOWN || ev.type == SDL_FINGERDOWN;
}

void endLoop() {
    emscripten_cancel_main_loop();
    page->host->shutdown();
    webStorageSync();
    setAddressOpener(nullptr);
    // The page shows that the game has ended (it cannot close itself).
    EM_ASM({
        if (Module.onGameEnded) Module.onGameEnded();
    });
}

void frame() {
    Host& host = *page->host;
    if (page->slept) {
        // Timers that fell due while paused fire here; the frame after the input draws.
        page->slept = false;
        if (!host.frame(host.elapsed(seconds(), page->sleptFor + Host::kLongestFrame), nullptr))
            return endLoop();
    }
    SDL_Event ev;
    bool open = true;
    while (open && SDL_PollEvent(&ev) != 0) {
        if (ev.type == SDL_WINDOWEVENT &&
            (ev.window.event == SDL_WINDOWEVENT_HIDDEN || ev.window.event == SDL_WINDOWEVENT_SHOWN))
            continue;  // the page's own visibility handler has dealt with it
        if (!page->soundOpen && isUserGesture(ev)) {
            AudioPlayer::useBackend(openMixerAudioBackend());
            page->soundOpen = true;
        }
        open = handleSdlEvent(ev, page->window, page->device, host, page->mouseDown);
    }
    if (!open || host.ended()) return endLoop();
    if (host.inBackground()) return pauseFor(kLongestSleep);

    if (!host.frame(host.elapsed(seconds()), page->renderer.get(), true)) return endLoop();
    // A frame drawn alike to the one on the page is not presented again.
    if (host.drewLastFrame() && page->renderer->newPicture()) {
        SDL_RenderPresent(page->device);
        host.presented();
    }
    webStorageSync();

    const Director::FrameDemand demand = Director::instance().frameDemand();
    if (!demand.moving && !demand.changed) {
        double wait = std::min(demand.nextTimer, kLongestSleep);
        if (demand.ambient) wait = std::min(wait, demand.ambientDue);
        pauseFor(wait);
    }
}

// The page hidden (another tab, the phone's home screen, the tab closing) is the background:
// the game saves and flushes there and then, and the files go to IndexedDB before the page
// may be frozen. Registered after SDL's window, in place of SDL's own handler.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (!page || page->host->ended()) return 0;
    page->host->setBackground(event->hidden != 0);
    webStorageSync();
    if (!event->hidden) {
        page->renderer->forgetFrame();  // shown again, the canvas is drawn whole
        resume();
    }
    return 0;
}

}  // namespace

void showErrorBox(const std::string& title, const std::string& message) {
    EM_ASM(
        {
            if (Module.onFatal) Module.onFatal(UTF8ToString($0), UTF8ToString($1));
        },
        title.c_str(), message.c_str());
}

int runWeb(Application& app, const PlatformOptions&) {
    const double startedAt = seconds();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logAt(LogLevel::Error, nullptr, "web: cannot start SDL: %s", SDL_GetError());
        return 2;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Touches arrive as the mouse events SDL makes of them; no separate finger events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    page = new Page;  // lives as long as the page
    page->app = &app;
    // The page's style sizes the canvas to the whole page; a resizable window follows it.
    page->window = SDL_CreateWindow(app.title().c_str(), 0, 0, 1024, 600,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (page->window) page->device = SDL_CreateRenderer(page->window, -1, SDL_RENDERER_ACCELERATED);
    if (!page->device) {
        logAt(LogLevel::Error, nullptr, "web: cannot draw on the page: %s", SDL_GetError());
        return 2;
    }
    SDL_StopTextInput();
    emscripten_set_visibilitychange_callback(nullptr, 0, visibilityChanged);
    setAddressOpener([](const std::string& address) {
        // A new tab; without an opener reference, so the page opened cannot reach this one
        // (window.open then answers null even when it opened).
        EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
        return true;
    });
    TextInput::setKeyboardHook([](bool shown) {
        if (shown)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    });
    Speech::setServiceOpener(openWebSpeech);
    Speech::openService();
    watchWebStorage();

    page->renderer = makeRenderer(page->device);
    // A WebGL canvas keeps nothing once presented: the renderer keeps the frame in a picture
    // of its own, draws there only what changed and copies it whole to the canvas.
    page->renderer->keepOwnFrame(true);
    Director::instance().setKeepsAspect(true);
    page->host = std::make_unique<Host>(&app, "web");
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(page->device, &ow, &oh);
    if (!page->host->launch(ow, oh)) return 1;
    page->host->startClockAt(startedAt);
    SDL_AddEventWatch(wakeOnEvent, nullptr);
    // Frames at the browser's own rate; never returns (the page's event loop runs on).
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}

}  // namespace gfx
