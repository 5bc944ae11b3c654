#pragma once
// Scene transitions: a transition is a Scene that shows the outgoing and the incoming scene
// for its duration, then makes the Director run the incoming scene.
//
// Hook order: the incoming scene's onEnter and the outgoing scene's onExitTransitionStart
// when the transition starts; the outgoing scene's onExit and the incoming scene's
// onEnterTransitionDone when it ends. Touch input is off while it runs.

#include <vector>

#include "gfx/Renderer.h"
#include "gfx/Scene.h"

namespace gfx {

class TransitionScene : public Scene {
  public:
    bool initWithScene(float duration, Scene* incoming);
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const Affine& parentToWorld) override;
    void update(float dt) override;
    // Set by the Director when the transition becomes the running scene.
    void setOutgoing(Scene* outgoing) { out_ = outgoing; }
    Scene* incoming() const { return in_.get(); }
    Scene* outgoing() const { return out_.get(); }
    float progress() const;  // 0..1
    const char* typeName() const override { return "TransitionScene"; }

  protected:
    // Draws both scenes for progress t (0..1).
    virtual void drawTransition(Renderer& renderer, float t) = 0;
    void finish();

    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

// The outgoing scene is cut into square tiles that fade out one diagonal after another,
// starting at the top-right corner and ending at the bottom-left, over the incoming scene.
class TileFadeTransition : public TransitionScene {
  public:
    static TileFadeTransition* create(float duration, Scene* incoming);
    const char* typeName() const override { return "TileFadeTransition"; }
    // Opacity (0..1) of tile column i of cols, row j of rows (row 0 at the top) at progress t.
    static float tileAlpha(int i, int j, int cols, int rows, float t);

  protected:
    void drawTransition(Renderer& renderer, float t) override;

  private:
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace gfx
