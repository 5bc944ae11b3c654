/*
 * Builds the confirmation and help dialogs and the menu scene behind the TableFrontEnd interface,
 * so that the table can open them without naming their classes.
 */
#include "frontend/GameFrontEnd.h"

#include "frontend/ConfirmDialog.h"
#include "frontend/HelpDialog.h"
#include "frontend/MenuScene.h"

bv::BVBaseDialog* GameFrontEnd::createConfirmDialog(gfx::Layer* parent, const std::string& text,
                                                    const std::string& first,
                                                    const std::string& second,
                                                    const std::string& detail) {
    ConfirmDialog* dialog = ConfirmDialog::create(parent, text);
    // A dialog that could not be built has no buttons to set and goes back as null, which the
    // caller has to test for.
    if (dialog) {
        dialog->setButtonTexts(first, second);
        dialog->setDetail(detail);
    }
    return dialog;
}

bv::BVBaseDialog* GameFrontEnd::createHelpDialog(gfx::Layer* parent) {
    return HelpDialog::create(parent);
}

gfx::Scene* GameFrontEnd::createMenuScene() {
    return MenuScene::scene();
}

GameFrontEnd& GameFrontEnd::instance() {
    static GameFrontEnd frontEnd;
    return frontEnd;
}
