#pragma once
// The front end's side of the play table: its end-of-game question, its help and the main
// menu it returns to. Installed once at launch (FarkleApplication).

#include "table/TableFrontEnd.h"

class FarkleTableFrontEnd : public TableFrontEnd {
  public:
    // The one instance the application installs.
    static FarkleTableFrontEnd& instance();

    bv::BVBaseDialog* createConfirmDialog(gfx::Layer* parent, const std::string& text,
                                          const std::string& first,
                                          const std::string& second) override;
    bv::BVBaseDialog* createHelpDialog(gfx::Layer* parent) override;
    gfx::Scene* createMenuScene() override;
};
