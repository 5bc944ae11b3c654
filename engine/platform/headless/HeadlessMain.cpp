#include "gfx/Application.h"
#include "gfx/Director.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessHost.h"

namespace gfx {

int runHeadless(Application& app, const PlatformOptions& opt) {
    HeadlessHost host(opt.width, opt.height, &app);
    if (!host.launch()) return 1;
    // The first frame sets up whatever the launch asked for (scene swap, loads).
    host.advance(0);
    int status = 0;
    if (!opt.script.empty()) {
        status = runScriptFile(host, opt.script);
    } else {
        long frames = opt.frames >= 0 ? opt.frames : 1;
        for (long i = 0; i < frames && !Director::instance().isEnding(); ++i)
            host.advance(HeadlessHost::kFrameSeconds);
    }
    if (status == 0 && !opt.screenshot.empty() && !host.screenshot(opt.screenshot)) status = 2;
    return status;
}

}  // namespace gfx
