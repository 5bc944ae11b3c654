#pragma once
// The coach's advice on the table: a small panel in the top bar, right of the round and goal,
// where no die lands or is held (dice rest below y 554 even when tilted) and no button sits. It
// shows the lines it is given; the table decides when.

#include <string>

#include "gfx/Layer.h"

namespace gfx {
class Label;
}

class CoachPanel : public gfx::LayerColor {
  public:
    // Design units, the panel's lower-left corner and size.
    static constexpr float kLeft = 700, kBottom = 556, kWidth = 318, kHeight = 42;

    static CoachPanel* create();
    // The best choice and, unless empty, what the player's own set-aside is worth.
    void show(const std::string& best, const std::string& yours);
    void hide();
    bool isShown() const { return isVisible(); }
    gfx::Label* bestLine() const { return best_; }
    gfx::Label* yoursLine() const { return yours_; }

  private:
    bool init();

    gfx::Label* best_ = nullptr;
    gfx::Label* yours_ = nullptr;
};
