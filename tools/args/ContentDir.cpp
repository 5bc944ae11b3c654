/*
 * Locates things relative to the running program, whose path is read from /proc/self/exe: the
 * content tree, or a sibling program that then replaces this process. The data folder is worked
 * out from environment variables alone. Without a program path the content search falls back to
 * the working directory, while running a sibling fails.
 */
#include "ContentDir.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "ToolArgs.h"

namespace fs = std::filesystem;

namespace {

// A file every complete content tree holds.
const char kContentProbe[] = "menu/bg.png";

}  // namespace

std::string programDir() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || !program.has_parent_path()) return {};
    return program.parent_path().string() + "/";
}

std::string findContentDir(std::vector<std::string>* looked) {
    std::string bin = programDir();
    if (bin.empty()) bin = "./";
    for (const char* relative : {"../share/farkle/", "../assets/"}) {
        // Normalising works on the text alone: "/usr/bin/../share/farkle/" becomes
        // "/usr/share/farkle/", keeping the final '/' that the probe's name is appended to.
        const std::string dir = fs::path(bin + relative).lexically_normal().string();
        if (looked) looked->push_back(dir);
        std::error_code error;
        if (fs::is_regular_file(dir + kContentProbe, error)) return dir;
    }
    return {};
}

int runSibling(char** argv, const char* program) {
    auto fail = [](const std::string& message) { return usageError("farkle-cli", message); };
    const std::string dir = programDir();
    if (dir.empty()) return fail("cannot find this program's own directory");
    const std::string path = dir + program;
    if (access(path.c_str(), X_OK) != 0)
        return fail(std::string(argv[1]) + " needs " + path + ", which is missing");
    // The sibling's argv starts here, so "farkle-cli simulate --games 5" reaches it as its own
    // path, "--games", "5".
    argv[1] = const_cast<char*>(path.c_str());
    execv(path.c_str(), argv + 1);
    return fail("cannot run " + path + ": " + std::strerror(errno));
}

std::string gameDataDir() {
    auto variable = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    std::string dir = variable("FARKLE_HOME");
    const std::string xdg = variable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over and HOME is tried next.
    if (dir.empty() && !xdg.empty() && xdg[0] == '/') dir = xdg + "/farkle";
    if (dir.empty() && !variable("HOME").empty()) dir = variable("HOME") + "/.local/share/farkle";
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}
