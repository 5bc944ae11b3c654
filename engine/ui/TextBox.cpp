/*
 * Implements a text field of one line that takes typed text while it is being edited. A touch that
 * ends inside calls beginEditing(), which asks TextInput for the focus; insertText(),
 * deleteBackward() and returnKey() then take effect until endEditing() or focusLost(). text_ holds
 * the real text, and refreshLabel() derives from it what is shown, so a change of text, font,
 * colour or size has to end there. Delegate calls can remove the box or end the editing, which is
 * why the typing methods hold a reference to it and insertText() checks editing_ again.
 */
#include "gfx/TextBox.h"

#include <cmath>

#include "gfx/Director.h"
#include "gfx/Label.h"
#include "gfx/NineSliceSprite.h"
#include "gfx/Renderer.h"
#include "gfx/Utf8.h"

namespace gfx {

namespace {

char32_t toUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // Capitals lie 32 below their small letters, so 0xE9 becomes 0xC9. 0xF7 is the division sign
    // in the middle of the letters, and 0xFF is left out because its capital lies outside Latin-1.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // Latin-1 letters
    return c;
}

bool isSpace(char32_t c) {
    // 0xA0 is the no-break space.
    return c == ' ' || c == '\t' || c == 0xA0;
}

bool isControl(char32_t c) {
    // The tab is a control character too, so shaped() drops a typed one; isSpace() can still meet
    // a tab in a text given to setText().
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// The text box shows a bullet per character of a sensitive text.
const char* const kBullet = "\xE2\x80\xA2";

}  // namespace

TextBox::TextBox() : TouchNode(kMenuTouchPriority + 1, true) {
    setAnchor(Vec2(0.5f, 0.5f));
}

TextBox* TextBox::create(const Size& size, NineSliceSprite* background) {
    return createWith(new TextBox, [&](TextBox* b) { return b->initWithSize(size, background); });
}

bool TextBox::initWithSize(const Size& size, NineSliceSprite* background) {
    if (!init()) return false;
    background_ = background;
    if (background) background->setAnchor(Vec2(0.5f, 0.5f));
    setContentSize(size);
    return true;
}

TextBox::~TextBox() {
    // Cleared first, so that a focusLost() arriving during release() returns at once and does not
    // call the delegate for a box being destroyed.
    editing_ = false;
    TextInput::release(this);
}

void TextBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (background_) {
        background_->setContentSize(size);
        background_->setPosition(size.width / 2, size.height / 2);
    }
    refreshLabel();
}

void TextBox::setText(const std::string& utf8) {
    // The limit counts characters, not bytes. The delegate is not told of this change; only typing
    // and deleting notify it.
    text_ = maxLength_ > 0 ? utf8::prefix(utf8, size_t(maxLength_)) : utf8;
    refreshLabel();
}

void TextBox::setPlaceholder(const std::string& utf8) {
    placeholder_ = utf8;
    refreshLabel();
}

void TextBox::setFont(const std::string& fontFile, float fontSize) {
    // The label exists only once a font has been set. Until then text_ is kept as usual, but
    // draw() shows nothing except the background.
    if (!label_) {
        label_ = Label::create("", fontFile, fontSize);
        label_->setAnchor(Vec2(0, 0.5f));
        label_->setOpacity(opacity());
    } else {
        label_->setFont(fontFile, fontSize);
    }
    refreshLabel();
}

void TextBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    refreshLabel();
}

void TextBox::setPlaceholderColor(const Color3B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void TextBox::setMaxLength(int characters) {
    maxLength_ = characters > 0 ? characters : 0;
    // Setting the text to itself cuts it to the new limit.
    if (maxLength_ > 0 && utf8::length(text_) > size_t(maxLength_)) setText(text_);
}

void TextBox::setInputFlag(InputFlag flag) {
    flag_ = flag;
    refreshLabel();
}

void TextBox::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        tracking_ = false;
        endEditing();
    }
}

std::string TextBox::displayedText() const {
    // The placeholder is shown as it stands, even when the text itself would be masked.
    if (text_.empty()) return placeholder_;
    if (flag_ != InputFlag::Sensitive) return text_;
    std::string masked;
    // Counts characters, so a text of three letters gives three bullets however many bytes it
    // takes.
    for (size_t n = utf8::length(text_); n > 0; --n) masked += kBullet;
    return masked;
}

void TextBox::refreshLabel() {
    if (!label_) return;
    label_->setText(displayedText());
    label_->setColor(text_.empty() ? placeholderColor_ : fontColor_);
    const float inner = contentSize().width - 2 * kPadding;
    const float w = label_->contentSize().width;
    // A text longer than the box shows its end, where the typing happens.
    const float shift = (!text_.empty() && w > inner) ? w - inner : 0;
    // With 180 units of room and a text of 230 the shift is 50, and the label starts 50 to the
    // left of its usual place. A placeholder that is too long is not shifted and shows its
    // beginning.
    label_->setPosition(kPadding - shift, contentSize().height / 2);
}

// Returns the typed text without control characters and with the capitals that flag_ asks for.
// Each character is judged by what stands before it, first in this call's output and then in
// text_, so a pasted run comes out as if typed one character at a time. text_ itself is not
// changed.
std::string TextBox::shaped(const std::string& typed) const {
    std::u32string before = utf8::decode(text_);
    std::u32string out;
    for (char32_t c : utf8::decode(typed)) {
        if (isControl(c)) continue;
        const std::u32string& ctx = before;
        // 0 means that nothing stands before this character.
        char32_t prev = !out.empty() ? out.back() : (ctx.empty() ? 0 : ctx.back());
        bool upper = false;
        switch (flag_) {
            case InputFlag::CapitalizeAll:
                upper = true;
                break;
            case InputFlag::CapitalizeWords:
                // A word starts at the beginning of the text or after a blank, so "new york"
                // becomes "New York".
                upper = prev == 0 || isSpace(prev);
                break;
            case InputFlag::CapitalizeSentences: {
                // The last non-blank character before this one.
                char32_t last = 0;
                // A full stop ends a sentence only if a blank follows it: in "Hi. a" the letter
                // becomes a capital, in "3.a" it does not.
                bool sawBlank = prev == 0;
                for (size_t i = out.size(); i-- > 0 && !last;) {
                    if (isSpace(out[i]))
                        sawBlank = true;
                    else
                        last = out[i];
                }
                // The search goes on into text_ only if the output so far holds nothing but
                // blanks.
                for (size_t i = ctx.size(); !last && i-- > 0;) {
                    if (isSpace(ctx[i]))
                        sawBlank = true;
                    else
                        last = ctx[i];
                }
                // last is still 0 when only blanks or nothing came before, so the first letter of
                // the text becomes a capital.
                upper = last == 0 || (sawBlank && (last == '.' || last == '!' || last == '?'));
                break;
            }
            default:
                break;
        }
        out.push_back(upper ? toUpper(c) : c);
    }
    return utf8::encode(out);
}

void TextBox::notifyChanged() {
    if (!delegate_) return;
    // The delegate gets a copy, since it may call setText() and change text_ while still reading
    // what it was given.
    const std::string typed = text_;
    delegate_->textBoxTextChanged(this, typed);
}

void TextBox::insertText(const std::string& utf8) {
    if (!editing_ || !enabled_) return;
    RefPtr<TextBox> keep(this);
    // The first line break acts as the return key and whatever follows it is dropped: "ab\ncd"
    // inserts "ab" and then returns.
    const size_t brk = utf8.find_first_of("\r\n");
    std::string typed = shaped(brk == std::string::npos ? utf8 : utf8.substr(0, brk));
    if (maxLength_ > 0) {
        const size_t have = utf8::length(text_);
        // With a limit of 10 and 8 characters present there is room for 2. The comparison keeps
        // the unsigned subtraction from wrapping round when the text is already at or over the
        // limit.
        const size_t room = have >= size_t(maxLength_) ? 0 : size_t(maxLength_) - have;
        typed = utf8::prefix(typed, room);
    }
    if (!typed.empty()) {
        text_ += typed;
        refreshLabel();
        notifyChanged();
    }
    // The delegate may have ended the editing during notifyChanged(), so the flag is tested again.
    if (brk != std::string::npos && editing_) returnKey();
}

void TextBox::deleteBackward() {
    if (!editing_ || !enabled_ || text_.empty()) return;
    RefPtr<TextBox> keep(this);
    text_ = utf8::dropLast(text_);
    refreshLabel();
    notifyChanged();
}

void TextBox::returnKey() {
    if (!editing_) return;
    RefPtr<TextBox> keep(this);
    if (delegate_) delegate_->textBoxReturned(this);
    // Does nothing if the delegate has already ended the editing in the call above.
    endEditing();
}

void TextBox::beginEditing() {
    if (!enabled_ || editing_) return;
    TextInput::focus(this);
    editing_ = true;
    blinkCaret(true);
    if (delegate_) delegate_->textBoxEditingBegan(this);
}

void TextBox::endEditing() {
    if (!editing_) return;
    // Cleared before release(), so that a focusLost() caused by it returns early and the delegate
    // hears of the end only once.
    editing_ = false;
    blinkCaret(false);
    TextInput::release(this);
    if (delegate_) delegate_->textBoxEditingEnded(this);
}

// Ends the editing like endEditing(), but without calling release(), as the focus is already gone.
void TextBox::focusLost() {
    if (!editing_) return;
    editing_ = false;
    blinkCaret(false);
    if (delegate_) delegate_->textBoxEditingEnded(this);
}

bool TextBox::touchBegan(const Touch& touch) {
    if (!enabled_ || tracking_ || !touchReaches(touch.location) || !hitTest(touch.location))
        return false;
    tracking_ = true;
    return true;
}

void TextBox::touchMoved(const Touch& touch) {
    if (tracking_) passDragToAncestor(touch);
}

void TextBox::touchEnded(const Touch& touch) {
    if (!tracking_) return;
    tracking_ = false;
    // Editing starts only when the touch ends inside the box, so one that slides off changes
    // nothing.
    if (enabled_ && hitTest(touch.location)) beginEditing();
}

void TextBox::touchCancelled(const Touch& touch) {
    tracking_ = false;
}

void TextBox::setVisible(bool visible) {
    Node::setVisible(visible);
    // A hidden box must not go on taking typed text.
    if (!visible) endEditing();
}

void TextBox::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (background_) background_->setOpacity(opacity);
    if (label_) label_->setOpacity(opacity);
}

void TextBox::onExit() {
    tracking_ = false;
    endEditing();
    TouchNode::onExit();
}

namespace {
bool caretShownAt(double seconds) {
    // True in the first half of each second: 3.2 shows the caret, 3.7 hides it.
    return std::fmod(seconds, 1.0) < 0.5;
}
}  // namespace

// The caret follows the game clock, which no setter reports: while editing, every frame
// looks whether its half second has turned.
void TextBox::blinkCaret(bool on) {
    markChanged();
    if (!on) {
        unscheduleUpdate();
        return;
    }
    caretShown_ = caretShownAt(Director::instance().time());
    scheduleUpdate();
}

void TextBox::update(float) {
    const bool shown = caretShownAt(Director::instance().time());
    // Most frames end here, so a redraw is asked for only when the caret appears or vanishes.
    if (shown == caretShown_) return;
    caretShown_ = shown;
    markChanged();
}

void TextBox::draw(Renderer& renderer, const Affine& toWorld) {
    if (opacity() == 0) return;
    if (background_) background_->visit(renderer, toWorld);
    if (!label_) return;
    const Size size = contentSize();
    // The clip leaves half the padding free on each side. A shifted text ends a full padding
    // before the right edge, and the caret stands just after it, in that free strip.
    const Rect inner(kPadding / 2, 0, size.width - kPadding, size.height);
    renderer.pushClip(toWorld.applyToRect(inner));
    label_->visit(renderer, toWorld);
    // Caret after the text, blinking once a second on the game clock.
    if (editing_ && caretShownAt(Director::instance().time())) {
        // With an empty text the label shows the placeholder, so the caret goes to the start
        // instead of after it.
        const float x = text_.empty() ? kPadding : label_->x() + label_->contentSize().width;
        const float h = label_->contentSize().height * 0.8f;
        renderer.fillRect(Rect(x + 1, (size.height - h) / 2, 2, h), toWorld,
                          Color4B(fontColor_, opacity()));
    }
    // Must match the pushClip() above, so no return may come between the two.
    renderer.popClip();
}

bool TextBox::textContent(std::string* text) const {
    *text = displayedText();
    return true;
}

// The placeholder serves as the field's name: with placeholder "Name" and text "Ann" the result is
// "Name, text field, Ann". A sensitive text appears as bullets, because it comes from
// displayedText().
std::string TextBox::defaultSpokenText() const {
    std::string spoken = placeholder_ + ", text field";
    if (!text_.empty()) spoken += ", " + displayedText();
    return spoken;
}

}  // namespace gfx
