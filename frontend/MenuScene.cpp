/*
 * Builds the main menu and leads from its buttons through the dialogs to the table. All buttons
 * end in one handler that opens a dialog or calls a service; most dialogs name the menu as
 * listener, and their result decides the next step. On the very first Play the help comes first,
 * and a flag kept between opening and closing it makes the new-game step follow. A picture that
 * fails to load leaves its member null or its place empty instead of failing the menu, so button
 * pointers are tested before their use as nodes.
 */
#include "frontend/MenuScene.h"

#include <cstdlib>
#include <ctime>
#include <typeinfo>

#include "framework/AdsConfig.h"
#include "framework/BVServerHelper.h"
#include "framework/PlayServices.h"
#include "framework/SceneHolding.h"
#include "frontend/HelpDialog.h"
#include "frontend/PlayersDialog.h"
#include "frontend/RestoreDialog.h"
#include "frontend/SettingsDialog.h"
#include "frontend/StatsDialog.h"
#include "frontend/StorageWarning.h"
#include "gfx/Actions.h"
#include "gfx/Application.h"
#include "gfx/AudioPlayer.h"
#include "gfx/Director.h"
#include "gfx/Menu.h"
#include "gfx/NineSliceSprite.h"
#include "gfx/PushButton.h"
#include "gfx/Scene.h"
#include "gfx/Speech.h"
#include "gfx/Sprite.h"
#include "gfx/Transition.h"
#include "settings/GameSettings.h"
#include "settings/SoundPlayer.h"
#include "table/GameScene.h"

namespace {

// Three endless loops at once: a faint twinkle (opacity 1 is not fully clear), a slow
// swing and a breathing scale. So slow that a window shows it at the ambient rate, not at
// every frame.
void twinkle(gfx::Node* star) {
    namespace act = gfx::act;
    star->setAmbient(true);
    // The fade takes 20 s a round, the swing and the scale 50 s each, so the three together repeat
    // after 100 s.
    star->runAction(
        act::repeatForever(act::sequence({act::fadeTo(10.0f, 1), act::fadeTo(10.0f, 0)})));
    star->runAction(act::repeatForever(
        act::sequence({act::rotateBy(25.0f, 90.0f), act::rotateBy(25.0f, -90.0f)})));
    star->runAction(
        act::repeatForever(act::sequence({act::scaleTo(25.0f, 0.5f), act::scaleTo(25.0f, 1.0f)})));
}

// Shows a dialog that could be built; one that could not (its pictures are missing, logged)
// leaves the menu as it was.
void open(bv::BVBaseDialog* dialog, bv::DialogListener* listener, float delay = 0) {
    if (dialog) dialog->setDialogListener(listener)->show(delay);
}

}  // namespace

gfx::Scene* MenuScene::scene() {
    return bv::sceneHolding(create());
}

MenuScene* MenuScene::create() {
    return gfx::createWith(new MenuScene(), [](MenuScene* s) { return s->init(); });
}

const std::vector<std::string>& MenuScene::pictures() {
    // Has to name each picture that init() and its helpers load: one left out would be decoded
    // while the menu is being built instead of ahead of it. The list is static, so the returned
    // reference stays valid.
    static const std::vector<std::string> all = {
        "menu/bg.png",        "menu/logo.png",     "menu/stars.png",    "menu/stats.png",
        "menu/moregames.png", "menu/feedback.png", "menu/bt.png",       "menu/bt-press.png",
        "menu/play.png",      "menu/settings.png", "menu/howtoplay.png"};
    return all;
}

gfx::PushButton* MenuScene::controlButton(const char* picture, float x, float y) {
    gfx::NineSliceSprite* background = gfx::NineSliceSprite::create(picture);
    // A null goes into the member as it is; init() skips such a button when it sets places and
    // spoken texts.
    if (!background) return nullptr;
    gfx::PushButton* button = gfx::PushButton::create(background);
    button->setPreferredSize(gfx::Size(46, 42));
    button->setAdjustsBackground(false);
    button->setPosition(x, y);
    button->setOnTouchUpInside([this](gfx::PushButton* sender) { menuCallback(sender); });
    addChild(button);
    return button;
}

gfx::MenuItem* MenuScene::menuItem(const char* caption, float x, float y) {
    gfx::PictureItem* item =
        gfx::PictureItem::create("menu/bt.png", "menu/bt-press.png", {},
                                 [this](gfx::MenuItem* sender) { menuCallback(sender); });
    if (!item) return nullptr;
    // An item whose caption picture is missing is still added and still works, as a bare button.
    if (gfx::Sprite* label = gfx::Sprite::create(caption)) {
        label->setPosition(132, 38);
        item->addChild(label);
    }
    item->setPosition(x, y);
    return item;
}

bool MenuScene::init() {
    if (!BaseMenuScene::init()) return false;
    shelfEnabled = true;

    if (gfx::Sprite* background = gfx::Sprite::create("menu/bg.png")) {
        background->setAnchor(gfx::Vec2(0, 0));
        background->setPosition(0, 0);
        addChild(background);
    }
    if (gfx::Sprite* logo = gfx::Sprite::create("menu/logo.png")) {
        logo->setPosition(512, 310);
        logo->setScale(1.2f);
        addChild(logo);
        // The stars are children of the logo: the positions are in its coordinates, and its scale
        // of 1.2 applies to them too.
        const gfx::Vec2 starPositions[] = {gfx::Vec2(355, 255), gfx::Vec2(0, 52)};
        for (const gfx::Vec2& at : starPositions) {
            gfx::Sprite* star = gfx::Sprite::create("menu/stars.png");
            if (!star) continue;
            star->setPosition(at);
            logo->addChild(star);
            twinkle(star);
        }
    }

    // These x values are provisional. The loop below moves each shown button into its final slot.
    statsButton = controlButton("menu/stats.png", 189, 560);
    moreGamesButton = controlButton("menu/moregames.png", 59, 560);
    feedbackButton = controlButton("menu/feedback.png", 124, 560);
    // A button that would do nothing here is not shown; the others close up from the left.
    const bool offered[] = {bv::BVServerHelper::offersMoreGames(),
                            bv::BVServerHelper::offersFeedBack(), true};
    // Slots are 65 apart, starting at 59. With feedback not offered, more games stands at 59 and
    // statistics at 124; with all three offered, statistics stands at 189.
    float slot = 59;
    int i = 0;
    // The buttons come in the same order as the entries of `offered`. The index moves on before
    // the null test, so a missing button does not shift the answers of those after it, and it
    // takes up no slot.
    for (gfx::PushButton* button : {moreGamesButton, feedbackButton, statsButton}) {
        const bool shown = offered[i++];
        if (!button) continue;
        button->setVisible(shown);
        if (!shown) continue;
        button->setPosition(slot, 560);
        slot += 65;
    }

    playItem = menuItem("menu/play.png", 175, 75);
    settingsItem = menuItem("menu/settings.png", 512, 75);
    helpItem = menuItem("menu/howtoplay.png", 849, 75);
    buttonMenu = gfx::Menu::create();
    for (gfx::MenuItem* item : {playItem, settingsItem, helpItem})
        if (item) buttonMenu->addItem(item);
    buttonMenu->setPosition(0, 0);
    addChild(buttonMenu);

    // The process's only seeding of lrand48, which also rolls the dice.
    srand48(gfx::randomSeed(long(std::time(nullptr))));
    // Draws one number from the sequence just seeded, so it has to come after srand48; an odd one,
    // about half of the time, makes the call.
    if (lrand48() % 2 == 1)
        bv::PlayServices::instance()->adsAmazon()->testKey(bv::adsApplicationKey());

    StorageWarning::watch(this);
    // The bottom row left to right, then the control buttons above.
    setFocusOrder({playItem, settingsItem, helpItem, moreGamesButton, feedbackButton, statsButton});
    const std::pair<gfx::KeyFocusable*, const char*> spoken[] = {
        {playItem, "Play, button"},           {settingsItem, "Settings, button"},
        {helpItem, "How to play, button"},    {moreGamesButton, "More games, button"},
        {feedbackButton, "Feedback, button"}, {statsButton, "Statistics, button"}};
    // Each closure owns a copy of its text, because a structured binding cannot simply be captured
    // by name before C++20.
    for (const auto& [node, text] : spoken)
        if (node) node->setSpokenText([text = std::string(text)] { return text; });
    // Comes last, when buttonMenu exists and can be switched on together with the layer.
    setTouchEnabled(true);
    return true;
}

void MenuScene::setTouchEnabled(bool enabled) {
    BaseMenuScene::setTouchEnabled(enabled);
    // The layer's touch input can be switched before init() has made the items' menu, hence the
    // test.
    if (buttonMenu) buttonMenu->setEnabled(enabled);
}

void MenuScene::onEnter() {
    BaseMenuScene::onEnter();
    gfx::Speech::instance().say("Farkle, main menu. Tab moves between the buttons, Enter presses.");
    gfx::AudioPlayer& audio = gfx::AudioPlayer::instance();
    // Music that is already playing goes on undisturbed instead of starting from the beginning.
    if (!audio.isBackgroundMusicPlaying() && GameSettings::isMusicOn())
        audio.playBackgroundMusic("sounds/bg.mp3", true);
}

void MenuScene::onEnterTransitionDone() {
    BaseMenuScene::onEnterTransitionDone();
    bv::PlayServices::instance()->adsAmazon()->showFullscreenBanner();
}

void MenuScene::backKeyPressed() {
    gfx::Director::instance().end();
}

void MenuScene::menuCallback(gfx::Ref* sender) {
    SoundPlayer::playClick();
    if (sender == playItem) {
        if (GameSettings::isFirstStart()) {
            // Remembered until onDismiss, which then goes on from the help to the game dialogs.
            helpBeforePlay = true;
            open(HelpDialog::create(this), this);
        } else {
            openPlayDialogWithConfirm(0);
        }
    } else if (sender == moreGamesButton) {
        bv::BVServerHelper::openMoreGames();
    } else if (sender == feedbackButton) {
        bv::BVServerHelper::openFeedBackDialog();
    } else if (sender == settingsItem) {
        // The one dialog opened without a listener: nothing in the menu depends on how the
        // settings are closed.
        open(SettingsDialog::create(this), nullptr);
    } else if (sender == helpItem) {
        // Clears what an earlier Play may have set, so that closing this help just returns to the
        // menu.
        helpBeforePlay = false;
        open(HelpDialog::create(this), this);
    } else if (sender == statsButton) {
        open(StatsDialog::create(this), this);
    }
}

void MenuScene::openPlayDialogWithConfirm(float delay) {
    if (GameSettings::haveSavedGame())
        open(RestoreDialog::create(this), this, delay);
    else
        open(PlayersDialog::create(this), this, delay);
}

void MenuScene::startTable(bool resume) {
    gfx::Scene* table = GameScene::scene(resume);
    // When the table cannot be built the menu stays on screen and usable.
    if (!table) return;
    StorageWarning::watch(table);
    gfx::Director::instance().replaceScene(gfx::TileFadeTransition::create(0.5f, table));
}

// Dialogs are told apart by their exact class.
void MenuScene::onDismiss(bv::BVBaseDialog* dialog, int result) {
    // The pointer must not be null: typeid on a dereferenced null pointer throws std::bad_typeid.
    // A class derived from one of these dialogs would match no branch.
    const std::type_info& kind = typeid(*dialog);
    if (kind == typeid(PlayersDialog)) {
        // Any other result leaves the player on the menu.
        if (result == 1) startTable(false);
    } else if (kind == typeid(RestoreDialog)) {
        // 100 turns the saved game down and goes on to the new-game dialog; 101 resumes it. Any
        // other result does nothing.
        if (result == 100) open(PlayersDialog::create(this), this);
        if (result == 101) startTable(true);
    } else if (kind == typeid(HelpDialog)) {
        // Read before it is cleared on the next line, or the test below could never succeed. Help
        // opened from its own button clears the flag as well, so a later Play goes straight to the
        // game dialogs.
        bool firstStart = GameSettings::isFirstStart();
        GameSettings::setFirstStart(false);
        if (helpBeforePlay && firstStart) openPlayDialogWithConfirm(0.2f);
    }
}
