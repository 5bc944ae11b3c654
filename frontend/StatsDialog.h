#pragma once

#include "framework/BVBaseDialog.h"

namespace gfx {
class Label;
class Layer;
class MenuItem;
}  // namespace gfx

// Lifetime statistics of the human and the computer players side by side, with
// a reset that asks first. Closes with result 0 only.
class StatsDialog : public bv::BVBaseDialog, public bv::DialogListener {
  public:
    static StatsDialog* create(gfx::Layer* parent);
    bool initWithParent(gfx::Layer* parent);

    // Writes both groups' current figures into the value labels.
    void updateTexts();
    void onButtonClick(gfx::MenuItem* sender);
    // The answer of the reset question: 1 resets, anything else keeps the figures.
    void onDismiss(bv::BVBaseDialog* dialog, int result) override;

  private:
    static const int figureCount = 4;  // games played, wins, total score, average score

    gfx::MenuItem* resetButton = nullptr;
    gfx::MenuItem* closeButton = nullptr;
    gfx::Label* playerValues[figureCount] = {};
    gfx::Label* botValues[figureCount] = {};
    gfx::MenuItem* cornerCloseButton = nullptr;
};
