#pragma once

#include "gfx/Layer.h"
#include "gfx/Scene.h"

namespace bv {

// A new scene holding `layer`, for the screens' scene() factories; null when `layer` is (a
// screen that could not be built).
inline gfx::Scene* sceneHolding(gfx::Layer* layer) {
    if (!layer) return nullptr;
    gfx::Scene* scene = gfx::Scene::create();
    scene->addChild(layer);
    return scene;
}

}  // namespace bv
