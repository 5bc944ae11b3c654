#pragma once
// Shared fixture of the engine's unit tests: the host core with a clock stepped by hand and no
// display surface (nothing is drawn), a running empty scene at the 1024 x 600 design
// resolution, a temporary asset directory first on the search path, and a check that the test
// left no engine object alive.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/Scene.h"
#include "platform/headless/SteppedHost.h"

namespace gfx::test {

// A fresh temporary directory, with a trailing '/', made the only asset directory.
std::string makeAssetDir();
// Removes a directory made by makeAssetDir and clears the asset search path.
void removeAssetDir(const std::string& dir);

class EngineUnitTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<SteppedHost> host;
    Scene* scene = nullptr;  // running; owned by the Director
    std::string assetDir;    // with a trailing '/'
    long refsAtStart = 0;
};

}  // namespace gfx::test
