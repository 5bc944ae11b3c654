#pragma once

#include "table/TableFrontEnd.h"

// The screens the play table opens and returns to: the game's confirmation and help dialogs
// and the main menu.
class GameFrontEnd : public TableFrontEnd {
  public:
    bv::BVBaseDialog* createConfirmDialog(gfx::Layer* parent, const std::string& text,
                                          const std::string& first, const std::string& second,
                                          const std::string& detail) override;
    bv::BVBaseDialog* createHelpDialog(gfx::Layer* parent) override;
    gfx::Scene* createMenuScene() override;

    // The one instance, installed on the table at launch.
    static GameFrontEnd& instance();
};
