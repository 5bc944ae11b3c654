/*
 * Translates one SDL event per call into calls on the host, so the drivers' loops need no input
 * handling of their own. Mouse and wheel positions pass through one conversion from window
 * coordinates to output pixels to the host's design coordinates, while key presses are narrowed to
 * the keys the engine knows. The caller owns the pressed-button flag and must pass the same
 * variable each time, since a drag spans many calls. Only a quit event yields false; ignored
 * events still yield true.
 */
#include "platform/SdlEvents.h"

#include <algorithm>
#include <iterator>

#include "gfx/Keys.h"
#include "gfx/Node.h"
#include "platform/Host.h"

namespace gfx {

namespace {

constexpr struct {
    SDL_Keycode sym;
    Key key;
} kNamedKeys[] = {{SDLK_TAB, Key::Tab},         {SDLK_LEFT, Key::Left},  {SDLK_RIGHT, Key::Right},
                  {SDLK_UP, Key::Up},           {SDLK_DOWN, Key::Down},  {SDLK_RETURN, Key::Return},
                  {SDLK_KP_ENTER, Key::Return}, {SDLK_SPACE, Key::Space}};

// Tab, the arrows, Return, Space and letters (Keys.h), auto-repeat only where the key repeats.
bool keyEventFor(const SDL_KeyboardEvent& key, KeyEvent* out) {
    const SDL_Keycode sym = key.keysym.sym;
    // The table is searched first, then the letter range; a key found in neither is refused before
    // any modifier is read.
    const auto named = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                    [sym](const auto& n) { return n.sym == sym; });
    if (named != std::end(kNamedKeys))
        out->key = named->key;
    else if (sym >= SDLK_a && sym <= SDLK_z)
        out->key = KeyEvent::letter(char(sym)).key;
    else
        return false;
    // The key has to be set by now, because autoRepeats() is asked about it. A refused repeat
    // therefore leaves the output partly written, and callers use it only on true.
    if (key.repeat && !out->autoRepeats()) return false;
    const SDL_Keymod mod = SDL_Keymod(key.keysym.mod);
    out->modifiers = ((mod & KMOD_SHIFT) ? kShift : 0u) | ((mod & KMOD_CTRL) ? kControl : 0u) |
                     ((mod & KMOD_ALT) ? kAlt : 0u);
    return true;
}

}  // namespace

bool handleSdlEvent(const SDL_Event& ev, SDL_Window* window, SDL_Renderer* device, Host& host,
                    bool& mouseDown) {
    // Window coordinates to output pixels (the output may be larger on high-density screens).
    auto touchAt = [&](int x, int y) {
        // With a window 1024 wide and an output 2048 wide, x = 100 becomes 200 before toDesign.
        // The maximum with 1 keeps a zero window size from dividing by zero.
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(device, &ow, &oh);
        return host.toDesign(float(x) * float(ow) / float(std::max(1, ww)),
                             float(y) * float(oh) / float(std::max(1, wh)));
    };
    switch (ev.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int ow = 0, oh = 0;
                    SDL_GetRendererOutputSize(device, &ow, &oh);
                    // An empty output size is not passed on, so the host keeps its last usable
                    // frame size.
                    if (ow > 0 && oh > 0) host.setFrameSize(ow, oh);
                    break;
                }
                case SDL_WINDOWEVENT_EXPOSED:
                    // What was on screen may be gone: draw it again.
                    Node::markChangedOffStage();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    host.setBackground(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    host.setBackground(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT) {
                mouseDown = true;
                host.touchBegan(0, touchAt(ev.button.x, ev.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown) host.touchMoved(0, touchAt(ev.motion.x, ev.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so the host gets no end for a touch
            // that never began.
            if (ev.button.button == SDL_BUTTON_LEFT && mouseDown) {
                mouseDown = false;
                host.touchEnded(0, touchAt(ev.button.x, ev.button.y));
            }
            break;
        case SDL_MOUSEWHEEL: {
            // SDL counts away from the user as positive; a flipped wheel reports it reversed.
            float notches = -float(ev.wheel.y);
            // One notch away from the user gives -1 either way: y = 1 is negated once, a flipped y
            // = -1 twice.
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // A purely sideways scroll has y = 0 and sends nothing.
            if (notches != 0) host.wheel(touchAt(x, y), notches);
            break;
        }
        case SDL_KEYDOWN:
            switch (ev.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    // Holding the key down goes back once, whereas a held Backspace below deletes
                    // on each repeat.
                    if (!ev.key.repeat) host.backKey();
                    break;
                case SDLK_BACKSPACE:
                    host.deleteBackward();
                    break;
                default: {
                    KeyEvent event;
                    // While text input is on, a letter can arrive both here as a key and through
                    // SDL_TEXTINPUT as text.
                    if (keyEventFor(ev.key, &event)) host.key(event);
                    break;
                }
            }
            break;
        case SDL_TEXTINPUT:
            host.insertText(ev.text.text);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace gfx
