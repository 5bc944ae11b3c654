/*
 * Builds a panel with one row per scoring variation and turns taps into stored settings. The rows,
 * the warning and the close button are placed on the box before the base class receives it, and
 * the focus order is set last. Both items of a row carry the variation number as their tag, which
 * is how the shared click handler finds the row. The chosen option is not kept here: rowText asks
 * GameSettings for it each time.
 */
#include "frontend/VariationsDialog.h"

#include <cassert>
#include <cstdio>

#include "framework/DialogLook.h"
#include "frontend/PanelLayout.h"
#include "gfx/Label.h"
#include "gfx/Layer.h"
#include "gfx/Menu.h"
#include "gfx/Sprite.h"
#include "settings/GameSettings.h"
#include "settings/SoundPlayer.h"

VariationsDialog* VariationsDialog::create(gfx::Layer* parent) {
    return gfx::createWith(new VariationsDialog,
                           [&](VariationsDialog* d) { return d->initWithParent(parent); });
}

bool VariationsDialog::initWithParent(gfx::Layer* parent) {
    gfx::Sprite* box = gfx::Sprite::create("dialogs/players_window.png");
    // Without the background picture creation fails here, before its size is read for the layout.
    if (!box) return false;
    const float w = box->contentSize().width;
    const float h = box->contentSize().height;

    if (!addPanelTitle(box, " Scoring Variations ", 442)) return false;

    menu = addPanelMenu(box);
    closeButton =
        bv::DialogLook::closeButton([this](gfx::MenuItem* sender) { onButtonClick(sender); });
    closeButton->setPosition(w - 26, h - 28);
    menu->addItem(closeButton);

    const char* names[GameSettings::variationCount] = {"Play To",           "Min bank score",
                                                       "Three pairs score", "Straight score",
                                                       "4-6 Kind score",    "3 Farkles Penalty"};
    // Rows go down in steps of 60 units: row 0 sits at 380, row 5 at 380 - 300 = 80.
    for (int row = 0; row < GameSettings::variationCount; ++row)
        createLabel(row, 380 - 60 * row, names[row], GameSettings::listOf(row));

    gfx::Label* warning = bv::DialogLook::caption(
        "Warning: changing these settings will delete the saved game", 17, labelColor);
    // With the anchor in the corner, x is the text's left margin. It must be set before the fit,
    // which reads it back: 52 leaves a width of w - 104.
    warning->setAnchor(gfx::Vec2(0, 0));
    warning->setPosition(52, 20);
    // The note is wider than the panel in our fonts: it ends as far from the right edge as
    // it starts from the left.
    fitToWidth(warning, w - 2 * warning->x());
    box->addChild(warning);

    if (!initWithParentAndBox(parent, box)) return false;
    // Only the text items and the close button take focus; a row's icon does the same as its text,
    // so it would be a second stop for one action.
    std::vector<gfx::Node*> order(rowLabels, rowLabels + GameSettings::variationCount);
    order.push_back(closeButton);
    setFocusOrder(order);
    return true;
}

void VariationsDialog::createLabel(int row, float y, const std::string& name,
                                   const std::string* list) {
    assert(row >= 0 && row < GameSettings::variationCount && list);
    // Repeats the assert's condition because NDEBUG removes the assert, and a bad row would index
    // past the arrays.
    if (row < 0 || row >= GameSettings::variationCount || !list) return;
    rowNames[row] = name;
    rowOptions[row].assign(list, list + GameSettings::sizes[row]);

    auto onTap = [this](gfx::MenuItem* sender) { onButtonClick(sender); };
    gfx::PictureItem* icon =
        gfx::PictureItem::create("dialogs/speed.png", "dialogs/speed.png", {}, onTap);
    icon->setTag(row);
    gfx::LabelItem* text = createRowCaption(rowText(row), onTap);
    text->setTag(row);
    rowLabels[row] = text;
    addPanelRow(menu, icon, text, y);
}

std::string VariationsDialog::rowText(int row) const {
    const std::vector<std::string>& options = rowOptions[row];
    int index = GameSettings::getIndex(row);
    // An index past the offered options can only come from an edited store;
    // show what the game reads for it.
    const std::string& option =
        index < int(options.size()) ? options[index] : GameSettings::listOf(row)[index];
    // snprintf cuts a longer caption to 127 characters and the terminator.
    char text[128];
    std::snprintf(text, sizeof text, "%s: %s", rowNames[row].c_str(), option.c_str());
    return text;
}

void VariationsDialog::onButtonClick(gfx::MenuItem* sender) {
    SoundPlayer::playClick();
    if (sender == closeButton) {
        dismiss(0);
    } else {
        int row = sender->tag();
        // The range test comes first, so that a tag belonging to no row never indexes rowLabels.
        if (row >= 0 && row < GameSettings::variationCount && rowLabels[row]) {
            // The setting moves on before the caption is rebuilt, since rowText reads the stored
            // index.
            GameSettings::nextVariation(row);
            rowLabels[row]->setText(rowText(row));
        }
    }
}
