#include "frontend/StatsDialog.h"

#include <array>
#include <cstdio>
#include <string>

#include "framework/DialogLook.h"
#include "frontend/ConfirmDialog.h"
#include "frontend/PanelLayout.h"
#include "gfx/Label.h"
#include "gfx/Layer.h"
#include "gfx/Menu.h"
#include "gfx/Sprite.h"
#include "settings/GameSettings.h"
#include "settings/SoundPlayer.h"

namespace {

using bv::DialogLook;

// Centre lines of the two value columns, in box units.
const float playersColumnX = 325;
const float botsColumnX = 445;
// The widest a figure may be: the columns' pitch less a gap, so long figures shrink instead of
// running into each other.
const float columnWidth = 110;

// The chart page, in box units: one column of two bars (the rolls, then fair dice) per number
// of dice rolled, on a base line above the dice names, the two rates and the roll counts.
const float chartLeft = 112;
const float chartPitch = 66;
const float barWidth = 22;
const float chartBase = 215;
// Heights of the text rows under the chart.
const float nameRowY = 198, rateRowY = 174, fairRowY = 150, rollsRowY = 126;
// Sizes of the dice names and of the figures under them, and the widest either may be: the
// columns' pitch less a gap that keeps neighbours apart.
const float nameSize = 17, figureSize = 15;
const float figureWidth = chartPitch - 12;
// Below this many rolls a rate shows in whole percent: more places would claim a precision
// the count does not have.
const int preciseRolls = 100;
const gfx::Color4B rateColor(DialogLook::cream, 255);
const gfx::Color4B fairColor(201, 136, 40, 255);  // gold, apart from the felt
const float tabY = 375;
const uint8_t idleTabOpacity = 110;

std::string percent(double share, bool whole = false) {
    char text[16];
    std::snprintf(text, sizeof text, whole ? "%.0f%%" : "%.2f%%", 100 * share);
    return text;
}

// A cream caption added to `page`, centred on (x, y), or with its left middle there when
// `fromLeft`.
gfx::Label* pageText(gfx::Node* page, const std::string& text, float size, float x, float y,
                     bool fromLeft = false) {
    gfx::Label* label = DialogLook::caption(text, size, DialogLook::cream);
    if (!label) return nullptr;
    // Only the horizontal anchor moves, so a left-aligned caption keeps the same middle height as
    // the centred texts of its row.
    if (fromLeft) label->setAnchor(gfx::Vec2(0, 0.5f));
    label->setPosition(x, y);
    page->addChild(label);
    return label;
}

// The rate of one number of dice as its label shows it: "-" without rolls, whole percent below
// preciseRolls rolls or for an exact share (none or all), else to the hundredth.
std::string rateText(const GameSettings::RollCount& c) {
    if (c.rolls <= 0) return "-";
    const bool whole = c.rolls < preciseRolls || c.farkles == 0 || c.farkles == c.rolls;
    return percent(c.farkleRate(), whole);
}

// `x` is the bar's left edge. The height starts at 0 and is set later through setContentSize: once
// for fair dice, on each updateChart for the real rolls.
gfx::LayerColor* bar(gfx::Node* page, const gfx::Color4B& color, float x, int tag) {
    gfx::LayerColor* b = gfx::LayerColor::create(color, barWidth, 0);
    if (!b) return nullptr;
    b->setPosition(x, chartBase);
    b->setTag(tag);
    page->addChild(b);
    return b;
}

}  // namespace

StatsDialog* StatsDialog::create(gfx::Layer* parent) {
    return gfx::createWith(new StatsDialog,
                           [&](StatsDialog* d) { return d->initWithParent(parent); });
}

bool StatsDialog::initWithParent(gfx::Layer* parent) {
    gfx::Sprite* box = gfx::Sprite::create("dialogs/players_window.png");
    if (!box) return false;
    const float w = box->contentSize().width;

    auto onTap = [this](gfx::MenuItem* sender) { onButtonClick(sender); };
    menu = addPanelMenu(box);

    cornerCloseButton = DialogLook::closeButton(onTap);
    cornerCloseButton->setPosition(507, 442);
    menu->addItem(cornerCloseButton);

    figuresPage = gfx::Node::create();
    dicePage = gfx::Node::create();
    box->addChild(figuresPage);
    box->addChild(dicePage);

    // Each column word is centred over its column of figures: one header text
    // padded with blanks lines up only in the font it was measured in.
    const struct {
        const char* word;
        float x;
    } headers[] = {{"Players", playersColumnX}, {"Bots", botsColumnX}};
    for (const auto& header : headers)
        if (!pageText(figuresPage, header.word, 30, header.x, 375)) return false;

    if (!addPanelTitle(box, " Statistics ", 442)) return false;

    const char* rowNames[figureCount] = {"Games Played ", "Wins ", "Total Score ",
                                         "Average Score "};
    for (int k = 0; k < figureCount; ++k) {
        const float y = 320 - 60 * k;
        gfx::Label* name = pageText(figuresPage, rowNames[k], 30, 35, y, true);
        playerValues[k] = pageText(figuresPage, "", 24, playersColumnX, y);
        botValues[k] = pageText(figuresPage, "", 24, botsColumnX, y);
        if (!name || !playerValues[k] || !botValues[k]) return false;
    }
    if (!buildChart(dicePage)) return false;

    // The page tabs, left of the column headers.
    const struct {
        const char* text;
        float x;
        gfx::LabelItem** item;
    } tabs[] = {{"Games", 35, &figuresTab}, {"Dice", 138, &diceTab}};
    for (const auto& tab : tabs) {
        gfx::Label* label = DialogLook::caption(tab.text, 26, DialogLook::cream);
        if (!label) return false;
        label->setAnchor(gfx::Vec2(0, 0.5f));
        *tab.item = gfx::LabelItem::create(label, onTap);
        (*tab.item)->setPosition(tab.x, tabY);
        menu->addItem(*tab.item);
    }

    resetButton = DialogLook::standardButton("Reset", onTap);
    closeButton = DialogLook::standardButton("Close", onTap);
    if (!resetButton || !closeButton) return false;
    addPanelButtons(menu, w, resetButton, closeButton);

    updateTexts();
    showPage(Figures);
    if (!initWithParentAndBox(parent, box)) return false;
    setFocusOrder({figuresTab, diceTab, resetButton, closeButton, cornerCloseButton});
    focusChain()->setInitial(closeButton);
    // A tab says its page while it shows, so pressing it reads the page out.
    figuresTab->setSpokenText(
        [this] { return page_ == Figures ? "Games, shown: " + spokenFigures() : "Games, tab"; });
    diceTab->setSpokenText(
        [this] { return page_ == Dice ? "Dice, shown: " + spokenDice() : "Dice, tab"; });
    return true;
}

std::string StatsDialog::spokenIntro() const {
    return "Statistics. " + spokenFigures();
}

std::string StatsDialog::spokenFigures() {
    std::string text;
    for (bool bots : {false, true}) {
        int* f = GameSettings::getStats(bots);
        text += std::string(bots ? "; Bots: " : "Players: ") + std::to_string(f[0]) +
                (f[0] == 1 ? " game played, " : " games played, ") + std::to_string(f[1]) +
                (f[1] == 1 ? " win" : " wins") + ", total score " + std::to_string(f[2]) +
                ", average score " + std::to_string(f[3]);
        delete[] f;
    }
    return text;
}

std::string StatsDialog::spokenDice() {
    const std::array<GameSettings::RollCount, 6> counts = GameSettings::getRollCounts();
    std::string text;
    for (int n = 1; n <= 6; ++n) {
        const GameSettings::RollCount& c = counts[n - 1];
        // The figures as the page shows them.
        text += (n > 1 ? "; " : "Farkles with ") + std::to_string(n) +
                (n == 1 ? " die: " : " dice: ") + std::to_string(c.farkles) + " of " +
                std::to_string(c.rolls) + " rolls" + (c.rolls > 0 ? ", " + rateText(c) : "") +
                ", fair dice " + percent(GameSettings::fairFarkleChance[n - 1]);
    }
    return text;
}

void StatsDialog::updateTexts() {
    // getStats hands over a new[] array that has to be released here with delete[]. Its argument
    // picks the group: false for the human players, true for the bots.
    int* players = GameSettings::getStats(false);
    int* bots = GameSettings::getStats(true);
    for (int k = 0; k < figureCount; ++k) {
        playerValues[k]->setText(toString(players[k]));
        // Fitted after setText, because the width that counts is that of the new figure.
        fitToWidth(playerValues[k], columnWidth);
        botValues[k]->setText(toString(bots[k]));
        fitToWidth(botValues[k], columnWidth);
    }
    delete[] players;
    delete[] bots;
    updateChart();
}

bool StatsDialog::buildChart(gfx::Node* page) {
    // Legend, right of the tabs.
    const struct {
        const char* text;
        gfx::Color4B color;
        float x;
    } legend[] = {{"All rolls", rateColor, 250}, {"Fair dice", fairColor, 385}};
    for (const auto& entry : legend) {
        gfx::LayerColor* swatch = gfx::LayerColor::create(entry.color, 16, 16);
        if (!swatch) return false;
        swatch->setPosition(entry.x, tabY - 8);
        page->addChild(swatch);
        if (!pageText(page, entry.text, 20, entry.x + 22, tabY, true)) return false;
    }

    for (int n = 1; n <= 6; ++n) {
        const float x = chartLeft + chartPitch * (n - 1);  // the column's left edge
        const float middle = x + barWidth + 1;
        const double fair = GameSettings::fairFarkleChance[n - 1];
        rateBars[n - 1] = bar(page, rateColor, x, kRateBarTag + n - 1);
        gfx::LayerColor* fairBar = bar(page, fairColor, x + barWidth + 2, kFairBarTag + n - 1);
        if (!rateBars[n - 1] || !fairBar) return false;
        fairBar->setContentSize(gfx::Size(barWidth, float(fair) * kChartHeight));

        gfx::Label* name = pageText(page, n == 1 ? "1 die" : std::to_string(n) + " dice", nameSize,
                                    middle, nameRowY);
        rateLabels[n - 1] = pageText(page, "", figureSize, middle, rateRowY);
        gfx::Label* fairText = pageText(page, percent(fair), figureSize, middle, fairRowY);
        rollLabels[n - 1] = pageText(page, "", figureSize, middle, rollsRowY);
        if (!rateLabels[n - 1] || !fairText || !name || !rollLabels[n - 1]) return false;
        fitToWidth(name, figureWidth);
        fitToWidth(fairText, figureWidth);
    }
    // Captions of the text rows, left of the columns.
    const struct {
        const char* text;
        float y;
    } rows[] = {{"Actual", rateRowY}, {"Fair", fairRowY}, {"Rolls", rollsRowY}};
    for (const auto& row : rows)
        if (!pageText(page, row.text, 18, 35, row.y, true)) return false;
    gfx::LayerColor* base =
        gfx::LayerColor::create(rateColor, chartPitch * 5 + 2 * barWidth + 2 + 12, 2);
    if (!base) return false;
    base->setPosition(chartLeft - 6, chartBase - 2);
    page->addChild(base);
    return true;
}

void StatsDialog::updateChart() {
    const auto counts = GameSettings::getRollCounts();
    for (int n = 1; n <= 6; ++n) {
        const GameSettings::RollCount& c = counts[n - 1];
        const double rate = c.farkleRate();
        gfx::LayerColor* b = rateBars[n - 1];
        b->setContentSize(gfx::Size(barWidth, float(rate) * kChartHeight));
        gfx::Label* label = rateLabels[n - 1];
        label->setText(rateText(c));
        fitToWidth(label, figureWidth);
        rollLabels[n - 1]->setText(std::to_string(c.rolls));
        fitToWidth(rollLabels[n - 1], figureWidth);
    }
}

// Changes visibility and tab opacity only. updateTexts writes to both pages whichever is showing,
// so a switch needs no refresh.
void StatsDialog::showPage(Page page) {
    page_ = page;
    figuresPage->setVisible(page == Figures);
    dicePage->setVisible(page == Dice);
    figuresTab->setOpacity(page == Figures ? 255 : idleTabOpacity);
    diceTab->setOpacity(page == Dice ? 255 : idleTabOpacity);
}

void StatsDialog::onButtonClick(gfx::MenuItem* sender) {
    SoundPlayer::playClick();
    if (sender == resetButton) {
        ConfirmDialog* confirm = ConfirmDialog::create(this, "Reset Statistics?");
        if (!confirm) return;
        confirm->setButtonTexts("Yes", "Cancel");
        // Nothing is cleared at this point; the answer comes to onDismiss, so the listener is set
        // before the question is shown.
        confirm->setDialogListener(this);
        confirm->show();
    } else if (sender == figuresTab) {
        showPage(Figures);
    } else if (sender == diceTab) {
        showPage(Dice);
    } else {
        // Both close buttons end up here, and so would a new menu item that has no branch of its
        // own above.
        dismiss(0);
    }
}

void StatsDialog::onDismiss(bv::BVBaseDialog* dialog, int result) {
    if (result != 1) return;
    GameSettings::resetStats();
    GameSettings::resetRollCounts();
    updateTexts();
}
