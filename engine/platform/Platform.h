#pragma once
// Entry points of the platform drivers, called by runApplication after parsing the command line.

#include <string>

namespace gfx {

class Application;

struct PlatformOptions {
    bool headless = false;
    int width = 1024, height = 600;  // headless surface, pixels
    std::string script;
    std::string screenshot;
    long frames = -1;  // -1: not given
};

// SDL window, real clock. Status 2 when no display is available.
int runDesktop(Application& app, const PlatformOptions& options);
// A message box with an OK button, for an error that stops the program before its window
// opens; nothing when no display is available.
void showErrorBox(const std::string& title, const std::string& message);
// The browser page's canvas, the browser's frame callback (emscripten builds only); returns
// only when the page could not be set up.
int runWeb(Application& app, const PlatformOptions& options);
// Offscreen software surface, stepped clock.
int runHeadless(Application& app, const PlatformOptions& options);

}  // namespace gfx
