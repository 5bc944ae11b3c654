#pragma once
// Fixture of the splash, menu and launch tests: the shared headless fixture over the generated
// content, a fresh writable directory, recorded sounds, and the calls into the Java host
// recorded by name.

#include <algorithm>
#include <string>
#include <vector>

#include "HeadlessSceneTest.h"
#include "TempDir.h"
#include "framework/BVBaseDialog.h"
#include "framework/HostBridge.h"
#include "gfx/AudioPlayer.h"

class MenuScene;

namespace frontend_test {

// Every call into the host, as the Java method's name (and a string argument after a space).
class RecordingBridge : public bv::HostBridge {
  public:
    void callVoid(bv::HostChannel, const char* name, const char*,
                  const bv::HostArgs& args) override {
        std::string call = name;
        for (const bv::HostArg& a : args)
            if (a.type == bv::HostArg::Type::String) call += " " + a.text;
        calls.push_back(call);
    }
    int count(const std::string& call) const {
        return int(std::count(calls.begin(), calls.end(), call));
    }
    std::vector<std::string> calls;
};

class MenuSceneTest : public gfx::test::HeadlessSceneTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A new menu scene entered through the tile fade, as the splash and the table show it;
    // returns its menu layer once the fade has ended.
    MenuScene* showMenu();
    // The dialog over `layer` that is showing, or null.
    static bv::BVBaseDialog* dialogOver(gfx::Node* layer);
    // A tap at a design point, then `seconds` of frames.
    void tapAt(float x, float y, float seconds = 0.5f);
    int musicStarts() const;
    int clicks() const;

    RecordingBridge bridge;
    ::test::TempDir data{"menu-test"};
    const std::string dataDir = data.path();  // with a trailing '/'
};

}  // namespace frontend_test
