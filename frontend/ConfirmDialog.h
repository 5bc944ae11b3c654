#pragma once
// The general two-button question: a message (line breaks allowed) over "dialogs/confirm.png"
// with two captioned standard buttons. The first closes with 1, the second and the back key
// with 0. Both captions are empty until setButtonTexts.

#include <string>

#include "framework/BVBaseDialog.h"
#include "gfx/Label.h"
#include "gfx/Menu.h"

class ConfirmDialog : public bv::BVBaseDialog {
  public:
    static ConfirmDialog* create(gfx::Layer* parent, const std::string& text);
    bool initWithParentAndString(gfx::Layer* parent, const std::string& text);

    void setButtonTexts(const std::string& first, const std::string& second);
    void onButtonClick(gfx::MenuItem* sender);

    const char* typeName() const override { return "ConfirmDialog"; }

  private:
    gfx::MenuItem* firstButton_ = nullptr;
    gfx::MenuItem* secondButton_ = nullptr;
    gfx::Label* firstCaption_ = nullptr;
    gfx::Label* secondCaption_ = nullptr;
};
