// window_probe COMMAND ARGS...: runs COMMAND on the X display of $DISPLAY and prints the
// geometry of the first top-level window it maps, as "WxH+X+Y" in screen pixels, then waits for
// COMMAND to end. Exit status: COMMAND's, or 3 when no window was mapped within 30 s.
//
// Watching the X server itself (not SDL) shows what the player sees, even where SDL's idea of
// the window differs from the server's.

#include <X11/Xlib.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

// The next MapNotify under the root, or 0 when none came before the deadline (seconds).
Window nextMappedWindow(Display* display, double seconds) {
    const int fd = ConnectionNumber(display);
    while (true) {
        while (XPending(display) > 0) {
            XEvent ev;
            XNextEvent(display, &ev);
            if (ev.type == MapNotify) return ev.xmap.window;
        }
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(fd, &ready);
        timeval limit = {long(seconds), 0};
        if (select(fd + 1, &ready, nullptr, nullptr, &limit) <= 0) return 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_probe COMMAND ARGS...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_probe: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    // SDL may replace the window it mapped first (making a renderer of another kind): one
    // gone before it could be measured is passed over for the next.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int result = 3;
    while (const Window mapped = nextMappedWindow(display, 30)) {
        XWindowAttributes at;
        Window ignored;
        int x = 0, y = 0;
        if (XGetWindowAttributes(display, mapped, &at) &&
            XTranslateCoordinates(display, mapped, root, 0, 0, &x, &y, &ignored)) {
            std::printf("%dx%d+%d+%d\n", at.width, at.height, x, y);
            result = 0;
            break;
        }
    }
    std::fflush(stdout);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    if (result != 0) return result;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
