// The main menu on the headless platform: its layout, the dialogs its buttons open, what it
// does with their results, the music, the host's shelf and advertisement, and the back key.

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "MenuTestSupport.h"
#include "framework/AdsConfig.h"
#include "frontend/HelpDialog.h"
#include "frontend/MenuScene.h"
#include "frontend/PlayersDialog.h"
#include "frontend/RestoreDialog.h"
#include "frontend/SettingsDialog.h"
#include "frontend/StatsDialog.h"
#include "frontend/StorageWarning.h"
#include "gfx/Application.h"
#include "gfx/Director.h"
#include "gfx/Menu.h"
#include "gfx/PushButton.h"
#include "gfx/SettingsStore.h"
#include "gfx/Speech.h"
#include "gfx/Sprite.h"
#include "gfx/StorageHealth.h"
#include "gfx/Transition.h"
#include "settings/GameSettings.h"
#include "table/GameScene.h"

namespace frontend_test {
namespace {

// These points serve both as tap targets and as the expected positions in the layout test. The
// large buttons stand 337 units apart around the centre of the 1024-unit screen.
const gfx::Vec2 kPlay(175, 75), kSettings(512, 75), kHelp(849, 75);
const gfx::Vec2 kMoreGames(59, 560), kFeedback(124, 560), kStats(189, 560);

// Looks at direct children only and keeps their order, so the stars inside the logo do not count
// as sprites of the menu. The cast also accepts derived types.
template <typename T>
std::vector<T*> childrenOf(gfx::Node* node) {
    std::vector<T*> found;
    for (gfx::Node* child : node->children())
        if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
    return found;
}

// The layer of the running scene once a transition has ended.
gfx::Node* runningLayer() {
    // Gives null for a missing scene or an empty one, so callers assert on it before they take the
    // typeid of what it points to.
    gfx::Scene* running = gfx::Director::instance().runningScene();
    return running && !running->children().empty() ? running->children().front() : nullptr;
}

using MenuSceneLayout = MenuSceneTest;

TEST_F(MenuSceneLayout, PicturesAndButtonsSitWhereTheTableOfButtonsPutsThem) {
    MenuScene* menu = showMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<gfx::Sprite*> sprites = childrenOf<gfx::Sprite>(menu);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0]->pictureName(), "menu/bg.png");
    EXPECT_EQ(sprites[0]->anchor(), gfx::Vec2(0, 0));
    EXPECT_EQ(sprites[0]->position(), gfx::Vec2(0, 0));
    gfx::Sprite* logo = sprites[1];
    EXPECT_EQ(logo->pictureName(), "menu/logo.png");
    EXPECT_EQ(logo->position(), gfx::Vec2(512, 310));
    EXPECT_FLOAT_EQ(logo->scale(), 1.2f);
    std::vector<gfx::Sprite*> stars = childrenOf<gfx::Sprite>(logo);
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_EQ(stars[0]->position(), gfx::Vec2(355, 255));
    EXPECT_EQ(stars[1]->position(), gfx::Vec2(0, 52));
    for (gfx::Sprite* star : stars) {
        EXPECT_EQ(star->pictureName(), "menu/stars.png");
        EXPECT_EQ(star->runningActionCount(), 3u);  // twinkle, swing and breathe at once
    }

    struct Expected {
        const char* picture;
        gfx::Vec2 at;
    };
    const Expected buttons[] = {{"menu/stats.png", kStats},
                                {"menu/moregames.png", kMoreGames},
                                {"menu/feedback.png", kFeedback}};
    std::vector<gfx::PushButton*> controls = childrenOf<gfx::PushButton>(menu);
    ASSERT_EQ(controls.size(), 3u);
    // The controls are compared by index, so the order in which the menu adds them is part of what
    // is checked, not just their places.
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i]->pictureName(), buttons[i].picture);
        EXPECT_EQ(controls[i]->position(), buttons[i].at);
        EXPECT_EQ(controls[i]->contentSize(), gfx::Size(46, 42));
        EXPECT_FALSE(controls[i]->adjustsBackground());
    }

    std::vector<gfx::Menu*> menus = childrenOf<gfx::Menu>(menu);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menu->children().back(), menus[0]);  // added last, drawn on top
    const Expected items[] = {
        {"menu/play.png", kPlay}, {"menu/settings.png", kSettings}, {"menu/howtoplay.png", kHelp}};
    std::vector<gfx::MenuItem*> menuItems = menus[0]->items();
    ASSERT_EQ(menuItems.size(), 3u);
    for (size_t i = 0; i < menuItems.size(); ++i) {
        // All three items share one background picture; what tells them apart is the caption
        // sprite inside each, placed in the item's own coordinates.
        EXPECT_EQ(menuItems[i]->pictureName(), "menu/bt.png");
        EXPECT_EQ(menuItems[i]->position(), items[i].at);
        std::vector<gfx::Sprite*> caption = childrenOf<gfx::Sprite>(menuItems[i]);
        ASSERT_EQ(caption.size(), 1u);
        EXPECT_EQ(caption[0]->pictureName(), items[i].picture);
        EXPECT_EQ(caption[0]->position(), gfx::Vec2(132, 38));
    }
}

// A host bridge that can serve only some of the calls (a desktop build given one address).
class PartialBridge : public RecordingBridge {
  public:
    explicit PartialBridge(std::vector<std::string> served) : served_(std::move(served)) {}
    bool provides(bv::HostChannel, const char* name) override {
        for (const std::string& s : served_)
            if (s == name) return true;
        return false;
    }

  private:
    std::vector<std::string> served_;
};

TEST_F(MenuSceneLayout, ControlButtonsThatWouldDoNothingAreHiddenAndTheRestCloseUpFromTheLeft) {
    struct Case {
        std::vector<std::string> served;
        std::vector<std::string> shown;  // pictures, left to right
    };
    const Case cases[] = {
        {{"openPlayStore", "openFeedBackDialog"},
         {"menu/moregames.png", "menu/feedback.png", "menu/stats.png"}},
        {{"openFeedBackDialog"}, {"menu/feedback.png", "menu/stats.png"}},
        {{"openPlayStore"}, {"menu/moregames.png", "menu/stats.png"}},
        {{}, {"menu/stats.png"}},
    };
    for (const Case& c : cases) {
        PartialBridge partial(c.served);
        bv::setHostBridge(&partial);
        gfx::RefPtr<MenuScene> menu(MenuScene::create());
        bv::setHostBridge(&bridge);
        ASSERT_NE(menu.get(), nullptr);
        std::vector<gfx::PushButton*> visible;
        for (gfx::PushButton* b : childrenOf<gfx::PushButton>(menu.get()))
            if (b->isVisible()) visible.push_back(b);
        std::sort(visible.begin(), visible.end(),
                  [](gfx::PushButton* a, gfx::PushButton* b) { return a->x() < b->x(); });
        std::vector<std::string> shown;
        for (size_t i = 0; i < visible.size(); ++i) {
            shown.push_back(visible[i]->pictureName());
            EXPECT_EQ(visible[i]->position(), gfx::Vec2(59 + 65 * float(i), 560)) << shown.back();
        }
        EXPECT_EQ(shown, c.shown);
    }
}

using MenuSceneButtons = MenuSceneTest;

TEST_F(MenuSceneButtons, EachButtonClicksAndOpensItsDialogOrCallsTheHost) {
    // With the first-start flag still set, Play would open the rules instead of the new-game
    // dialog expected in the table.
    GameSettings::setFirstStart(false);
    struct Case {
        gfx::Vec2 at;
        const std::type_info* dialog;  // null: a call into the host instead
        const char* hostCall;
    };
    const Case cases[] = {
        {kPlay, &typeid(PlayersDialog), nullptr}, {kSettings, &typeid(SettingsDialog), nullptr},
        {kHelp, &typeid(HelpDialog), nullptr},    {kStats, &typeid(StatsDialog), nullptr},
        {kMoreGames, nullptr, "openPlayStore"},   {kFeedback, nullptr, "openFeedBackDialog"},
    };
    MenuScene* menu = showMenu();
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button at " << c.at.x << "," << c.at.y);
        // The audio recording runs on through the loop, so clicks are compared with a count taken
        // just before the tap, while the host calls are simply cleared.
        int clicksBefore = clicks();
        bridge.calls.clear();
        tapAt(c.at.x, c.at.y);
        EXPECT_EQ(clicks(), clicksBefore + 1);
        bv::BVBaseDialog* dialog = dialogOver(menu);
        // A button that calls the host must leave the menu uncovered. The loop goes on from here
        // because there is no dialog to close.
        if (!c.dialog) {
            EXPECT_EQ(dialog, nullptr);
            EXPECT_EQ(bridge.count(c.hostCall), 1);
            continue;
        }
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(typeid(*dialog), *c.dialog);
        // While it is up the menu's items take no touch.
        EXPECT_FALSE(childrenOf<gfx::Menu>(menu)[0]->isEnabled());
        // With a dialog up, the back key closes only that dialog; on the bare menu it would end
        // the program.
        host->backKey();
        host->step(0.5f);
        EXPECT_EQ(dialogOver(menu), nullptr);
        EXPECT_TRUE(childrenOf<gfx::Menu>(menu)[0]->isEnabled());
    }
}

// Follows the chain of the very first game: Play opens the rules, closing them clears the flag and
// brings up the new-game dialog. The second half checks that the chain runs only once.
TEST_F(MenuSceneButtons, FirstStartShowsTheRulesAndThenTheNewGameDialog) {
    MenuScene* menu = showMenu();
    tapAt(kPlay.x, kPlay.y);
    bv::BVBaseDialog* help = dialogOver(menu);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(typeid(*help), typeid(HelpDialog));
    // Showing the rules is not enough to clear the flag; it is still set while they are open and
    // falls only when they close.
    EXPECT_TRUE(GameSettings::isFirstStart());

    host->backKey();
    host->step(0.4f);  // the rules have gone; the new-game dialog waits 0.2 s, then pops in
    EXPECT_FALSE(GameSettings::isFirstStart());
    bv::BVBaseDialog* players = dialogOver(menu);
    ASSERT_NE(players, nullptr);
    EXPECT_EQ(typeid(*players), typeid(PlayersDialog));

    // Later rules from How to play lead nowhere else, and Play goes straight to a new game.
    players->dismiss(0);
    host->step(0.5f);
    tapAt(kHelp.x, kHelp.y);
    host->backKey();
    // A full second is longer than the delay before the chained dialog seen above, so a wrongly
    // chained one would be up by now.
    host->step(1.0f);
    EXPECT_EQ(dialogOver(menu), nullptr);
    tapAt(kPlay.x, kPlay.y);
    ASSERT_NE(dialogOver(menu), nullptr);
    EXPECT_EQ(typeid(*dialogOver(menu)), typeid(PlayersDialog));
}

// The flag also falls when the rules are read through their own button. That way does not lead on
// to a new game, but the next Play goes straight to it.
TEST_F(MenuSceneButtons, HowToPlayFirstClearsTheFirstStartSoPlaySkipsTheRules) {
    MenuScene* menu = showMenu();
    tapAt(kHelp.x, kHelp.y);
    host->backKey();
    host->step(1.0f);
    EXPECT_FALSE(GameSettings::isFirstStart());
    EXPECT_EQ(dialogOver(menu), nullptr);
    tapAt(kPlay.x, kPlay.y);
    ASSERT_NE(dialogOver(menu), nullptr);
    EXPECT_EQ(typeid(*dialogOver(menu)), typeid(PlayersDialog));
}

using MenuSceneResults = MenuSceneTest;

TEST_F(MenuSceneResults, NewGameStartsOnlyOnStart) {
    GameSettings::setFirstStart(false);
    MenuScene* menu = showMenu();
    tapAt(kPlay.x, kPlay.y);
    // Result 0 is a plain close and leaves the menu running; result 1, used below, is Start.
    // Dismissing by code tests the menu's handling apart from the dialog's own buttons.
    dialogOver(menu)->dismiss(0);
    host->step(1.0f);
    EXPECT_EQ(runningLayer(), menu);

    tapAt(kPlay.x, kPlay.y);
    dialogOver(menu)->dismiss(1);
    host->step(1.0f);  // the dialog's exit, then the 0.5 s tile fade
    ASSERT_NE(runningLayer(), nullptr);
    EXPECT_EQ(typeid(*runningLayer()), typeid(GameScene));
    EXPECT_TRUE(GameSettings::haveSavedGame());  // the first turn change saved it
}

// Covers the three answers to the offer: 0 closes it and stays on the menu, 100 goes on to the
// new-game dialog, and 101 resumes the saved game on the table.
TEST_F(MenuSceneResults, ASavedGameIsOfferedAndEachAnswerActs) {
    GameSettings::setFirstStart(false);
    struct Case {
        int result;
        const std::type_info* then;  // dialog over the menu afterwards, or the table
        bool table;
    };
    const Case cases[] = {
        {0, nullptr, false},
        {100, &typeid(PlayersDialog), false},
        {101, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "result " << c.result);
        // Saved anew for every answer, so that Play offers the restore dialog whatever the
        // previous case did with the save. The 3 is the round checked after resuming.
        GameSettings::save(3, 1, 2, {{10, 20, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
        MenuScene* menu = showMenu();
        tapAt(kPlay.x, kPlay.y);
        bv::BVBaseDialog* restore = dialogOver(menu);
        ASSERT_NE(restore, nullptr);
        EXPECT_EQ(typeid(*restore), typeid(RestoreDialog));
        restore->dismiss(c.result);
        host->step(1.0f);
        if (c.table) {
            ASSERT_NE(runningLayer(), nullptr);
            EXPECT_EQ(typeid(*runningLayer()), typeid(GameScene));
            auto* table = static_cast<GameScene*>(runningLayer());
            EXPECT_EQ(table->getRound(), 3);  // resumed, not a new game
            continue;
        }
        EXPECT_EQ(runningLayer(), menu);
        bv::BVBaseDialog* after = dialogOver(menu);
        if (c.then) {
            ASSERT_NE(after, nullptr);
            EXPECT_EQ(typeid(*after), *c.then);
            // Closes the follow-up dialog so that the next case does not begin with one still
            // open.
            after->dismiss(0);
            host->step(0.5f);
        } else {
            EXPECT_EQ(after, nullptr);
        }
    }
}

using MenuSceneLifecycle = MenuSceneTest;

// Starts are counted rather than asking whether music plays, because a restart of the tune would
// otherwise go unnoticed.
TEST_F(MenuSceneLifecycle, MusicStartsWhenTheMenuEntersUnlessSwitchedOff) {
    showMenu();
    EXPECT_EQ(musicStarts(), 1);
    showMenu();  // back from the table: the tune is still playing
    EXPECT_EQ(musicStarts(), 1);

    // The tune is paused first: were it still playing, the missing start could be put down to that
    // and not to the switch.
    gfx::AudioPlayer::instance().pauseBackgroundMusic();
    GameSettings::setMusicOn(false);
    showMenu();
    EXPECT_EQ(musicStarts(), 1);
}

TEST_F(MenuSceneLifecycle, EveryAppearanceShowsTheShelfAndAFullScreenAdvertisement) {
    showMenu();
    const std::vector<std::string> appeared = {"isShelfOpenOnStartTrue", "setMenuOpened",
                                               "showShelf", "showAmazonBannerFullscreen"};
    std::vector<std::string> calls = bridge.calls;
    // The testKey calls depend on a random draw, so they are taken out before the fixed sequence
    // is compared. The seed test below covers them.
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [](const std::string& c) { return c.rfind("testKey", 0) == 0; }),
                calls.end());
    EXPECT_EQ(calls, appeared);

    // Leaving through a transition closes the shelf as the exit starts and again at the exit.
    bridge.calls.clear();
    // Showing a second menu makes the first one leave. The expected list is the closing pair twice
    // and then the four calls of the new menu, eight in exact order.
    showMenu();
    std::vector<std::string> leftAndCame = {"setMenuClosed", "hideShelf", "setMenuClosed",
                                            "hideShelf"};
    leftAndCame.insert(leftAndCame.end(), appeared.begin(), appeared.end());
    calls = bridge.calls;
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [](const std::string& c) { return c.rfind("testKey", 0) == 0; }),
                calls.end());
    EXPECT_EQ(calls, leftAndCame);
}

TEST_F(MenuSceneLifecycle, BuildingTheMenuSeedsTheDiceAndHandsTheKeyOnOddDraws) {
    // The seed decides the first draw; an odd one hands the ads key to the host.
    int handed = 0, withheld = 0;
    for (long seed = 1; seed <= 12; ++seed) {
        // The override makes the menu seed with a known number. The test seeds the same way and
        // draws twice: the first draw predicts the menu's choice, the second is what must come
        // next once the menu has drawn.
        gfx::setRandomSeedOverride(seed);
        srand48(seed);
        bool odd = lrand48() % 2 == 1;
        long next = lrand48();
        bridge.calls.clear();
        gfx::Scene* scene = MenuScene::scene();
        ASSERT_NE(scene, nullptr);
        // The menu seeds again and takes the first number, so this call must return the second. A
        // menu that drew twice would leave the third here, and one that did not draw would leave
        // the first.
        EXPECT_EQ(lrand48(), next) << "the menu draws exactly one number after seeding";
        EXPECT_EQ(bridge.count("testKey " + bv::adsApplicationKey()), odd ? 1 : 0);
        (odd ? handed : withheld)++;
    }
    // These two guard the test itself: if the twelve seeds all gave the same parity, one of the
    // branches would never have been tried.
    EXPECT_GT(handed, 0);
    EXPECT_GT(withheld, 0);
}

// The key is reported as handled and the end goes through the director; the host gets no exitGame
// call.
TEST_F(MenuSceneLifecycle, TheBackKeyEndsTheProgram) {
    showMenu();
    EXPECT_FALSE(gfx::Director::instance().isEnding());
    EXPECT_TRUE(host->backKey());
    EXPECT_TRUE(gfx::Director::instance().isEnding());
    EXPECT_EQ(bridge.count("exitGame"), 0);
}

}  // namespace
}  // namespace frontend_test

namespace frontend_test {
namespace {

using MenuSceneStorage = MenuSceneTest;

// A failed write anywhere (here the store's) shows the notice once, over a dialog too, and it
// goes again while play goes on.
TEST_F(MenuSceneStorage, AFailedWriteIsToldOnceOverWhateverIsOpen) {
    gfx::Speech::instance().setEnabled(true);
    showMenu();
    tapAt(kSettings.x, kSettings.y);
    ASSERT_FALSE(host->findLabelText(GameSettings::storageWarningText));
    gfx::Speech::instance().clearRecorded();

    gfx::StorageHealth::reportWrite(dataDir + "settings.db", false);
    host->step(1.0f);
    EXPECT_TRUE(host->findLabelText(GameSettings::storageWarningText));
    // and said, once, for a player who cannot see it
    const std::vector<gfx::Utterance> said = {{GameSettings::storageWarningText, true}};
    EXPECT_EQ(gfx::Speech::instance().recorded(), said);
    host->drawFrame();
    saveFrameIfFailed();

    host->step(StorageWarning::kShownSeconds + 1.0f);
    EXPECT_FALSE(host->findLabelText(GameSettings::storageWarningText));
    gfx::StorageHealth::reportWrite(dataDir + "settings.db", false);
    host->step(1.0f);
    EXPECT_FALSE(host->findLabelText(GameSettings::storageWarningText))
        << "the same spell of failures is told only once";
    EXPECT_EQ(gfx::Speech::instance().recorded(), said);
    gfx::StorageHealth::reset();
}

// Another copy of the game holding the store's lock keeps a change out without holding up a
// frame; the menu stores it once the lock goes, and tells of it only if the lock lasts.
TEST_F(MenuSceneStorage, AChangeKeptOutByAnotherCopysLockIsStoredOnceTheLockGoes) {
    GameSettings::setFirstStart(false);
    showMenu();
    sqlite3* other = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open((dataDir + "settings.db").c_str(), &other));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    GameSettings::setHintsOn(false);  // as the settings dialog stores it
    host->step(2.0f);
    EXPECT_FALSE(GameSettings::isHintsOn());
    EXPECT_TRUE(gfx::SettingsStore(dataDir).getBool("KEY_HINTS", true)) << "not stored yet";
    EXPECT_FALSE(host->findLabelText(GameSettings::storageWarningText)) << "too soon to tell";

    gfx::SettingsStore::instance().setLockPatience(0);  // the lock has lasted
    host->step(1.0f);
    EXPECT_TRUE(host->findLabelText(GameSettings::storageWarningText));

    ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr));
    sqlite3_close(other);
    host->step(1.0f);
    EXPECT_FALSE(gfx::SettingsStore(dataDir).getBool("KEY_HINTS", true));
    EXPECT_FALSE(gfx::StorageHealth::failing());
    gfx::StorageHealth::reset();
    gfx::SettingsStore::instance().setLockPatience(5);
}

// A write that fails as the player starts a game (the names are stored on Start) is told on
// the table: the notice does not leave with the menu.
TEST_F(MenuSceneStorage, AFailureOnStartIsToldOnTheTable) {
    GameSettings::setFirstStart(false);
    showMenu();
    // The longer wait lets the dialog finish its entry, so that Start is at its resting place when
    // the fixed point below is tapped.
    tapAt(kPlay.x, kPlay.y, 1.0f);
    host->tap(635, 121);  // Start
    // Reported right after the tap with no time passed in between, so the failure comes while the
    // menu is still on its way out.
    gfx::StorageHealth::reportWrite(dataDir + "settings.db", false);
    host->step(0.1f);
    // Twenty steps of 0.05 s add a second to the 0.1 s above, taken in small pieces so that the
    // exit, the fade and the table's entry each get frames of their own.
    for (int frame = 0; frame < 20; ++frame) host->step(0.05f);  // the panel's exit, the fade
    gfx::Scene* running = gfx::Director::instance().runningScene();
    ASSERT_FALSE(running->children().empty());
    // Must hold before the text is looked for: a notice found while the menu still ran would say
    // nothing about the table.
    ASSERT_TRUE(dynamic_cast<GameScene*>(running->children().front())) << "the table runs";
    EXPECT_TRUE(host->findLabelText(GameSettings::storageWarningText));
    host->drawFrame();
    saveFrameIfFailed();
    gfx::StorageHealth::reset();
}

}  // namespace
}  // namespace frontend_test
