/*
 * Handles menus and the items in them: the menu takes a touch and finds the item under it, and the
 * item shows the press and runs its callback. From touchBegan() to touchEnded() two fields carry
 * the state: tracking_ says that a touch is held, and tracked_ is the item it presses at the
 * moment, which may be none. A touch activates an item only if it ends on the item still pressed.
 * The items hold their pictures, label or states themselves, pass changes such as opacity on to
 * them and draw them by calling visit().
 */
#include "gfx/Menu.h"

#include <cmath>

#include "gfx/Renderer.h"
#include "gfx/Sprite.h"
#include "gfx/TextNode.h"

namespace gfx {

namespace {

// How much a label item grows while pressed.
constexpr float kSelectedZoom = 1.1f;

// Puts the node's lower left corner on the item's origin, so that the node covers the item from
// (0, 0) up to its own size.
void placeAtOrigin(Node* node) {
    node->setAnchor(Vec2(0, 0));
    node->setPosition(0, 0);
}

}  // namespace

// -- MenuItem

MenuItem::MenuItem() {
    setAnchor(Vec2(0.5f, 0.5f));
}

bool MenuItem::canTakeFocus() const {
    // If the parent is not a Menu the cast gives null, and only the item's own flag counts.
    auto* menu = dynamic_cast<const Menu*>(parent());
    return isEnabled() && (!menu || menu->isEnabled());
}

void MenuItem::pressByKey() {
    activate();
}

void MenuItem::activate() {
    if (!callback_) return;
    RefPtr<MenuItem> keep(this);  // the callback may remove this item
    // Runs a copy, so that a callback that sets a new one does not destroy the function while it
    // is still running.
    Callback cb = callback_;
    cb(this);
}

// -- PictureItem

PictureItem* PictureItem::create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback) {
    return createWith(new PictureItem, [&](PictureItem* item) {
        Node* n = Sprite::create(normal);
        if (!n) return false;
        // Only the normal picture is required. An empty name leaves a null here, and
        // currentPicture() then falls back to the normal picture.
        Node* s = selected.empty() ? nullptr : Sprite::create(selected);
        Node* d = disabled.empty() ? nullptr : Sprite::create(disabled);
        if (!item->initWithNodes(n, s, d)) return false;
        item->setCallback(std::move(callback));
        return true;
    });
}

PictureItem* PictureItem::createWithNodes(Node* normal, Node* selected, Node* disabled,
                                          Callback callback) {
    return createWith(new PictureItem, [&](PictureItem* item) {
        if (!item->initWithNodes(normal, selected, disabled)) return false;
        item->setCallback(std::move(callback));
        return true;
    });
}

bool PictureItem::initWithNodes(Node* normal, Node* selected, Node* disabled) {
    if (!normal || !init()) return false;
    setNormalPicture(normal);
    setSelectedPicture(selected);
    setDisabledPicture(disabled);
    return true;
}

void PictureItem::adopt(Node* node) {
    if (!node) return;
    placeAtOrigin(node);
    // setOpacity() reaches only the pictures held when it is called, so one that arrives later has
    // to take over the item's opacity here.
    node->setOpacity(opacity());
}

void PictureItem::setNormalPicture(Node* node) {
    adopt(node);
    normal_ = node;
    // The normal picture alone decides the item's size; the selected and disabled ones leave it as
    // it is.
    if (node) setContentSize(node->contentSize());
}

void PictureItem::setSelectedPicture(Node* node) {
    adopt(node);
    selectedPic_ = node;
}

void PictureItem::setDisabledPicture(Node* node) {
    adopt(node);
    disabled_ = node;
}

// A disabled item does not show its selected picture: without a disabled picture it goes straight
// to the normal one. The result is null only when there is no normal picture to fall back on.
Node* PictureItem::currentPicture() const {
    if (!isEnabled() && disabled_) return disabled_.get();
    if (isEnabled() && isSelected() && selectedPic_) return selectedPic_.get();
    return normal_.get();
}

void PictureItem::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Node* n : {normal_.get(), selectedPic_.get(), disabled_.get()})
        if (n) n->setOpacity(opacity);
}

void PictureItem::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Node* n : {normal_.get(), selectedPic_.get(), disabled_.get()})
        if (n) n->setColor(color);
}

void PictureItem::draw(Renderer& renderer, const Affine& toWorld) {
    if (Node* pic = currentPicture()) pic->visit(renderer, toWorld);
}

std::string PictureItem::pictureName() const {
    Node* pic = currentPicture();
    return pic ? pic->pictureName() : std::string();
}

// The first child that gives a non-empty text serves as the caption, so a child with the text
// "Play" is spoken as "Play, button". Without such a child the result is empty.
std::string PictureItem::defaultSpokenText() const {
    std::string caption;
    for (Node* child : children())
        if (child->textContent(&caption) && !caption.empty()) return caption + ", button";
    return {};
}

// -- LabelItem

LabelItem* LabelItem::create(TextNode* label, Callback callback) {
    return createWith(new LabelItem, [&](LabelItem* item) {
        if (!item->initWithLabel(label)) return false;
        item->setCallback(std::move(callback));
        return true;
    });
}

bool LabelItem::initWithLabel(TextNode* label) {
    if (!label || !init()) return false;
    label_ = label;
    // The label's own scale is kept as the base that setSelected() multiplies, so releasing the
    // item brings back exactly the scale the label came with.
    baseScaleX_ = label->scaleX();
    baseScaleY_ = label->scaleY();
    labelColor_ = label->color();
    MenuItem::setColor(labelColor_);
    // The item stands where the label would have stood: it takes over the label's anchor.
    setAnchor(label->anchor());
    // Anchored at its centre, the label grows evenly to all sides while pressed.
    label->setAnchor(Vec2(0.5f, 0.5f));
    label->setSizeListener([this] { fitToLabel(); });
    fitToLabel();
    return true;
}

LabelItem::~LabelItem() {
    // The listener captures this item, so a label that outlives it must not call it any more.
    // label_ is null if initWithLabel() refused its input.
    if (label_) label_->setSizeListener(nullptr);
}

// Works with the base scales, not the label's current ones, so the item's size stays the same
// while the label is zoomed by a press. The absolute value copes with a mirrored label: width 100
// at scale -0.5 gives 50.
void LabelItem::fitToLabel() {
    const Size s = label_->contentSize();
    setContentSize(Size(s.width * std::fabs(baseScaleX_), s.height * std::fabs(baseScaleY_)));
    label_->setPosition(contentSize().width / 2, contentSize().height / 2);
}

void LabelItem::setText(const std::string& text) {
    label_->setText(text);
}

void LabelItem::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    label_->setColor(enabled ? labelColor_ : disabledColor_);
    // Takes back the press zoom, which would otherwise stay on an item disabled in the middle of a
    // touch.
    if (!enabled) setSelected(false);
}

void LabelItem::setSelected(bool selected) {
    MenuItem::setSelected(selected);
    const float zoom = selected ? kSelectedZoom : 1.0f;
    label_->setScale(baseScaleX_ * zoom, baseScaleY_ * zoom);
}

void LabelItem::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    label_->setOpacity(opacity);
}

void LabelItem::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    // While the item is disabled the new colour is only remembered; setEnabled(true) puts it on
    // the label.
    labelColor_ = color;
    if (isEnabled()) label_->setColor(color);
}

void LabelItem::draw(Renderer& renderer, const Affine& toWorld) {
    label_->visit(renderer, toWorld);
}

bool LabelItem::textContent(std::string* text) const {
    *text = label_->text();
    return true;
}

std::string LabelItem::defaultSpokenText() const {
    return label_->text() + ", button";
}

// -- ToggleItem

ToggleItem* ToggleItem::create(std::initializer_list<MenuItem*> states, Callback callback) {
    return create(std::vector<MenuItem*>(states), std::move(callback));
}

ToggleItem* ToggleItem::create(const std::vector<MenuItem*>& states, Callback callback) {
    return createWith(new ToggleItem, [&](ToggleItem* item) {
        if (!item->init()) return false;
        for (MenuItem* s : states)
            if (s) item->addState(s);
        item->setCallback(std::move(callback));
        return true;
    });
}

// The new state takes over the toggle's opacity and enabled flag, since the setters reach only the
// states already in the list. The toggle is then sized by its selected state, which need not be
// the new one. The item must not be null; create() skips nulls before calling this.
void ToggleItem::addState(MenuItem* item) {
    placeAtOrigin(item);
    item->setOpacity(opacity());
    item->setEnabled(isEnabled());
    states_.emplace_back(item);
    fitToState();
}

MenuItem* ToggleItem::selectedItem() const {
    return states_.empty() ? nullptr : states_[size_t(index_)].get();
}

void ToggleItem::setSelectedIndex(int index) {
    if (index < 0 || index >= int(states_.size()) || index == index_) return;
    // The pressed look moves along with the selection: the old state is released and the new one
    // takes over the flag read here, before anything changes.
    bool pressed = isSelected();
    if (MenuItem* cur = selectedItem()) cur->setSelected(false);
    index_ = index;
    markChanged();
    if (MenuItem* cur = selectedItem()) cur->setSelected(pressed);
    fitToState();
}

void ToggleItem::fitToState() {
    if (MenuItem* cur = selectedItem()) setContentSize(cur->contentSize());
}

void ToggleItem::activate() {
    // The step comes before the callback, so the callback already finds the new index. After the
    // last state comes the first: with three states, index 2 gives (2 + 1) % 3 = 0. The callback
    // that runs is the toggle's own, not that of a state.
    if (!states_.empty()) setSelectedIndex((index_ + 1) % int(states_.size()));
    MenuItem::activate();
}

void ToggleItem::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (auto& s : states_) s->setEnabled(enabled);
}

void ToggleItem::setSelected(bool selected) {
    MenuItem::setSelected(selected);
    // Only the state on show is pressed, unlike enabling, opacity and colour, which go to all
    // states.
    if (MenuItem* cur = selectedItem()) cur->setSelected(selected);
}

void ToggleItem::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (auto& s : states_) s->setOpacity(opacity);
}

void ToggleItem::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (auto& s : states_) s->setColor(color);
}

void ToggleItem::draw(Renderer& renderer, const Affine& toWorld) {
    if (MenuItem* cur = selectedItem()) cur->visit(renderer, toWorld);
}

std::string ToggleItem::pictureName() const {
    MenuItem* cur = selectedItem();
    return cur ? cur->pictureName() : std::string();
}

bool ToggleItem::textContent(std::string* text) const {
    MenuItem* cur = selectedItem();
    return cur && cur->textContent(text);
}

// -- Menu

Menu* Menu::create() {
    return createWith(new Menu, [](Menu* m) { return m->init(); });
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return create(std::vector<MenuItem*>(items));
}

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    return createWith(new Menu, [&](Menu* m) {
        if (!m->init()) return false;
        for (MenuItem* item : items)
            if (item) m->addItem(item);
        return true;
    });
}

Menu::Menu() : TouchNode(kMenuTouchPriority, true) {}

bool Menu::init() {
    setAnchor(Vec2(0, 0));
    setContentSize(Size(0, 0));
    return true;
}

Menu::~Menu() = default;

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> out;
    for (Node* child : children())
        if (auto* item = dynamic_cast<MenuItem*>(child)) out.push_back(item);
    return out;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    // tracking_ stays set, so the touch being held still counts as the menu's until it ends or is
    // cancelled; it just presses nothing while the menu is disabled.
    if (!enabled) untrack();
}

void Menu::alignHorizontally(float padding) {
    std::vector<MenuItem*> list = items();
    // Starts one padding short because the loop adds one per item: widths 100 and 50 with padding
    // 10 give -10 + 110 + 60 = 160, and the row runs from -80 to 80 around the menu's origin.
    // Hidden items take up room too, as items() does not look at visibility.
    float width = list.empty() ? 0 : -padding;
    for (MenuItem* item : list)
        width += item->contentSize().width * std::fabs(item->scaleX()) + padding;
    float x = -width / 2;
    for (MenuItem* item : list) {
        const float w = item->contentSize().width * std::fabs(item->scaleX());
        // x is the item's left edge, while a position refers to the anchor: width 100 and anchor
        // 0.5 at left edge -80 give position -30.
        item->setPosition(x + item->anchor().x * w, 0);
        x += w + padding;
    }
}

void Menu::alignVertically(float padding) {
    std::vector<MenuItem*> list = items();
    float height = list.empty() ? 0 : -padding;
    for (MenuItem* item : list)
        height += item->contentSize().height * std::fabs(item->scaleY()) + padding;
    // y is the top edge of the next item and moves down, so the first item stands highest.
    float y = height / 2;
    for (MenuItem* item : list) {
        const float h = item->contentSize().height * std::fabs(item->scaleY());
        // The anchor is measured from the bottom, so an item 40 high with anchor 0.25 has its
        // position 30 below its top edge.
        item->setPosition(0, y - (1 - item->anchor().y) * h);
        y -= h + padding;
    }
}

// Where items overlap, the first in child order wins. Hidden and disabled items are passed over,
// so a later one in the same place can still be found.
MenuItem* Menu::itemAt(const Vec2& world) const {
    for (Node* child : children()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(world)) return item;
    }
    return nullptr;
}

void Menu::untrack() {
    if (tracked_) tracked_->setSelected(false);
    tracked_.reset();
}

bool Menu::touchBegan(const Touch& touch) {
    // While one touch is held, tracking_ makes the menu refuse a second one.
    if (!enabled_ || tracking_ || !touchReaches(touch.location)) return false;
    MenuItem* item = itemAt(touch.location);
    if (!item) return false;
    tracking_ = true;
    tracked_ = item;
    item->setSelected(true);
    return true;
}

void Menu::touchMoved(const Touch& touch) {
    if (passDragToAncestor(touch) || !enabled_) return;
    MenuItem* item = itemAt(touch.location);
    // item may be null here: sliding off an item releases it, and sliding onto an item, the same
    // or another, presses that one.
    if (item == tracked_.get()) return;
    untrack();
    if (item) {
        tracked_ = item;
        item->setSelected(true);
    }
}

void Menu::touchEnded(const Touch& touch) {
    RefPtr<Menu> keep(this);
    // untrack() clears tracked_, so the item is copied first. The reference also keeps it alive if
    // it was removed from the menu during the touch.
    RefPtr<MenuItem> item = tracked_;
    tracking_ = false;
    untrack();
    if (!item || !enabled_) return;
    // itemAt() looks again, so an item that was hidden, disabled or moved away since the last move
    // is not activated.
    if (itemAt(touch.location) == item.get() && item->parent() == this) item->activate();
}

void Menu::touchCancelled(const Touch& touch) {
    tracking_ = false;
    untrack();
}

void Menu::onExit() {
    // If the end of the touch never arrives after the menu has left, a tracking_ still set would
    // make touchBegan() refuse every later touch.
    tracking_ = false;
    untrack();
    TouchNode::onExit();
}

}  // namespace gfx
