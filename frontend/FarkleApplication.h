#pragma once

#include <string>

#include "gfx/Application.h"

// The game as an engine application: the launch sequence into the splash and the main menu,
// and the hooks for going to the background and coming back.
class FarkleApplication : public gfx::Application {
  public:
    // Design resolution 1024 x 600 with exact fit, 1/60 s frames and the splash shown; once
    // the splash is on screen, the computer players' names rewritten, the effects and speech
    // switches read and the menu built (its pictures decoded in the background) for the splash to
    // show next.
    bool launched() override;
    // Pauses the frame clock and the music.
    void enteredBackground() override;
    // Resumes the frame clock, and the music when it is switched on.
    void enteredForeground() override;
    // Ctrl+S switches speech on or off wherever the focus is.
    bool globalKey(const gfx::KeyEvent& event) override;

    std::string title() const override { return "Farkle"; }
    // Settings and the saved game live in $FARKLE_HOME, else $XDG_DATA_HOME/farkle/.
    std::string programName() const override { return "farkle"; }
    std::string homeVariable() const override { return "FARKLE_HOME"; }
};
