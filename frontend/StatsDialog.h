#pragma once

#include "framework/BVBaseDialog.h"

namespace gfx {
class Label;
class LabelItem;
class Layer;
class LayerColor;
class Menu;
class MenuItem;
class Node;
}  // namespace gfx

// Lifetime statistics of the human and the computer players side by side, with
// a reset that asks first. Closes with result 0 only. A second page, reached by the tabs at
// the panel's top left, charts the farkle rate of every roll by dice rolled beside the chance
// of fair dice; the reset clears those counts too.
class StatsDialog : public bv::BVBaseDialog, public bv::DialogListener {
  public:
    static StatsDialog* create(gfx::Layer* parent);
    bool initWithParent(gfx::Layer* parent);

    // Writes both groups' current figures into the value labels, and the roll counts into
    // the chart.
    void updateTexts();
    enum Page { Figures = 0, Dice = 1 };
    void showPage(Page page);
    Page page() const { return page_; }

    // Tags of the chart's bars: kRateBarTag + n - 1 for the rolls of n dice, kFairBarTag +
    // n - 1 for fair dice. A bar's height is its rate times kChartHeight.
    static constexpr int kRateBarTag = 301;
    static constexpr int kFairBarTag = 311;
    static constexpr float kChartHeight = 140;
    void onButtonClick(gfx::MenuItem* sender);
    // The answer of the reset question: 1 resets, anything else keeps the figures.
    void onDismiss(bv::BVBaseDialog* dialog, int result) override;
    // "Statistics" and the figures page as the speech says it.
    std::string spokenIntro() const override;
    // The pages as the speech says them: "Players: 3 games played, ...; Bots: ..." and
    // "Farkles with 1 die: 9 of 14 rolls, fair dice 67%; ...".
    static std::string spokenFigures();
    static std::string spokenDice();

  private:
    static const int figureCount = 4;  // games played, wins, total score, average score

    bool buildChart(gfx::Node* page);
    void updateChart();

    Page page_ = Figures;
    gfx::Node* figuresPage = nullptr;
    gfx::Node* dicePage = nullptr;
    gfx::LabelItem* figuresTab = nullptr;
    gfx::LabelItem* diceTab = nullptr;
    gfx::LayerColor* rateBars[6] = {};
    gfx::Label* rateLabels[6] = {};
    gfx::Label* rollLabels[6] = {};

    gfx::MenuItem* resetButton = nullptr;
    gfx::MenuItem* closeButton = nullptr;
    gfx::Label* playerValues[figureCount] = {};
    gfx::Label* botValues[figureCount] = {};
    gfx::MenuItem* cornerCloseButton = nullptr;
    gfx::Menu* menu = nullptr;
};
