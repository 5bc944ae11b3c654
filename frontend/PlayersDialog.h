#pragma once
// " New Game ": the number of seats (1 to 4), human or computer per seat and the humans'
// names. Every change is stored at once; "Start" closes with 1, "Cancel", the close button
// and the back key with 0 (the changes stay stored).

#include <string>

#include "framework/BVBaseDialog.h"
#include "gfx/Label.h"
#include "gfx/Menu.h"
#include "gfx/Sprite.h"
#include "gfx/TextBox.h"
#include "settings/GameSettings.h"

class PlayersDialog : public bv::BVBaseDialog, public gfx::TextBoxDelegate {
  public:
    static constexpr int kStart = 1;
    static constexpr int kMaxNameLength = GameSettings::maxNameLength;  // characters

    static PlayersDialog* create(gfx::Layer* parent);
    bool initWithParent(gfx::Layer* parent);

    void onButtonClick(gfx::MenuItem* sender);
    // Shows the rows of the first n seats and hides the others.
    void showPlayers(int n);
    // Shows the trimmed name on the seat's label, or the prompt when nothing is left (the
    // field is then emptied).
    void upLabelName(int seat, const std::string& name);
    // `text` is a copy: upLabelName may empty the field it came from.
    void editBoxTextChanged(gfx::TextBox* field, std::string text);
    void editBoxReturn(gfx::TextBox* field);

    void textBoxTextChanged(gfx::TextBox* box, const std::string& text) override {
        editBoxTextChanged(box, text);
    }
    void textBoxReturned(gfx::TextBox* box) override { editBoxReturn(box); }
    // The fields are transparent, so the dialog shows their caret after the seat's label.
    void textBoxEditingBegan(gfx::TextBox* box) override;
    void textBoxEditingEnded(gfx::TextBox* box) override;
    const char* typeName() const override { return "PlayersDialog"; }
    // "New Game, 2 players: Player 1, human, Ann; Player 2, computer, Megabot".
    std::string spokenIntro() const override;

    gfx::Label* nameLabel(int seat) const { return nameLabels_[seat]; }
    gfx::TextBox* nameField(int seat) const { return nameFields_[seat]; }
    gfx::ToggleItem* kindToggle(int seat) const { return kindToggles_[seat]; }
    gfx::MenuItem* clearButton(int seat) const { return clearButtons_[seat]; }
    gfx::MenuItem* countButton(int index) const { return countButtons_[index]; }
    gfx::Sprite* countMarker() const { return countMarker_; }
    // Shown, blinking, after the name being typed; hidden when no name is being edited.
    gfx::Label* caret() const { return caret_; }

  private:
    // "Player 1, human, Ann": the seat as the speech says it.
    static std::string spokenSeat(int seat);
    // The prompt at opacity 50, or `name` as given at full opacity.
    void showName(int seat, const std::string& name);
    bool buildRow(int seat, gfx::Node* box, gfx::Menu* menu);
    void placeCaret(int seat);

    gfx::MenuItem* startButton_ = nullptr;
    gfx::MenuItem* countButtons_[4] = {};
    gfx::Sprite* countMarker_ = nullptr;
    gfx::Label* nameLabels_[4] = {};
    gfx::MenuItem* seatButtons_[4] = {};
    gfx::TextBox* nameFields_[4] = {};
    gfx::ToggleItem* kindToggles_[4] = {};
    gfx::MenuItem* cancelButton_ = nullptr;
    gfx::Sprite* fieldPictures_[4] = {};
    gfx::MenuItem* clearButtons_[4] = {};
    gfx::MenuItem* closeButton_ = nullptr;
    gfx::Label* caret_ = nullptr;
    int editingSeat_ = -1;
};
