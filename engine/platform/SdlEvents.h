#pragma once
// SDL's events into the host, for the drivers that run in an SDL window (desktop, web): the
// mouse as touch 0 (a touch screen's taps come as the same mouse events, without hover), its
// wheel over scroll views, Esc (and the Android back key SDL reports) as the back key, Tab, the
// arrows, Return, Space and letters as keys (Keys.h), keyboard text and Backspace into the
// focused text box, the window's size, exposure, and hidden or minimised as the background.

#include <SDL.h>

namespace gfx {

class Host;

// Hands one event to the host; false when the window was closed. `mouseDown` follows the left
// button between calls (moves count only while it is down).
bool handleSdlEvent(const SDL_Event& ev, SDL_Window* window, SDL_Renderer* device, Host& host,
                    bool& mouseDown);

}  // namespace gfx
