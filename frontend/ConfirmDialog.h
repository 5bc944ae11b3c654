#pragma once
// The general two-button question: a message (line breaks allowed) over "dialogs/confirm.png"
// with two captioned standard buttons. The first closes with 1, the second and the back key
// with 0. Both captions are empty until setButtonTexts. An optional detail in smaller type sits
// between the message and the buttons (the end of a game lists the standings there).

#include <string>

#include "framework/BVBaseDialog.h"
#include "gfx/Label.h"
#include "gfx/Menu.h"

class ConfirmDialog : public bv::BVBaseDialog {
  public:
    static ConfirmDialog* create(gfx::Layer* parent, const std::string& text);
    bool initWithParentAndString(gfx::Layer* parent, const std::string& text);

    void setButtonTexts(const std::string& first, const std::string& second);
    // Lines (split at '\n') centred above the buttons; the message moves up, smaller if it must,
    // so that neither covers the other. An empty text removes the detail.
    void setDetail(const std::string& text);
    void onButtonClick(gfx::MenuItem* sender);

    const char* typeName() const override { return "ConfirmDialog"; }
    // The message alone: a detail shows in smaller type what its caller says in words of its
    // own (the table says the final totals after the winner's line).
    std::string spokenIntro() const override;

  private:
    gfx::Node* message_ = nullptr;
    gfx::Label* detail_ = nullptr;
    gfx::MenuItem* firstButton_ = nullptr;
    gfx::MenuItem* secondButton_ = nullptr;
    gfx::Label* firstCaption_ = nullptr;
    gfx::Label* secondCaption_ = nullptr;
};
