#include "frontend/PanelLayout.h"

#include "framework/DialogLook.h"
#include "gfx/Label.h"

void addPanelRow(gfx::Menu* menu, gfx::MenuItem* button, gfx::MenuItem* caption, float y) {
    button->setPosition(70, y);
    button->setScale(0.7f);
    caption->setPosition(120, y - 2);
    menu->addItem(button);
    menu->addItem(caption);
}

gfx::LabelItem* createRowCaption(const std::string& text, gfx::MenuItem::Callback callback,
                                 gfx::Label** labelOut) {
    gfx::Label* label = bv::DialogLook::caption(text, 30, bv::DialogLook::cream);
    label->setAnchor(gfx::Vec2(0, 0.5f));
    gfx::LabelItem* item = gfx::LabelItem::create(label, std::move(callback));
    item->setAnchor(gfx::Vec2(0, 0.5f));
    if (labelOut) *labelOut = label;
    return item;
}

void fitToWidth(gfx::Node* label, float maxWidth) {
    const float width = label->contentSize().width;
    label->setScale(width > maxWidth && width > 0 ? maxWidth / width : 1.0f);
}
