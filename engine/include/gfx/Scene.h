#pragma once
// The root of what the Director shows. A scene's content size is the design size.

#include "gfx/Node.h"

namespace gfx {

class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
    const char* typeName() const override { return "Scene"; }
};

}  // namespace gfx
