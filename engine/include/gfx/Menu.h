#pragma once
// Menus: a container of items that tracks touches and activates the item a touch ends on.
//
// Contract:
// - A Menu registers as a touch receiver at kMenuTouchPriority (-128), swallowing, while it is
//   running. A touch that begins on an enabled, visible item (tested in child order, first hit
//   wins, under each item's full transform) is claimed; the item under the finger is shown
//   selected while the touch moves; when the touch ends on the item that is selected, that
//   item is activated. One touch at a time: others are left to later receivers until it
//   ends. A disabled menu claims nothing.
// - The menu's content size is zero, so its position is the origin of its items.
// - An item's callback receives the item. Callbacks may remove the menu or its items.
// - Items draw their pictures and labels themselves (they are not child nodes); what a
//   child added to an item by the caller (a caption) draws comes on top. Opacity and colour
//   set on an item apply to the pictures and labels it owns.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "gfx/FocusChain.h"
#include "gfx/Node.h"
#include "gfx/Ref.h"
#include "gfx/TouchNode.h"

namespace gfx {

class TextNode;

class MenuItem : public Node, public KeyFocusable {
  public:
    using Callback = std::function<void(MenuItem* sender)>;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void setEnabled(bool enabled) {
        enabled_ = enabled;
        markChanged();
    }
    bool isEnabled() const { return enabled_; }
    virtual void setSelected(bool selected) {
        selected_ = selected;
        markChanged();
    }
    bool isSelected() const { return selected_; }
    // What a completed tap does: the callback (toggles switch state first).
    virtual void activate();

    // Focusable while it and its menu are enabled; a key press activates it.
    bool canTakeFocus() const override;
    void pressByKey() override;

    const char* typeName() const override { return "MenuItem"; }

  protected:
    MenuItem();

  private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item shown by pictures: normal, selected (pressed) and disabled. Missing selected or
// disabled pictures fall back to the normal one.
class PictureItem : public MenuItem {
  public:
    static PictureItem* create(const std::string& normal, const std::string& selected = {},
                               const std::string& disabled = {}, Callback callback = {});
    // Any drawable nodes (sprites, nine-slice sprites); null selected/disabled allowed.
    static PictureItem* createWithNodes(Node* normal, Node* selected, Node* disabled,
                                        Callback callback = {});
    bool initWithNodes(Node* normal, Node* selected, Node* disabled);

    void setNormalPicture(Node* node);
    void setSelectedPicture(Node* node);
    void setDisabledPicture(Node* node);
    Node* normalPicture() const { return normal_.get(); }
    Node* selectedPicture() const { return selectedPic_.get(); }
    Node* disabledPicture() const { return disabled_.get(); }
    // The picture shown now.
    Node* currentPicture() const;

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void draw(Renderer& renderer, const Affine& toWorld) override;
    const char* typeName() const override { return "PictureItem"; }
    std::string pictureName() const override;

  protected:
    // The text of the first caption added to the item and ", button"; "" without one.
    std::string defaultSpokenText() const override;

  private:
    void adopt(Node* node);
    RefPtr<Node> normal_, selectedPic_, disabled_;
};

// An item showing a label (TrueType or bitmap font). The item's size follows the label's
// (under the label's scale at wrapping time) and the item takes over the label's anchor; the
// label is centred in it and grows slightly while selected. Disabled items show the label in
// the disabled colour.
class LabelItem : public MenuItem {
  public:
    static LabelItem* create(TextNode* label, Callback callback = {});
    bool initWithLabel(TextNode* label);
    ~LabelItem() override;

    TextNode* label() const { return label_.get(); }
    void setText(const std::string& text);
    void setDisabledColor(const Color3B& color) { disabledColor_ = color; }

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void draw(Renderer& renderer, const Affine& toWorld) override;
    const char* typeName() const override { return "LabelItem"; }
    bool textContent(std::string* text) const override;

  protected:
    // The label's text and ", button".
    std::string defaultSpokenText() const override;

  private:
    void fitToLabel();
    RefPtr<TextNode> label_;
    float baseScaleX_ = 1, baseScaleY_ = 1;
    Color3B labelColor_;
    Color3B disabledColor_{126, 126, 126};
};

// A switch over two or more state items (usually pictures); each completed tap moves to the
// next state, wrapping, and then calls the callback, which reads selectedIndex().
class ToggleItem : public MenuItem {
  public:
    static ToggleItem* create(std::initializer_list<MenuItem*> states, Callback callback = {});
    static ToggleItem* create(const std::vector<MenuItem*>& states, Callback callback = {});

    void addState(MenuItem* item);
    int stateCount() const { return int(states_.size()); }
    // Changes the state without calling the callback; out-of-range indexes are ignored.
    void setSelectedIndex(int index);
    int selectedIndex() const { return index_; }
    MenuItem* selectedItem() const;

    void activate() override;
    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void draw(Renderer& renderer, const Affine& toWorld) override;
    const char* typeName() const override { return "ToggleItem"; }
    std::string pictureName() const override;
    bool textContent(std::string* text) const override;

  private:
    void fitToState();
    std::vector<RefPtr<MenuItem>> states_;
    int index_ = 0;
};

class Menu : public TouchNode {
  public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* create(const std::vector<MenuItem*>& items);
    bool init() override;
    ~Menu() override;

    void addItem(MenuItem* item) { addChild(item); }
    // Items in child order (other children are skipped).
    std::vector<MenuItem*> items() const;

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Lays the items out in one row centred on the menu's origin, `padding` apart (item sizes
    // under their scale); every item's y becomes 0.
    void alignHorizontally(float padding = 5);
    // One column centred on the origin, the first item at the top.
    void alignVertically(float padding = 5);

    // The item a touch is on now (selected), if any.
    MenuItem* trackedItem() const { return tracked_.get(); }

    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

    void onExit() override;
    const char* typeName() const override { return "Menu"; }

  protected:
    Menu();

  private:
    MenuItem* itemAt(const Vec2& world) const;
    void untrack();

    bool enabled_ = true;
    bool tracking_ = false;  // a claimed touch is down, on an item or not
    RefPtr<MenuItem> tracked_;
};

}  // namespace gfx
