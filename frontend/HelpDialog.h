#pragma once
// " How to play ": the rules picture in a scroll view, with a points table printed over it
// that follows the scoring variations at every showing. Closes with 0 only.

#include <string>
#include <vector>

#include "framework/BVBaseDialog.h"
#include "gfx/Label.h"
#include "gfx/Menu.h"
#include "gfx/ScrollView.h"

class HelpDialog : public bv::BVBaseDialog {
  public:
    static HelpDialog* create(gfx::Layer* parent);
    bool initWithParent(gfx::Layer* parent);

    void onButtonClick(gfx::MenuItem* sender);
    // Fills the table from the stored variations; runs each time the dialog enters the screen.
    void refresh();

    void onEnter() override;
    // Up and Down scroll the rules, and the speech reads them a line at a time (the next or
    // the previous line); the other keys go to the focus chain.
    bool keyPressed(const gfx::KeyEvent& event) override;
    // "How to play", and how to read the rules.
    std::string spokenIntro() const override;
    // The rules as the speech reads them: the points table a row at a time under the current
    // variations, then each paragraph, then the keys line when it is shown.
    std::vector<std::string> spokenLines() const;

    // Set by the desktop program: the panel then ends with a line listing the keys.
    static void setShowsKeys(bool shows) { showsKeys_ = shows; }
    static bool showsKeys() { return showsKeys_; }
    static const char* const keysLine;
    const char* typeName() const override { return "HelpDialog"; }

    gfx::ScrollView* rulesView() const { return rulesView_; }
    // Indexed [dice - 1][face - 1].
    gfx::Label* tableLabel(int dice, int face) const { return table_[dice - 1][face - 1]; }
    gfx::Label* straightLabel() const { return straight_; }
    gfx::Label* threePairsLabel() const { return threePairs_; }

  private:
    static bool showsKeys_;
    bool doubling_ = false;
    gfx::Label* table_[6][6] = {};
    gfx::Label* straight_ = nullptr;
    gfx::Label* threePairs_ = nullptr;
    gfx::ScrollView* rulesView_ = nullptr;
    int spokenLine_ = -1;  // the line last said; -1 before the first
};
