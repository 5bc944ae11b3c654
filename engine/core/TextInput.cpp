/*
 * Routes typed text and editing keys to the one target that has focus, and tells the keyboard hook
 * whether there is such a target.
 */
#include "gfx/TextInput.h"

namespace gfx {

namespace {
TextInputTarget* focusedTarget = nullptr;
std::function<void(bool)>& keyboardHook() {
    static std::function<void(bool)> hook;
    return hook;
}
}  // namespace

TextInputTarget::~TextInputTarget() {
    TextInput::release(this);
}

void TextInput::focus(TextInputTarget* target) {
    if (target == focusedTarget) return;
    TextInputTarget* previous = focusedTarget;
    // The switch comes before focusLost, so a handler asking focused() sees the new target. The
    // hook reads the variable again afterwards and so reports any change made by that handler.
    focusedTarget = target;
    if (previous) previous->focusLost();
    if (keyboardHook()) keyboardHook()(focusedTarget != nullptr);
}

void TextInput::release(TextInputTarget* target) {
    // The target's destructor calls this, so focusLost is not called on the half-destroyed object.
    if (target && focusedTarget == target) {
        focusedTarget = nullptr;
        if (keyboardHook()) keyboardHook()(false);
    }
}

TextInputTarget* TextInput::focused() {
    return focusedTarget;
}

void TextInput::insertText(const std::string& utf8) {
    if (focusedTarget && !utf8.empty()) focusedTarget->insertText(utf8);
}

void TextInput::deleteBackward() {
    if (focusedTarget) focusedTarget->deleteBackward();
}

void TextInput::returnKey() {
    if (focusedTarget) focusedTarget->returnKey();
}

void TextInput::setKeyboardHook(std::function<void(bool)> hook) {
    keyboardHook() = std::move(hook);
}

}  // namespace gfx
