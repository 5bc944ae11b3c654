#pragma once
// Keys other than the back key and typed text: focus movement, presses and letter shortcuts.
//
// Contract: a KeyEvent is one key going down (auto-repeat of Return, Space and letters is not
// delivered; arrows and Tab repeat). The platform's Escape (and the Android back key) stay
// the back key and are never KeyEvents. While a text-entry box has the text-input focus,
// letters, Space and Return belong to it (typed text arrives separately; Return ends the
// entry) and are not dispatched as KeyEvents; Tab and the arrows still are.

#include <string>

namespace gfx {

enum class Key {
    Tab,
    Left,
    Right,
    Up,
    Down,
    Return,
    Space,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z
};

enum KeyModifier : unsigned { kShift = 1, kControl = 2, kAlt = 4 };

struct KeyEvent {
    Key key = Key::Return;
    unsigned modifiers = 0;  // KeyModifier bits

    bool shift() const { return (modifiers & kShift) != 0; }
    // Tab and the arrows; Return, Space and letters go down once per press.
    bool autoRepeats() const;
    // Keys that a focused text-entry box takes as typing.
    bool isText() const;
    static KeyEvent letter(char c, unsigned modifiers = 0);
};

// Script and log names: "tab", "left", "right", "up", "down", "return", "space", "a" to "z",
// each optionally prefixed by "shift+", "ctrl+" or "alt+" ("shift+tab"). False for other names.
bool parseKeyName(const std::string& name, KeyEvent* out);
std::string keyName(const KeyEvent& event);

}  // namespace gfx
