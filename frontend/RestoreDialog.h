#pragma once
// "Resume saved Game?": "New Game" closes with 100, "Resume" with 101, the close button and
// the back key with 0.

#include "framework/BVBaseDialog.h"
#include "gfx/Menu.h"

class RestoreDialog : public bv::BVBaseDialog {
  public:
    static constexpr int kNewGame = 100;
    static constexpr int kResume = 101;

    static RestoreDialog* create(gfx::Layer* parent);
    bool initWithParent(gfx::Layer* parent);

    void onButtonClick(gfx::MenuItem* sender);
    const char* typeName() const override { return "RestoreDialog"; }

  private:
    gfx::MenuItem* newGameButton_ = nullptr;
    gfx::MenuItem* resumeButton_ = nullptr;
};
