/*
 * Creates scenes and gives them the director's design size at initialisation.
 */
#include "gfx/Scene.h"

#include "gfx/Director.h"

namespace gfx {

Scene* Scene::create() {
    return createWith(new Scene, [](Scene* s) { return s->init(); });
}

bool Scene::init() {
    setContentSize(Director::instance().designSize());
    return true;
}

}  // namespace gfx
