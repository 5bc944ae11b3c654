/*
 * Places the parts that the panels have in common, in the coordinates of the box picture.
 * addPanelMenu puts its menu at (0, 0) of the box, so an item's position in that menu is also its
 * position in the box, and the button and row helpers can use box measures directly.
 */
#include "frontend/PanelLayout.h"

#include "framework/DialogLook.h"
#include "gfx/Label.h"

gfx::Label* addPanelTitle(gfx::Node* box, const std::string& text, float y) {
    gfx::Label* title = bv::DialogLook::caption(text, 36, bv::DialogLook::darkGreen);
    if (!title) return nullptr;
    title->setPosition(box->contentSize().width / 2, y);
    box->addChild(title);
    return title;
}

gfx::Menu* addPanelMenu(gfx::Node* box) {
    gfx::Menu* menu = gfx::Menu::create();
    menu->setPosition(0, 0);
    box->addChild(menu);
    return menu;
}

void addPanelButtons(gfx::Menu* menu, float boxWidth, gfx::MenuItem* left, gfx::MenuItem* right) {
    left->setPosition(boxWidth / 2 - 123, 56);
    right->setPosition(boxWidth / 2 + 123, 56);
    for (gfx::MenuItem* button : {left, right}) {
        button->setScale(0.9f);
        menu->addItem(button);
    }
}

void addPanelRow(gfx::Menu* menu, gfx::MenuItem* button, gfx::MenuItem* caption, float y) {
    button->setPosition(70, y);
    button->setScale(0.7f);
    caption->setPosition(120, y - 2);
    menu->addItem(button);
    menu->addItem(caption);
}

gfx::LabelItem* createRowCaption(const std::string& text, gfx::MenuItem::Callback callback) {
    gfx::Label* label = bv::DialogLook::caption(text, 30, bv::DialogLook::cream);
    label->setAnchor(gfx::Vec2(0, 0.5f));
    gfx::LabelItem* item = gfx::LabelItem::create(label, std::move(callback));
    item->setAnchor(gfx::Vec2(0, 0.5f));
    return item;
}

// The ratio comes from the unscaled content width, so repeated calls do not add up: a text 400
// wide in 300 gets 0.75, and 0.75 again on a second call.
void fitToWidth(gfx::Node* label, float maxWidth) {
    const float width = label->contentSize().width;
    label->setScale(width > maxWidth && width > 0 ? maxWidth / width : 1.0f);
}
