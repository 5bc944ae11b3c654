#pragma once

#include <string>
#include <vector>

#include "framework/BVBaseDialog.h"
#include "framework/BaseMenuScene.h"

namespace gfx {
class Menu;
class MenuItem;
class PushButton;
class Ref;
}  // namespace gfx

// The main menu: background, logo with twinkling stars, three control buttons (more games,
// feedback, statistics) and the Play, Settings and How to play items. It seeds the random
// source when built, starts the music when it enters, shows a full-screen advertisement each
// time it has finished appearing, and ends the program on the back key. Every dialog it opens
// reports back to onDismiss.
class MenuScene : public BaseMenuScene, public bv::DialogListener {
  public:
    // A new scene holding one MenuScene (at launch and when the table returns).
    static gfx::Scene* scene();
    static MenuScene* create();
    // Every picture the menu shows, for loading ahead of it.
    static const std::vector<std::string>& pictures();

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDone() override;
    void backKeyPressed() override;
    // Switches the items' menu with the layer's own touch input.
    void setTouchEnabled(bool enabled) override;

    // The one handler of all six buttons.
    void menuCallback(gfx::Ref* sender);
    // The resume dialog when a saved game exists, else the new-game dialog, shown after
    // `delay` seconds.
    void openPlayDialogWithConfirm(float delay);
    void onDismiss(bv::BVBaseDialog* dialog, int result) override;

    const char* typeName() const override { return "MenuScene"; }

  private:
    MenuScene() = default;
    gfx::PushButton* controlButton(const char* picture, float x, float y);
    gfx::MenuItem* menuItem(const char* caption, float x, float y);
    // Replaces the menu with a new table through the tile fade.
    void startTable(bool resume);

    bool helpBeforePlay = false;
    gfx::Menu* buttonMenu = nullptr;
    gfx::MenuItem* playItem = nullptr;
    gfx::MenuItem* settingsItem = nullptr;
    gfx::MenuItem* helpItem = nullptr;
    gfx::PushButton* moreGamesButton = nullptr;
    gfx::PushButton* feedbackButton = nullptr;
    gfx::PushButton* statsButton = nullptr;
};
