#pragma once
// Entry points of the platforms, called by runApplication after parsing the command line.

#include <string>

namespace gfx {

class Application;

struct PlatformOptions {
    bool headless = false;
    std::string script;
    std::string screenshot;
    long frames = -1;  // -1: not given
    std::string dataDir;
};

// SDL window, real clock. Status 2 when no display is available.
int runDesktop(Application& app, const PlatformOptions& options);
// Offscreen software surface, stepped clock.
int runHeadless(Application& app, const PlatformOptions& options);

}  // namespace gfx
