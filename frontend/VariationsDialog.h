#pragma once

#include <string>
#include <vector>

#include "framework/BVBaseDialog.h"
#include "framework/DialogLook.h"
#include "gfx/Geometry.h"

namespace gfx {
class Layer;
class LabelItem;
class Menu;
class MenuItem;
}  // namespace gfx

// The editor of the six scoring variations. Each row shows its caption and the
// chosen option; a tap on the row's icon or text stores the next option
// (wrapping) and deletes the saved game. Closes with result 0 only.
class VariationsDialog : public bv::BVBaseDialog {
  public:
    static VariationsDialog* create(gfx::Layer* parent);
    bool initWithParent(gfx::Layer* parent);

    // One row at height `y` of the panel: an icon and a text item, both tagged
    // with the variation number `row`, showing `name` and the stored option of
    // `list`.
    void createLabel(int row, float y, const std::string& name, const std::string* list);
    void onButtonClick(gfx::MenuItem* sender);

  private:
    static const int maxRows = 10;

    std::string rowText(int row) const;

    gfx::MenuItem* closeButton = nullptr;
    gfx::Color3B labelColor = bv::DialogLook::cream;
    gfx::Menu* menu = nullptr;
    std::string rowNames[maxRows];
    std::vector<std::string> rowOptions[maxRows];
    gfx::LabelItem* rowLabels[maxRows] = {};
};
