#pragma once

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
// time it has finished appearing, and ends the program on the back key.
class MenuScene : public BaseMenuScene {
  public:
    // A new scene holding one MenuScene (at launch and when the table returns).
    static gfx::Scene* scene();
    static MenuScene* create();

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDone() override;
    void backKeyPressed() override;
    // Switches the items' menu with the layer's own touch input.
    void setTouchEnabled(bool enabled) override;

    // The one handler of all six buttons.
    void menuCallback(gfx::Ref* sender);

    const char* typeName() const override { return "MenuScene"; }

  private:
    MenuScene() = default;
    gfx::PushButton* controlButton(const char* picture, float x, float y);
    gfx::MenuItem* menuItem(const char* caption, float x, float y);

    bool helpBeforePlay = false;
    gfx::Menu* buttonMenu = nullptr;
    gfx::MenuItem* playItem = nullptr;
    gfx::MenuItem* settingsItem = nullptr;
    gfx::MenuItem* helpItem = nullptr;
    gfx::PushButton* moreGamesButton = nullptr;
    gfx::PushButton* feedbackButton = nullptr;
    gfx::PushButton* statsButton = nullptr;
};
