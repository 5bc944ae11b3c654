/*
 * Finds the content tree beside the running executable, or from the working directory when the
 * executable cannot be resolved, by testing two neighbouring directories for a probe file.
 */
#include "ContentDir.h"

#include <filesystem>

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
        // Folds the ".." away but keeps the last slash: /opt/bin/../assets/ becomes /opt/assets/.
        const std::string dir = fs::path(bin + relative).lexically_normal().string();
        if (looked) looked->push_back(dir);
        // With an error code, an unreadable place counts as a miss instead of throwing.
        std::error_code error;
        if (fs::is_regular_file(dir + kContentProbe, error)) return dir;
    }
    return {};
}
