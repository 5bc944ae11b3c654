// The floor of the page's start-up: an SDL window on the page's canvas that only clears, built
// and linked as the game is (the same libraries, flags and loader), for scripts/bench-web.
// Prints "bare-first-frame MS", the page's clock (milliseconds since the page began to load)
// when its first frame was presented.
#include <SDL.h>
#include <emscripten.h>
#include <stdio.h>

static SDL_Renderer* device;
static int presented;

static void frame(void) {
    if (presented) {
        emscripten_pause_main_loop();
        return;
    }
    SDL_SetRenderDrawColor(device, 30, 77, 43, 255);
    SDL_RenderClear(device);
    SDL_RenderPresent(device);
    presented = 1;
    fprintf(stderr, "bare-first-frame %.1f\n", emscripten_get_now());
}

int main(void) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 1024, 600,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    device = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : NULL;
    if (!device) return 2;
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
