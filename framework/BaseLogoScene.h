#pragma once

#include <string>
#include <vector>

#include "gfx/Layer.h"
#include "gfx/Ref.h"

namespace gfx {
class Scene;
class Sprite;
class Texture;
}  // namespace gfx

// The maker's splash: a white layer showing the label, the studios line sliding in beside it
// and the bottom strip, while it preloads pictures. Once the animation has ended (0.5 s wait,
// 0.5 s slide, then `delay` seconds) and every preload has completed, it calls
// showMenuScene() exactly when both are true, on whichever comes last.
class BaseLogoScene : public gfx::LayerColor {
  public:
    // Keeps `nextScene` alive until the switch. False when the layer cannot be set up.
    virtual bool initWithScene(gfx::Scene* nextScene, const std::vector<std::string>& textures,
                               float delay, float labelScale);
    // The scene to show next when it was not ready at set-up (built behind the splash): kept
    // alive until the switch, and shown at once when the splash has already run its course.
    void setNextScene(gfx::Scene* next);
    // The end of the animation: shows the next scene once every preload has completed.
    virtual void callback();
    // Replaces the running scene with the next one; called once both the animation and the
    // preloads are done.
    virtual void showMenuScene() = 0;

    // Starts an asynchronous load of every path of `textures`, in order.
    void loadTextures();
    // One preload has completed (the texture is null when the picture could not be loaded).
    void loadImageCallBack(gfx::Texture* texture);
    // Lays the splash out for the current window size; `sender` is unused.
    void onOrientationChange(gfx::Ref* sender);

    const char* typeName() const override { return "BaseLogoScene"; }

  protected:
    BaseLogoScene() = default;
    ~BaseLogoScene() override;

    gfx::RefPtr<gfx::Scene> nextScene;
    std::vector<std::string> textures;
    int loadedCount = 0;
    int texturesCount = 0;
    bool animationFinished = false;
    gfx::Sprite* labelSprite = nullptr;    // a child of the layer
    gfx::Sprite* studiosSprite = nullptr;  // a child of labelSprite
    gfx::Sprite* bottomSprite = nullptr;   // a child of the layer
};
