/*
 * Points the engine's asset search path at a temporary directory while the object lives; if none
 * could be made, the path stays empty.
 */
#include "EngineUnitTest.h"

#include <unistd.h>

#include <filesystem>

#include "gfx/Paths.h"

namespace gfx::test {
AssetDir::AssetDir() : ::test::TempDir("gfx-engine-test") {
    Paths::clearAssetDirs();
    if (ok()) Paths::addAssetDir(path());
}

AssetDir::~AssetDir() {
    Paths::clearAssetDirs();
}

}  // namespace gfx::test
