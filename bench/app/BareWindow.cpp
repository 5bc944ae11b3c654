// bare-window: the floor the game's window is measured against. One SDL window made as the
// desktop driver makes it (1024 x 600, resizable, an accelerated renderer with vsync, else the
// software one), showing one picture (a frame saved by the game) every frame, paced to 1/60 s
// the way the driver paces, until N frames have been presented.
//
// usage: bare-window --frame PNG --frames N
// With GFX_TIMESTAMPS set it writes "gfx-timestamp first-frame S" to stderr after its first
// present (and with GFX_TIMESTAMPS=frames "gfx-present S" after each), as the game's host
// does, so both are read the same way.

#include <SDL.h>
#include <SDL_image.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

double seconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// After every present: "gfx-present S" with GFX_TIMESTAMPS=frames, and after the first
// "gfx-timestamp first-frame S" with GFX_TIMESTAMPS set at all, as the game's host does.
void stampPresent(bool first) {
    const char* v = std::getenv("GFX_TIMESTAMPS");
    if (!v || !*v || std::strcmp(v, "0") == 0) return;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (std::strcmp(v, "frames") == 0)
        std::fprintf(stderr, "gfx-present %lld.%09ld\n", (long long)now.tv_sec, now.tv_nsec);
    if (first)
        std::fprintf(stderr, "gfx-timestamp first-frame %lld.%09ld\n", (long long)now.tv_sec,
                     now.tv_nsec);
    std::fflush(stderr);
}

int fail(const char* what) {
    std::fprintf(stderr, "bare-window: %s: %s\n", what, SDL_GetError());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string picture;
    long frames = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frame") == 0)
            picture = argv[i + 1];
        else if (std::strcmp(argv[i], "--frames") == 0)
            frames = std::strtol(argv[i + 1], nullptr, 10);
    }
    if (picture.empty() || frames < 1) {
        std::fprintf(stderr, "usage: bare-window --frame PNG --frames N\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return fail("SDL_Init");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          1024, 600, SDL_WINDOW_RESIZABLE);
    if (!window) return fail("SDL_CreateWindow");
    SDL_Renderer* device =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!device) device = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!device) return fail("SDL_CreateRenderer");
    SDL_Texture* frame = IMG_LoadTexture(device, picture.c_str());
    if (!frame) return fail(picture.c_str());

    for (long drawn = 0; drawn < frames; ++drawn) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            if (ev.type == SDL_QUIT) drawn = frames;
        const double start = seconds();
        SDL_RenderClear(device);
        SDL_RenderCopy(device, frame, nullptr, nullptr);
        SDL_RenderPresent(device);
        stampPresent(drawn == 0);
        double left = kFrameSeconds - (seconds() - start);
        if (left > 0.001) SDL_WaitEventTimeout(nullptr, int(left * 1000));
    }
    SDL_DestroyTexture(frame);
    SDL_DestroyRenderer(device);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
