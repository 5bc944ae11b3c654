#pragma once
// What the play table needs from the screens above it. The dialogs it opens and the main menu
// it returns to belong to the front end, which sits above the table; the front end installs
// one implementation at launch (GameScene::setFrontEnd) and keeps it for the process's life.

#include <string>

namespace gfx {
class Layer;
class Scene;
}  // namespace gfx
namespace bv {
class BVBaseDialog;
}

class TableFrontEnd {
  public:
    virtual ~TableFrontEnd() = default;

    // A two-button question over `parent`, not shown yet: the first button closes it with 1,
    // the second and the back key with 0; `detail` (may be empty) in smaller type under the
    // text. Null when it cannot be built.
    virtual bv::BVBaseDialog* createConfirmDialog(gfx::Layer* parent, const std::string& text,
                                                  const std::string& first,
                                                  const std::string& second,
                                                  const std::string& detail) = 0;
    // The rules with the points table over `parent`, not shown yet; closes with 0.
    virtual bv::BVBaseDialog* createHelpDialog(gfx::Layer* parent) = 0;
    // A new main-menu scene to return to.
    virtual gfx::Scene* createMenuScene() = 0;
};
