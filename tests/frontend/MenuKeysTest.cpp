// The main menu by the keyboard alone: the focus ring's walk over its six buttons, Enter
// pressing each as a tap would, and a first game reached from the menu without the mouse.

#include <string>
#include <typeinfo>
#include <vector>

#include "MenuTestSupport.h"
#include "frontend/HelpDialog.h"
#include "frontend/MenuScene.h"
#include "frontend/PlayersDialog.h"
#include "frontend/SettingsDialog.h"
#include "frontend/StatsDialog.h"
#include "gfx/Director.h"
#include "gfx/FocusChain.h"
#include "gfx/Keys.h"
#include "gfx/Scene.h"
#include "settings/GameSettings.h"
#include "table/GameScene.h"

namespace frontend_test {
namespace {

class MenuKeys : public MenuSceneTest {
  protected:
    void keys(const std::string& names, float seconds = 0.5f) {
        pressKeys(names, [this, seconds] { host->step(seconds); });
    }
    static gfx::Node* runningLayer() {
        gfx::Scene* running = gfx::Director::instance().runningScene();
        return running && !running->children().empty() ? running->children().front() : nullptr;
    }
};

TEST_F(MenuKeys, TabWalksTheSixButtonsAndEnterPressesEach) {
    GameSettings::setFirstStart(false);
    MenuScene* menu = showMenu();
    ASSERT_NE(menu, nullptr);
    const struct {
        const std::type_info* dialog;  // null: a call into the host
        const char* hostCall;
    } walk[] = {{&typeid(PlayersDialog), nullptr}, {&typeid(SettingsDialog), nullptr},
                {&typeid(HelpDialog), nullptr},    {nullptr, "openPlayStore"},
                {nullptr, "openFeedBackDialog"},   {&typeid(StatsDialog), nullptr}};
    keys("tab");  // shows the ring on Play
    for (const auto& step : walk) {
        SCOPED_TRACE(step.dialog ? step.dialog->name() : step.hostCall);
        ASSERT_NE(menu->focusChain()->focused(), nullptr);
        const int before = clicks();
        bridge.calls.clear();
        keys("return");
        EXPECT_EQ(clicks(), before + 1);
        bv::BVBaseDialog* dialog = dialogOver(menu);
        if (step.dialog) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(typeid(*dialog), *step.dialog);
            keys("tab");  // the dialog takes it: the menu's ring stays where it was
            host->backKey();
            host->step(0.5f);
            EXPECT_EQ(dialogOver(menu), nullptr);
        } else {
            EXPECT_EQ(dialog, nullptr);
            EXPECT_EQ(bridge.count(step.hostCall), 1);
        }
        keys("tab");
    }
    EXPECT_EQ(runningLayer(), menu);
}

TEST_F(MenuKeys, AFirstGameStartsFromTheMenuWithoutTheMouse) {
    MenuScene* menu = showMenu();
    keys("return return");  // the ring on Play, then Play: the rules come first
    ASSERT_NE(dialogOver(menu), nullptr);
    EXPECT_EQ(typeid(*dialogOver(menu)), typeid(HelpDialog));
    keys("down down");  // read on
    host->backKey();
    host->step(1.0f);
    ASSERT_NE(dialogOver(menu), nullptr);
    ASSERT_EQ(typeid(*dialogOver(menu)), typeid(PlayersDialog));
    keys("return return", 1.0f);  // the ring on Start, then Start
    ASSERT_NE(runningLayer(), nullptr);
    ASSERT_EQ(typeid(*runningLayer()), typeid(GameScene));
    auto* table = static_cast<GameScene*>(runningLayer());
    keys("space", 1.5f);
    EXPECT_EQ(table->getLine(), 0);
    EXPECT_TRUE(host->backKey());  // Escape leaves the table
    EXPECT_TRUE(table->isLeaving());
}

}  // namespace
}  // namespace frontend_test
