/*
 * Acts as the scene on stage while one scene gives way to another. onEnter starts the incoming
 * scene beside the outgoing one, update counts up to the duration, and finish takes the outgoing
 * scene off and reports to the director. finished_ separates the normal end from being replaced
 * early, which onExit handles by taking both scenes off. TileFadeTransition supplies the picture:
 * the incoming scene below, the captured outgoing one above it in fading tiles.
 */
#include "gfx/Transition.h"

#include <algorithm>

#include "gfx/Director.h"

namespace gfx {

bool TransitionScene::initWithScene(float duration, Scene* incoming) {
    assert(incoming);
    if (!Scene::init() || !incoming) return false;
    duration_ = duration;
    in_ = incoming;
    return true;
}

float TransitionScene::progress() const {
    // A duration of zero or less counts as complete, which also avoids dividing by zero.
    if (duration_ <= 0) return 1;
    return float(std::min(1.0, elapsed_ / duration_));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::instance().setTransitionRunning(true);
    // The outgoing scene is only told that its exit begins; it keeps running until finish.
    if (out_) out_->onExitTransitionStart();
    in_->onEnter();
    // Lower priorities run first, so the transition advances ahead of updates with a priority
    // above -1000.
    scheduleUpdate(-1000);
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // The small allowance ends the transition on time when the float steps add up to just under
    // the duration.
    if (elapsed_ + 1e-5 >= duration_) finish();
}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    unscheduleUpdate();
    if (out_) {
        // Holds the outgoing scene through its exit and cleanup, even if one of these hooks leads
        // to out_ being cleared.
        RefPtr<Scene> out = out_;
        if (out->isRunning()) out->onExit();
        out->cleanup();
        out_.reset();
    }
    Director::instance().transitionFinished(this);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (finished_ && in_ && in_->isRunning() && Director::instance().runningScene() != in_.get()) {
        // Finished, but another scene was asked for in the same frame: the incoming scene
        // never becomes the running one.
        in_->onExit();
    }
    if (!finished_) {
        // Replaced before it ended: both scenes leave.
        finished_ = true;
        Director::instance().setTransitionRunning(false);
        if (out_ && out_->isRunning()) out_->onExit();
        if (in_ && in_->isRunning()) in_->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (out_) out_->cleanup();
    out_.reset();
    // in_ goes on as the running scene when the transition ended normally.
    if (in_ && !in_->isRunning()) in_->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const Affine& parentToWorld) {
    if (finished_ || !out_) {
        in_->visit(renderer, parentToWorld);
        return;
    }
    drawTransition(renderer, progress());
}

TileFadeTransition* TileFadeTransition::create(float duration, Scene* incoming) {
    return createWith(new TileFadeTransition,
                      [&](TileFadeTransition* t) { return t->initWithScene(duration, incoming); });
}

// Opacity of the outgoing scene's tile in column i, row j, counted from the top left. In a 16 by
// 10 grid the span is 24, so tile (3, 0) has d = 12 / 24 = 0.5; at t = 0.5, f is (0.65 - 0.5) /
// 0.3 = 0.5 and the alpha 0.5. The factor 1 + w leaves the last tile time to fade: it starts at
// about t = 0.77 and ends at 1.
float TileFadeTransition::tileAlpha(int i, int j, int cols, int rows, float t) {
    if (t >= 1) return 0;
    // d: 0 at the top-right tile, 1 at the bottom-left one.
    float span = float(std::max(1, (cols - 1) + (rows - 1)));
    float d = float((cols - 1 - i) + j) / span;
    const float w = 0.3f;  // how much of the run one tile takes to fade
    float f = (t * (1 + w) - d) / w;
    return 1.0f - std::min(1.0f, std::max(0.0f, f));
}

void TileFadeTransition::drawTransition(Renderer& renderer, float t) {
    in_->visit(renderer, Affine::identity());
    if (!renderer.beginCapture(Color4B(0, 0, 0, 255))) {
        // Without a capture there is nothing to cut into tiles, so the outgoing scene covers the
        // incoming one until halfway and then vanishes.
        if (t < 0.5f) out_->visit(renderer, Affine::identity());
        return;
    }
    out_->visit(renderer, Affine::identity());
    renderer.endCapture();

    Size design = Director::instance().designSize();
    // The tiles' picture is the design area's part of the frame-sized capture.
    const Rect area = renderer.designAreaInCapture();
    const int cols = 16, rows = 10;
    float tw = design.width / cols, th = design.height / rows;
    vertices_.clear();
    indices_.clear();
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            float alpha = tileAlpha(i, j, cols, rows, t);
            if (alpha <= 0) continue;
            Color4B c(255, 255, 255, uint8_t(alpha * 255 + 0.5f));
            float x0 = i * tw, x1 = (i + 1) * tw;
            // Rows count down from the top while y grows upwards, so row 0 ends at the full design
            // height. v grows with j, which pairs v0 with the top edge.
            float yTop = design.height - j * th, yBottom = design.height - (j + 1) * th;
            float u0 = area.minX() + area.size.width * (float(i) / cols);
            float u1 = area.minX() + area.size.width * (float(i + 1) / cols);
            float v0 = area.minY() + area.size.height * (float(j) / rows);
            float v1 = area.minY() + area.size.height * (float(j + 1) / rows);
            // Faded tiles add no vertices, so the base comes from the current vertex count and not
            // from the grid position.
            int base = int(vertices_.size());
            vertices_.push_back(Vertex{Vec2(x0, yTop), c, u0, v0});
            vertices_.push_back(Vertex{Vec2(x1, yTop), c, u1, v0});
            vertices_.push_back(Vertex{Vec2(x1, yBottom), c, u1, v1});
            vertices_.push_back(Vertex{Vec2(x0, yBottom), c, u0, v1});
            // Two triangles, 0-1-2 and 0-2-3, share the diagonal from top left to bottom right.
            for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
        }
    }
    if (!vertices_.empty()) renderer.drawCapture(vertices_, indices_);
}

}  // namespace gfx
