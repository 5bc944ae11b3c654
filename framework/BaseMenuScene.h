#pragma once

#include "gfx/Layer.h"

namespace gfx {
class Scene;
}

// The maker's main-menu base: a layer that takes the back key and, when `shelfEnabled`, shows
// the host's promotional shelf while the menu is on screen (from the end of its entry
// transition until it starts leaving). The back key asks the host to leave the game.
class BaseMenuScene : public gfx::Layer {
  public:
    // A new scene holding one bare BaseMenuScene.
    static gfx::Scene* scene();
    static BaseMenuScene* create();

    bool init() override;
    void onEnterTransitionDone() override;
    void onExitTransitionStart() override;
    void onExit() override;
    void backKeyPressed() override;

    const char* typeName() const override { return "BaseMenuScene"; }

  protected:
    BaseMenuScene() = default;

    bool shelfEnabled = false;
    // Handed to the host when the shelf is shown.
    bool shelfOpenOnStart = true;

  private:
    void closeShelf();
};
