#pragma once
// A one-line text-entry box with a stretchable background.
//
// Contract:
// - A touch that begins and ends inside an enabled, visible box gives it the text-input focus
//   (TextInput::focus), which opens the platform's keyboard; typed text, backspace and the
//   return key then arrive through TextInputTarget. The box keeps taking touches when its
//   opacity is 0 (an invisible field over a picture). Touch priority -127 by default: just
//   after the menus, so a button overlapping a field wins.
// - The character limit counts characters (code points), not bytes: typed or pasted text is
//   cut at the limit, never inside a multi-byte character. setText obeys the limit as well.
//   Control characters are dropped; a line break in typed text acts as the return key.
// - Input flags shape typed text: CapitalizeWords upper-cases the first letter of each word,
//   CapitalizeSentences the first letter after the start or a full stop, CapitalizeAll every
//   letter (Latin letters); Sensitive shows one bullet per character.
// - The delegate (not retained) hears: editing began, text changed (after every change made
//   by typing or deleting, with the new text), return pressed (the box then gives up the
//   focus) and editing ended. setText from code does not call textChanged. The text handed to
//   textChanged is a copy: it stays what was typed even when the handler edits the box.
// - Disabling the box, hiding it or taking it off screen gives up the focus.
// - The placeholder shows, in its own colour, while the text is empty.

#include <string>

#include "gfx/FocusChain.h"
#include "gfx/Node.h"
#include "gfx/Ref.h"
#include "gfx/TextInput.h"
#include "gfx/TouchNode.h"

namespace gfx {

class Label;
class NineSliceSprite;
class TextBox;

class TextBoxDelegate {
  public:
    virtual ~TextBoxDelegate() = default;
    virtual void textBoxEditingBegan(TextBox* box) {}
    virtual void textBoxEditingEnded(TextBox* box) {}
    virtual void textBoxTextChanged(TextBox* box, const std::string& text) {}
    virtual void textBoxReturned(TextBox* box) {}
};

class TextBox : public TouchNode, public TextInputTarget, public KeyFocusable {
  public:
    enum class InputFlag { None, Sensitive, CapitalizeWords, CapitalizeSentences, CapitalizeAll };
    enum class ReturnKey { Default, Done, Send, Search, Go };

    // `background` may be null (no frame is drawn).
    static TextBox* create(const Size& size, NineSliceSprite* background);
    bool initWithSize(const Size& size, NineSliceSprite* background);
    ~TextBox() override;

    void setText(const std::string& utf8);
    const std::string& text() const { return text_; }
    void setPlaceholder(const std::string& utf8);
    const std::string& placeholder() const { return placeholder_; }
    void setFont(const std::string& fontFile, float fontSize);
    void setFontColor(const Color3B& color);
    void setPlaceholderColor(const Color3B& color);
    // Characters; 0 means no limit.
    void setMaxLength(int characters);
    int maxLength() const { return maxLength_; }
    void setInputFlag(InputFlag flag);
    InputFlag inputFlag() const { return flag_; }
    // What the keyboard's return key says; the desktop keyboard ignores it.
    void setReturnKey(ReturnKey key) { returnKey_ = key; }
    ReturnKey returnKeyType() const { return returnKey_; }
    void setDelegate(TextBoxDelegate* delegate) { delegate_ = delegate; }
    TextBoxDelegate* delegate() const { return delegate_; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void beginEditing();
    void endEditing();
    bool isEditing() const { return editing_; }
    // What the box shows now (masked when sensitive, the placeholder when empty).
    std::string displayedText() const;
    Label* textLabel() const { return label_.get(); }

    // Focusable while enabled: a key press begins editing (as a tap does); the ring moving
    // away ends it.
    bool canTakeFocus() const override { return enabled_; }
    void pressByKey() override { beginEditing(); }
    void focusRingLeft() override {
        if (editing_) endEditing();
    }

    // TextInputTarget
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void returnKey() override;
    void focusLost() override;

    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

    void setVisible(bool visible) override;
    void setOpacity(uint8_t opacity) override;
    void setContentSize(const Size& size) override;
    void update(float dt) override;
    void onExit() override;
    void draw(Renderer& renderer, const Affine& toWorld) override;
    const char* typeName() const override { return "TextBox"; }
    bool textContent(std::string* text) const override;

    // Inner space between the frame and the text, design units.
    static constexpr float kPadding = 6.0f;

  protected:
    TextBox();
    // The placeholder and ", text field", then what was typed (as displayed).
    std::string defaultSpokenText() const override;

  private:
    void refreshLabel();
    std::string shaped(const std::string& typed) const;
    void notifyChanged();
    void blinkCaret(bool on);

    RefPtr<NineSliceSprite> background_;
    RefPtr<Label> label_;
    std::string text_;
    std::string placeholder_;
    Color3B fontColor_{255, 255, 255};
    Color3B placeholderColor_{150, 150, 150};
    int maxLength_ = 0;
    InputFlag flag_ = InputFlag::None;
    ReturnKey returnKey_ = ReturnKey::Default;
    TextBoxDelegate* delegate_ = nullptr;
    bool enabled_ = true;
    bool editing_ = false;
    bool tracking_ = false;
    bool caretShown_ = false;
};

}  // namespace gfx
