#include "core/Scene.h"

#include "core/Director.h"

namespace gfx {

Scene* Scene::create() {
    return createWith(new Scene, [](Scene* s) { return s->init(); });
}

bool Scene::init() {
    setContentSize(Director::instance().designSize());
    return true;
}

}  // namespace gfx
