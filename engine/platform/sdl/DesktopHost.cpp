// The desktop platform: one SDL window, the mouse as a single touch, Esc as the back key,
// keyboard into the focused text box, frames paced by vsync or by waiting for events until
// the next frame is due (never spinning).

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gfx/Application.h"
#include "gfx/AudioPlayer.h"
#include "gfx/Director.h"
#include "gfx/Log.h"
#include "gfx/Renderer.h"
#include "gfx/TextInput.h"
#include "gfx/Texture.h"
#include "platform/Platform.h"
#include "render/RenderDevice.h"

namespace gfx {

namespace {

struct Desktop {
    SDL_Window* window = nullptr;
    SDL_Renderer* device = nullptr;
    bool background = false;
    bool mouseDown = false;

    void updateFrameSize() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(device, &w, &h);
        if (w > 0 && h > 0) Director::instance().setFrameSize(float(w), float(h));
    }

    // Window coordinates to design units (the output may be larger on high-density screens).
    Vec2 toDesign(int x, int y) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(device, &ow, &oh);
        float px = float(x) * float(ow) / float(std::max(1, ww));
        float py = float(y) * float(oh) / float(std::max(1, wh));
        return Director::instance().pixelsToDesign(px, py);
    }
};

}  // namespace

int runDesktop(Application& app, const PlatformOptions& opt) {
    std::string program = app.programName();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "%s: no display available (%s); use --headless\n", program.c_str(),
                     SDL_GetError());
        return 2;
    }
    // Without a display SDL falls back to drivers that show nothing; a window there would
    // run unseen, so treat them as no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        std::fprintf(stderr, "%s: no display available; use --headless\n", program.c_str());
        SDL_Quit();
        return 2;
    }
    // Exact fit stretches pictures; filter them smoothly.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Desktop d;
    d.window = SDL_CreateWindow(app.title().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                1024, 600, SDL_WINDOW_RESIZABLE);
    if (!d.window) {
        std::fprintf(stderr, "%s: no display available (%s); use --headless\n", program.c_str(),
                     SDL_GetError());
        SDL_Quit();
        return 2;
    }
    d.device =
        SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!d.device) d.device = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    if (!d.device) {
        std::fprintf(stderr, "%s: cannot draw into the window: %s\n", program.c_str(),
                     SDL_GetError());
        SDL_DestroyWindow(d.window);
        SDL_Quit();
        return 2;
    }
    // Making the renderer may hide and show the window again; that is not the program
    // going to the background.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    AudioPlayer::startDevice();
    SDL_StopTextInput();
    TextInput::setKeyboardHook([](bool shown) {
        if (shown)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    });

    int status = 0;
    {
        std::unique_ptr<Renderer> drawing = makeRenderer(d.device);
        Renderer& renderer = *drawing;
        Director& director = Director::instance();
        d.updateFrameSize();
        if (!app.launched()) {
            log("desktop: the application did not launch");
            status = 1;
        }
        Uint64 freq = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        bool quit = status != 0;
        long framesDrawn = 0;
        while (!quit && !director.isEnding()) {
            SDL_Event ev;
            bool have = false;
            if (d.background) {
                // Nothing is drawn while hidden; sleep until the window comes back.
                have = SDL_WaitEventTimeout(&ev, 250) != 0;
            } else {
                have = SDL_PollEvent(&ev) != 0;
            }
            while (have) {
                switch (ev.type) {
                    case SDL_QUIT:
                        quit = true;
                        break;
                    case SDL_WINDOWEVENT:
                        switch (ev.window.event) {
                            case SDL_WINDOWEVENT_SIZE_CHANGED:
                                d.updateFrameSize();
                                break;
                            case SDL_WINDOWEVENT_MINIMIZED:
                            case SDL_WINDOWEVENT_HIDDEN:
                                if (!d.background) {
                                    d.background = true;
                                    app.enteredBackground();
                                }
                                break;
                            case SDL_WINDOWEVENT_RESTORED:
                            case SDL_WINDOWEVENT_SHOWN:
                            case SDL_WINDOWEVENT_MAXIMIZED:
                                if (d.background) {
                                    d.background = false;
                                    app.enteredForeground();
                                    last = SDL_GetPerformanceCounter();
                                }
                                break;
                            default:
                                break;
                        }
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                        if (ev.button.button == SDL_BUTTON_LEFT) {
                            d.mouseDown = true;
                            director.touchDispatcher().touchBegan(
                                0, d.toDesign(ev.button.x, ev.button.y));
                        }
                        break;
                    case SDL_MOUSEMOTION:
                        if (d.mouseDown)
                            director.touchDispatcher().touchMoved(
                                0, d.toDesign(ev.motion.x, ev.motion.y));
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (ev.button.button == SDL_BUTTON_LEFT && d.mouseDown) {
                            d.mouseDown = false;
                            director.touchDispatcher().touchEnded(
                                0, d.toDesign(ev.button.x, ev.button.y));
                        }
                        break;
                    case SDL_KEYDOWN:
                        switch (ev.key.keysym.sym) {
                            case SDLK_ESCAPE:
                            case SDLK_AC_BACK:
                                if (!ev.key.repeat) director.keyDispatcher().backKey();
                                break;
                            case SDLK_BACKSPACE:
                                TextInput::deleteBackward();
                                break;
                            case SDLK_RETURN:
                            case SDLK_KP_ENTER:
                                if (!ev.key.repeat) TextInput::returnKey();
                                break;
                            default:
                                break;
                        }
                        break;
                    case SDL_TEXTINPUT:
                        TextInput::insertText(ev.text.text);
                        break;
                    default:
                        break;
                }
                have = !quit && SDL_PollEvent(&ev) != 0;
            }
            if (quit || d.background) continue;

            Uint64 now = SDL_GetPerformanceCounter();
            float dt = float(double(now - last) / double(freq));
            last = now;
            // A long stall (debugger, window drag) must not fast-forward the game.
            dt = std::min(dt, 0.25f);
            director.runFrame(dt, &renderer);
            SDL_RenderPresent(d.device);
            // --frames N: close after N frames (a smoke test of the window path).
            if (opt.frames >= 0 && ++framesDrawn >= opt.frames) quit = true;

            // Pace to the frame interval when vsync did not already wait.
            double spent = double(SDL_GetPerformanceCounter() - now) / double(freq);
            double left = double(director.frameInterval()) - spent;
            // Sleeps until the frame is due or an event arrives (left in the queue).
            if (left > 0.001) SDL_WaitEventTimeout(nullptr, int(left * 1000));
        }
        director.reset();
        TextureCache::instance().shutdown();
        TextureCache::instance().clear();
        TextureCache::instance().reloadAll();
        AutoreleasePool::instance().drain();
    }
    TextInput::setKeyboardHook(nullptr);
    AudioPlayer::shutdown();
    SDL_DestroyRenderer(d.device);
    SDL_DestroyWindow(d.window);
    SDL_Quit();
    return status;
}

}  // namespace gfx
