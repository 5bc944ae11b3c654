// Whether what the dialogs say cuts in or waits: a dialog opening, the focus ring reaching a
// button, a key's choice and a rules line are answers to the player and interrupt. And the rules
// reader starts again from the top whenever the help opens, also when the same dialog (the
// table keeps one) is shown again.

#include <string>
#include <vector>

#include "DialogSceneTest.h"
#include "frontend/ConfirmDialog.h"
#include "frontend/HelpDialog.h"
#include "frontend/SettingsDialog.h"
#include "frontend/StatsDialog.h"
#include "gfx/Ref.h"
#include "gfx/Speech.h"
#include "settings/GameSettings.h"

namespace frontend::test {
namespace {

class DialogSpeechOrder : public DialogSceneTest {
  protected:
    void SetUp() override {
        DialogSceneTest::SetUp();
        GameSettings::storeDeviceNames();
        gfx::Speech::instance().setEnabled(true);
        gfx::Speech::instance().clearRecorded();
    }
    void keys(const std::string& names) {
        pressKeys(names, [this] { settle(); });
    }
    std::vector<gfx::Utterance> takeUtterances() {
        std::vector<gfx::Utterance> said = gfx::Speech::instance().recorded();
        gfx::Speech::instance().clearRecorded();
        return said;
    }
};

TEST_F(DialogSpeechOrder, EveryLineADialogSaysInterrupts) {
    const struct {
        const char* name;
        bv::BVBaseDialog* (*make)(gfx::Layer*);
        const char* keys;
    } dialogs[] = {
        {"confirm",
         [](gfx::Layer* p) -> bv::BVBaseDialog* {
             ConfirmDialog* d = ConfirmDialog::create(p, "Leave the game?");
             d->setButtonTexts("Yes", "Cancel");
             return d;
         },
         "tab tab"},
        {"settings", [](gfx::Layer* p) -> bv::BVBaseDialog* { return SettingsDialog::create(p); },
         "tab return down return"},
        {"statistics", [](gfx::Layer* p) -> bv::BVBaseDialog* { return StatsDialog::create(p); },
         "tab tab tab return"},
        {"help", [](gfx::Layer* p) -> bv::BVBaseDialog* { return HelpDialog::create(p); },
         "down down up"},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        open(d.make(parent));
        keys(d.keys);
        const std::vector<gfx::Utterance> said = takeUtterances();
        EXPECT_GE(said.size(), 3u);
        for (const gfx::Utterance& u : said) EXPECT_TRUE(u.interrupts) << u.text;
        pressBack();
        takeUtterances();
    }
}

TEST_F(DialogSpeechOrder, TheRulesReaderStartsAgainWheneverTheHelpOpens) {
    gfx::RefPtr<HelpDialog> help(HelpDialog::create(parent));
    const std::vector<std::string> lines = help->spokenLines();
    for (int showing = 0; showing < 3; ++showing) {
        SCOPED_TRACE(showing);
        open(help.get());
        keys("down down down");
        const std::vector<gfx::Utterance> said = takeUtterances();
        ASSERT_EQ(said.size(), 4u);
        EXPECT_EQ(said[0].text, help->spokenIntro());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(said[size_t(i) + 1].text, lines[size_t(i)]);
        pressBack();
        takeUtterances();
    }
}

}  // namespace
}  // namespace frontend::test
