#include "ContentDir.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A file every complete content tree holds.
const char kContentProbe[] = "menu/bg.png";

}  // namespace

std::string findContentDir(std::vector<std::string>* looked) {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    const std::string bin = error ? "." : program.parent_path().string();
    for (const char* relative : {"/../share/farkle/", "/../assets/"}) {
        const std::string dir = fs::path(bin + relative).lexically_normal().string();
        if (looked) looked->push_back(dir);
        if (fs::is_regular_file(dir + kContentProbe, error)) return dir;
    }
    return {};
}
