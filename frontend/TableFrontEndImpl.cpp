/*
 * Gives the play table its dialogs and the menu scene through the TableFrontEnd interface. Each
 * override forwards to the front-end class that builds the object and returns the result.
 */
#include "frontend/TableFrontEndImpl.h"

#include "frontend/ConfirmDialog.h"
#include "frontend/HelpDialog.h"
#include "frontend/MenuScene.h"

FarkleTableFrontEnd& FarkleTableFrontEnd::instance() {
    static FarkleTableFrontEnd frontEnd;
    return frontEnd;
}

bv::BVBaseDialog* FarkleTableFrontEnd::createConfirmDialog(gfx::Layer* parent,
                                                           const std::string& text,
                                                           const std::string& first,
                                                           const std::string& second) {
    ConfirmDialog* dialog = ConfirmDialog::create(parent, text);
    // A failed creation is passed on as null, so only an existing dialog gets its button texts.
    if (dialog) dialog->setButtonTexts(first, second);
    return dialog;
}

bv::BVBaseDialog* FarkleTableFrontEnd::createHelpDialog(gfx::Layer* parent) {
    return HelpDialog::create(parent);
}

gfx::Scene* FarkleTableFrontEnd::createMenuScene() {
    return MenuScene::scene();
}
