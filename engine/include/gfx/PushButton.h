#pragma once
// A button with a stretchable (nine-slice) background and an optional title, firing when a
// touch that began on it ends on it ("touch up inside").
//
// Contract:
// - Size: with automatic background resizing on (the default) the button is the preferred
//   size or, when larger, the title's size plus the margins; with it off, the preferred size
//   (the normal background's own size when no preferred size is set). The backgrounds are
//   stretched to it; the title is centred.
// - Touch: registered at touchPriority() (0 by default), swallowing, while running. A touch
//   that begins inside an enabled, visible button is claimed and highlights it; the highlight
//   follows the finger in and out; ending inside calls the touch-up-inside callback, ending
//   outside or a cancel calls nothing.
// - States without their own background use the normal one, darkened when highlighted and
//   greyed when disabled. Opacity and colour apply to the backgrounds and the title.

#include <functional>
#include <string>

#include "gfx/FocusChain.h"
#include "gfx/Node.h"
#include "gfx/Ref.h"
#include "gfx/TouchNode.h"

namespace gfx {

class NineSliceSprite;
class TextNode;

class PushButton : public TouchNode, public KeyFocusable {
  public:
    enum class State { Normal, Highlighted, Disabled };
    using Callback = std::function<void(PushButton* sender)>;

    static PushButton* create(NineSliceSprite* background, TextNode* title = nullptr);
    bool initWithBackground(NineSliceSprite* background, TextNode* title);
    ~PushButton() override;

    void setBackground(State state, NineSliceSprite* background);
    NineSliceSprite* background(State state) const;
    void setTitle(TextNode* title);
    TextNode* title() const { return title_.get(); }
    void setTitleText(const std::string& text);

    void setPreferredSize(const Size& size);
    const Size& preferredSize() const { return preferred_; }
    void setAdjustsBackground(bool adjusts);
    bool adjustsBackground() const { return adjusts_; }
    // Space between the title and the button's edges when the button grows to fit it.
    void setMargins(float horizontal, float vertical);

    void setOnTouchUpInside(Callback callback) { onTouchUpInside_ = std::move(callback); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isHighlighted() const { return highlighted_; }
    State state() const;

    // Focusable while enabled; a key press calls the touch-up-inside callback.
    bool canTakeFocus() const override { return enabled_; }
    void pressByKey() override;

    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void onExit() override;
    void draw(Renderer& renderer, const Affine& toWorld) override;
    const char* typeName() const override { return "PushButton"; }
    std::string pictureName() const override;
    bool textContent(std::string* text) const override;

  protected:
    PushButton();
    // The title's text and ", button"; "" without a title.
    std::string defaultSpokenText() const override;

  private:
    void relayout();
    // Calls the touch-up-inside callback while enabled; a completed tap and a key press share it.
    void fire();
    NineSliceSprite* currentBackground(Color3B* tint) const;

    RefPtr<NineSliceSprite> backgrounds_[3];
    RefPtr<TextNode> title_;
    Size preferred_;
    bool adjusts_ = true;
    float marginX_ = 12, marginY_ = 2;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool tracking_ = false;
    Callback onTouchUpInside_;
};

}  // namespace gfx
