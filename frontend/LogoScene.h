#pragma once

#include <string>
#include <vector>

#include "framework/BaseLogoScene.h"

// The game's splash: switches to the next scene through the 0.5 s tile fade, once.
class LogoScene : public BaseLogoScene {
  public:
    // A new scene holding one LogoScene.
    static gfx::Scene* scene(gfx::Scene* nextScene, const std::vector<std::string>& textures,
                             float delay = 1.5f, float labelScale = 1.0f);
    static LogoScene* create(gfx::Scene* nextScene, const std::vector<std::string>& textures,
                             float delay = 1.5f, float labelScale = 1.0f);

    void showMenuScene() override;

    const char* typeName() const override { return "LogoScene"; }

  private:
    LogoScene() = default;
};
