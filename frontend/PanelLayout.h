#pragma once
// Layout shared by the game's dialog panels.

#include <string>

#include "gfx/Menu.h"

namespace gfx {
class Label;
class Node;
}  // namespace gfx

// The panel's title on `box`: a size-36 dark green caption centred at (box width / 2, y).
// Null, and nothing added, when the caption cannot be made.
gfx::Label* addPanelTitle(gfx::Node* box, const std::string& text, float y);

// An empty menu at the origin of `box`, added to it, for the panel's items.
gfx::Menu* addPanelMenu(gfx::Node* box);

// The two captioned buttons at the foot of a panel `boxWidth` wide: `left` and `right` at
// (boxWidth / 2 -+ 123, 56), scaled to 0.9; both go into `menu`.
void addPanelButtons(gfx::Menu* menu, float boxWidth, gfx::MenuItem* left, gfx::MenuItem* right);

// A row of the settings and variations panels at height `y`: `button` (a picture or a switch)
// at (70, y) scaled to 0.7, `caption` at (120, y - 2); both go into `menu`.
void addPanelRow(gfx::Menu* menu, gfx::MenuItem* button, gfx::MenuItem* caption, float y);

// A row caption: a size-30 cream label wrapped in a text item anchored at its left middle.
gfx::LabelItem* createRowCaption(const std::string& text, gfx::MenuItem::Callback callback);

// Scales `label` uniformly down to `maxWidth` design units when its text is wider, and back
// to scale 1 when it fits: for texts whose width the font and the figures decide.
void fitToWidth(gfx::Node* label, float maxWidth);
