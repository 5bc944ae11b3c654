#pragma once
// Keyboard text input focus.
//
// Contract: at most one TextInputTarget has the focus. Whatever the platform receives as
// typed text (the desktop window's text events, the headless `text` command, the Android natives)
// goes to TextInput::insertText and on to the focused target, as does backspace (deleteBackward)
// and the return key (returnKey; the `key return` script command). Without a focused target the
// input is dropped. Focus changes tell the platform to show or hide its keyboard through the
// keyboard hook. A target's destructor gives up the focus. Main thread only.

#include <functional>
#include <string>

namespace gfx {

class TextInputTarget {
  public:
    virtual ~TextInputTarget();
    virtual void insertText(const std::string& utf8) = 0;
    virtual void deleteBackward() = 0;
    virtual void returnKey() = 0;
    // The focus moved to another target or was cleared.
    virtual void focusLost() {}
};

class TextInput {
  public:
    // Gives the focus to `target` (null clears it); the previous target gets focusLost().
    static void focus(TextInputTarget* target);
    // Clears the focus if `target` has it.
    static void release(TextInputTarget* target);
    static TextInputTarget* focused();

    static void insertText(const std::string& utf8);
    static void deleteBackward();
    static void returnKey();

    // Called with true when a target gains the focus and false when none has it.
    static void setKeyboardHook(std::function<void(bool shown)> hook);
};

}  // namespace gfx
