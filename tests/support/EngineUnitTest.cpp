/*
 * Gives a test a temporary directory as its sole asset directory and takes it away again.
 */
#include "EngineUnitTest.h"

#include <unistd.h>

#include <filesystem>

#include "gfx/Paths.h"

namespace gfx::test {
namespace {
const char kTempPrefix[] = "/tmp/gfx-engine-test-";
}

std::string makeAssetDir() {
    std::string tmpl = std::string(kTempPrefix) + "XXXXXX";
    char* dir = mkdtemp(tmpl.data());
    if (!dir) return std::string();
    Paths::clearAssetDirs();
    Paths::addAssetDir(dir);
    return Paths::directory(dir);
}

void removeAssetDir(const std::string& dir) {
    Paths::clearAssetDirs();
    std::error_code ignored;
    // An empty name from a failed makeAssetDir lacks the prefix, so nothing is deleted for it.
    if (dir.rfind(kTempPrefix, 0) == 0) std::filesystem::remove_all(dir, ignored);
}

}  // namespace gfx::test
