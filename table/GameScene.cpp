#include "table/GameScene.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "framework/BVServerHelper.h"
#include "gfx/Actions.h"
#include "gfx/BitmapFontLabel.h"
#include "gfx/Director.h"
#include "gfx/FocusChain.h"
#include "gfx/Label.h"
#include "gfx/Log.h"
#include "gfx/Menu.h"
#include "gfx/NineSliceSprite.h"
#include "gfx/PushButton.h"
#include "gfx/Scene.h"
#include "gfx/ScrollView.h"
#include "gfx/Speech.h"
#include "gfx/Sprite.h"
#include "gfx/Texture.h"
#include "gfx/Threads.h"
#include "gfx/Transition.h"
#include "match/ChanceWorker.h"
#include "rules/FarkleAI.h"
#include "rules/Player.h"
#include "settings/GameSettings.h"
#include "settings/SoundPlayer.h"
#include "table/CoachPanel.h"
#include "table/Cube.h"
#include "table/GameHistory.h"
#include "table/GameObserver.h"
#include "table/Placement.h"
#include "table/Random.h"
#include "table/TableFrontEnd.h"
#include "table/TableSpeech.h"
#include "table/TableText.h"
#include "table/WinCoach.h"

using namespace gfx;

namespace {

// Shared by all tables and not deleted here. While it is null, a table runs without help,
// end-of-game dialog or a way to the menu.
TableFrontEnd* frontEnd = nullptr;

// Tags of the seat tabs' children and of a score line's score label.
constexpr int kTagName = 170;
constexpr int kTagTotal = 204;
constexpr int kTagCheck = 187;
constexpr int kTagChance = 205;
constexpr int kTagLineScore = 170;

constexpr float kLineHeight = 42;
constexpr float kSheetWidth = 201;
constexpr float kSheetHeight = 444;

constexpr float kRollDelay = 1.0f;        // Roll pressed -> dice rolled
constexpr float kHumanJudgeDelay = 0.5f;  // dice rolled -> roll judged (human)
constexpr float kFarkleDelay = 2.0f;      // farkle -> next turn
constexpr float kBankDelay = 0.2f;        // Bank or hot-dice Roll -> next step
constexpr float kFadeSeconds = 0.5f;      // the tile fade to the menu

const Color3B kDarkGreen(0, 68, 39);
// The seats whose turn it is not, and the Roll button during a computer's turn.
const Color3B kDimmed(110, 110, 110);
const Color3B kLit(255, 255, 255);
const Color3B kCream(255, 236, 170);
// The text of a dimmed tab: about 6:1 against it.
const Color3B kDimmedText(160, 160, 160);
// A set-aside die that scores nothing: plainly red on the ivory die.
const Color3B kWrongTint(255, 110, 110);
// Games played to their end for each estimate of the chances to win.
constexpr int kChanceRollouts = 10000;

// The dice left to right on the felt: the order the keys walk them and speech says them.
std::vector<int> leftToRight(Cube* const* dice) {
    std::vector<int> order = {0, 1, 2, 3, 4, 5};
    std::stable_sort(order.begin(), order.end(), [dice](int a, int b) {
        return dice[a]->position().x < dice[b]->position().x;
    });
    return order;
}

void say(const std::string& line) {
    gfx::Speech::instance().say(line);
}

void sayNext(const std::string& line) {
    gfx::Speech::instance().queue(line);
}

tablespeech::Names namesOf(Player* const* players, int count) {
    tablespeech::Names names;
    for (int seat = 0; seat < count; ++seat)
        names.push_back(players[seat] ? players[seat]->name : "");
    return names;
}

// The shared animation of banners and the toast: from scale `from`, fade in while scaling to
// `mid` (0.2 s), stay `stay` seconds, fade out while scaling to `to` (0.2 s).
void flash(Node* label, float from, float mid, float to, float stay) {
    // A flash can start while the last one is still running; without the stop both would change
    // opacity and scale together.
    label->stopAllActions();
    label->setScale(from);
    label->runAction(act::spawn(
        {act::sequence({act::fadeIn(0.2f), act::delay(stay), act::fadeOut(0.2f)}),
         act::sequence({act::scaleTo(0.2f, mid), act::delay(stay), act::scaleTo(0.2f, to)})}));
}

BitmapFontLabel* banner(const char* text) {
    BitmapFontLabel* label = BitmapFontLabel::create(text, "fonts/t1.fnt");
    label->setPosition(512, 300);
    label->setOpacity(0);
    return label;
}

// Design units the current player's name may take in its box.
constexpr float kPlayerNameWidth = 205;

// The game's rules from the stored variations; a changed variation takes effect from the next
// table. The scoring values also go to FarkleAI's process-wide values, which only this (the
// main) thread writes and only main-thread callers of its static scoring read: the game itself
// takes them from the rules it is given.
MatchRules matchRules(const GameSettings::Variations& variations) {
    MatchRules rules;
    rules.scoring = {variations.threePairsScore, variations.straightScore, variations.doubling};
    rules.goal = variations.goal;
    rules.minBankScore = variations.minBankScore;
    rules.threeFarklesPenalty = variations.threeFarklesPenalty;
    FarkleAI::setRules(rules.scoring.threePairs, rules.scoring.straight, rules.scoring.doubling);
    log("SCORE %d %d %d", rules.scoring.threePairs, rules.scoring.straight,
        rules.scoring.doubling ? 1 : 0);
    return rules;
}

}  // namespace

Scene* GameScene::scene(bool resume) {
    Scene* scene = Scene::create();
    if (GameScene* table = create(resume)) scene->addChild(table);
    return scene;
}

GameScene* GameScene::create(bool resume) {
    return create(resume, nullptr);
}

GameScene* GameScene::create(bool resume, std::function<int()> faceSource) {
    return createWith(new GameScene, [&](GameScene* t) {
        t->faceSource_ = std::move(faceSource);
        return t->initWithResume(resume);
    });
}

void GameScene::setFrontEnd(TableFrontEnd* fe) {
    frontEnd = fe;
}

GameScene::GameScene() = default;

GameScene::~GameScene() {
    for (Player* p : players_) delete p;
}

// ---------------------------------------------------------------------------------------------
// The coach, the chances and the story of the turns

void GameScene::showCoach() {
    // Two seats play to win once the table of chances is ready; else expected points.
    coachOptions_.clear();
    const bool toWin = winCoach_ && winCoach_->options(match_, &winOptions_);
    const TurnRules rules = match_.turnRules();
    if (!toWin && TurnSolver::supports(rules.scoring))
        coachOptions_ = TurnSolver::forRules(rules).options(freeFaces(), match_.baseScore());
    updateCoach();
    if (coachPanel_->isShown()) sayNext(coachPanel_->bestLine()->text());
}

std::string GameScene::coachSaid() const {
    std::string line;
    if (coachPanel_->isShown()) {
        line = coachPanel_->bestLine()->text();
        const std::string yours = coachPanel_->yoursLine()->text();
        if (!yours.empty()) line += "; " + yours;
    }
    std::string notes;
    for (int seat = 0; seat < match_.playersCount(); ++seat)
        if (chanceLabels_[seat]->isVisible())
            notes += (notes.empty() ? "" : ", ") + players_[seat]->name + " " +
                     chanceLabels_[seat]->text();
    if (!notes.empty()) line += (line.empty() ? "" : ". ") + notes;
    if (line.empty())
        line = coachOn_ ? "No advice now" : "No advice: the coach is off in the settings";
    return line;
}

void GameScene::updateCoach() {
    if (!winOptions_.empty()) {
        std::string best, yours;
        WinCoach::lines(winOptions_, match_, &best, &yours);
        coachPanel_->show(best, yours);
        return;
    }
    const CoachOption* best = TurnSolver::best(coachOptions_);
    if (!best) {
        coachPanel_->hide();
        return;
    }
    // The player's own set-aside, when it is one of the options and not the best.
    std::string yours;
    const Match::Selection& selection = match_.selection();
    if (selection.count > 0 && !selection.wrongDice) {
        std::vector<int> held;
        for (int k = 0; k < selection.count; ++k) held.push_back(match_.face(selection.order[k]));
        std::sort(held.begin(), held.end());
        for (const CoachOption& option : coachOptions_)
            if (option.hold == held && held != best->hold) yours = option.advice("Your choice, ");
    }
    if (yours.empty() && winCoach_ && winCoach_->applies()) yours = WinCoach::kPreparing;
    coachPanel_->show(best->advice(), yours);
}

void GameScene::showComputerTurnLine(int result) {
    const int seat = match_.currentPlayer();
    showTurnLine(computerTurnLines(players_[seat]->name, result, deviceRolls_,
                                   match_.totalScore(seat) + Match::counted(result))
                     .shown);
}

void GameScene::showTurnLine(const std::string& text) {
    turnLine_->setText(text);
    const float width = turnLine_->contentSize().width;
    turnLine_->setScale(width > CoachPanel::kWidth ? CoachPanel::kWidth / width : 1.0f);
    turnLine_->setVisible(true);
}

void GameScene::askChances() {
    if (!chances_) return;
    // Two seats of humans (or players that play to win): the table's exact chances once ready.
    std::vector<double> exact;
    auto toWin = [this](int seat) { return !match_.isDevice(seat) || winbot_[seat]; };
    if (winCoach_ && toWin(0) && toWin(1) && winCoach_->chances(match_, &exact)) {
        showChances(exact);
        return;
    }
    // The seed follows the position, so that the same turn start gives the same figures.
    const uint64_t seed =
        uint64_t(turnStart_.round()) * Match::kMaxSeats + turnStart_.currentPlayer() + 1;
    chances_->request(turnStart_, kChanceRollouts, seed);
}

void GameScene::update(float) {
    if (!chances_) return;
    // Headless frames wait for what was asked before them, as they wait for texture loads.
    if (TextureCache::instance().framesWaitForLoads()) chances_->wait();
    ChanceEstimate estimate;
    if (chances_->take(&estimate)) showChances(estimate.chances);
}

void GameScene::showChances(const std::vector<double>& chances) {
    for (int seat = 0; seat < match_.playersCount() && seat < int(chances.size()); ++seat) {
        chanceTexts_[seat] = chanceLabel(chances[seat]);
    }
    showTabNotes();
}

void GameScene::showTabNotes() {
    for (int seat = 0; seat < kMaxSeats; ++seat) {
        const int need = seat < match_.playersCount() ? match_.pointsToWin(seat) : 0;
        std::string note = chanceTexts_[seat];
        if (need > 0)
            note = "Needs " + std::to_string(need) + (note.empty() ? " to win" : ", " + note);
        chanceLabels_[seat]->setText(note);
        chanceLabels_[seat]->setVisible(!note.empty());
    }
}

bool GameScene::initWithResume(bool resume) {
    if (!Layer::init()) return false;
    resuming_ = resume;

    speed_ = GameSettings::getSpeed();
    const MatchRules rules = matchRules(GameSettings::getVariations());
    hints_ = GameSettings::isHintsOn();
    coachOn_ = GameSettings::isCoachOn();
    bool devices[kMaxSeats];
    for (int seat = 0; seat < kMaxSeats; ++seat) devices[seat] = GameSettings::isDevice(seat);
    match_ = Match(rules, GameSettings::getPlayersCount(), devices);
    match_.newGame();

    buildScreen();
    buildDice();

    const char* notResumed = nullptr;  // why the saved game was not resumed
    if (resuming_) {
        int round = -1, currentPlayer = -1, playersCount = match_.playersCount();
        std::vector<std::vector<int>> saved;
        SavedTurn turn;
        if (GameSettings::load(round, currentPlayer, playersCount, saved, &turn)) {
            log("RESUME %d %d %d %d %d %d", 1, round, currentPlayer, playersCount,
                int(saved.size()), saved.empty() ? 0 : int(saved[0].size()));
            // The seats are the file's: the stored count may have changed since it was written.
            match_.resume(round, currentPlayer, playersCount, std::move(saved));
        }
        // A game whose every seat has had its last chance is over: no seat plays again.
        if (round >= 0 && match_.isLastChance() && match_.hadLastChance(match_.currentPlayer())) {
            warn("Saved game was already over; it is removed and a new game starts");
            match_ = Match(rules, GameSettings::getPlayersCount(), devices);
            match_.newGame();
            GameSettings::removeSavedGame();
            resuming_ = false;
            notResumed = "Saved game\nwas already over";
        } else if (round >= 0) {
            turnStart_ = match_;
            record_ = GameRecord::startingAt(match_, {});
            // The turn in progress as it was left: the same dice, never a new roll.
            std::vector<Match::TurnRoll> rolls;
            for (const SavedRoll& kept : turn.rolls) {
                Match::TurnRoll roll;
                for (int die = 0; die < Match::kDice; ++die) roll.faces[die] = kept.faces[die];
                roll.held = unsigned(kept.held);
                rolls.push_back(roll);
            }
            if (!rolls.empty() && !match_.replayTurn(rolls, turn.points))
                warn("The saved turn does not play; it starts again from its first roll");
        } else {
            warn("Saved game could not be read; it is removed and a new game starts");
            GameSettings::removeSavedGame();
            resuming_ = false;
            notResumed = "Saved game\ncould not be read";
        }
    }

    for (int seat = 0; seat < match_.playersCount(); ++seat) {
        std::string name = GameSettings::getPlayerName(seat, false);
        winbot_[seat] = GameSettings::playsToWin(seat) && match_.playersCount() == 2;
        if (winbot_[seat]) name = GameSettings::winbotName;
        if (GameSettings::isDevice(seat))
            players_[seat] = new PlayerDevice(name);
        else
            players_[seat] = new PlayerUser(name);
    }
    for (int seat = 0; seat < match_.playersCount(); ++seat)
        record_.seats.push_back({isDevice(seat), players_[seat]->name});
    labelTabs();
    // The computer's move table, when a computer plays at this table.
    for (int seat = 0; seat < match_.playersCount(); ++seat)
        if (match_.isDevice(seat) && !moves_)
            moves_ = std::make_unique<const ComputerMoves>(match_.rules().scoring);
    if (coachOn_) {
        // Both turns the coach prices (a farkle costing nothing, or the penalty) solved now,
        // not in the middle of a turn; the chances on a thread of their own.
        TurnRules rules = match_.turnRules();
        if (TurnSolver::supports(rules.scoring)) {
            rules.farklePoints = 0;
            TurnSolver::forRules(rules);
            rules.farklePoints = -match_.rules().threeFarklesPenalty;
            TurnSolver::forRules(rules);
        }
        // Alone at the table a player always wins: no chances to show. Nor in a build that
        // cannot start their thread (the browser's without cross-origin isolation).
        if (match_.playersCount() > 1 && gfx::kThreadsAvailable) {
            chances_ = std::make_unique<ChanceWorker>(match_.rules().scoring);
            scheduleUpdate();
        }
    }
    // Two seats with the coach or Winbot: the table of chances to win, asked for now (read or
    // computed meanwhile on its own thread; a build without threads goes without it).
    if ((coachOn_ || winbot_[0] || winbot_[1]) && gfx::kThreadsAvailable) {
        winCoach_ = std::make_unique<WinCoach>(match_, ScoringRules::current());
        winCoach_->table();
    }

    nextPlayer(0);
    if (notResumed) toast(notResumed);  // one line would not fit
    setBackKeyEnabled(true);
    // The dice follow this switch, which the dialogs over the table turn off while they are up.
    setTouchEnabled(true);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Screen

void GameScene::buildScreen() {
    Sprite* background = Sprite::create("game/bg.png");
    background->setAnchor(Vec2(0, 0));
    background->setPosition(0, 0);
    addChild(background);

    const Vec2 rollSpot(925, 100);
    rollLight_ = Sprite::create("game/roll-light.png");
    rollLight_->setPosition(rollSpot);
    rollLight_->setVisible(false);
    addChild(rollLight_);

    // The score sheet: a scrolling view of a container that grows by one line per round and
    // carries the Bank button, at the sheet's foot all game (updateScroll).
    scoreContainer_ = LayerColor::create(Color4B(255, 0, 0, 0), kSheetWidth, kLineHeight);
    bankButton_ =
        PushButton::create(NineSliceSprite::create("game/bankit.png", Rect(10, 10, 181, 23)));
    bankButton_->setAdjustsBackground(false);
    bankButton_->setPreferredSize(Size(201, 43));
    bankButton_->setPosition(100, 20);
    bankButton_->setVisible(false);
    bankButton_->setScale(0);
    bankButton_->setOnTouchUpInside([this](PushButton* b) { menuCallback(b); });
    Label* bankLabel = Label::create("Bank It!", "fonts/impact.ttf", 30);
    bankLabel->setColor(kDarkGreen);
    bankLabel->setPosition(110, 22);
    bankLabel->runAction(act::repeatForever(
        act::sequence({act::scaleTo(0.6f, 1.03f, 0.93f), act::scaleTo(0.6f, 1.0f, 1.0f)})));
    bankButton_->addChild(bankLabel);
    scoreContainer_->addChild(bankButton_);
    selector_ = Sprite::create("game/selector.png");
    selector_->setPosition(100, 62);
    scoreContainer_->addChild(selector_);

    scoreSheet_ = ScrollView::create(Size(kSheetWidth, kSheetHeight), scoreContainer_);
    scoreSheet_->setAnchor(Vec2(0, 0));
    scoreSheet_->setPosition(26, 30);
    scoreSheet_->setContentOffset(scoreSheet_->minContainerOffset());
    // Asked after the Bank button inside it (priority 0) even once switched on again, which
    // would make it the newest registration: a tap banks, a drag from the button scrolls.
    scoreSheet_->setTouchPriority(1);
    addChild(scoreSheet_);

    Sprite* top = Sprite::create("game/fixtop.png");
    top->setAnchor(Vec2(0, 1));
    top->setPosition(0, 600);
    addChild(top);

    auto onPress = [this](MenuItem* item) { menuCallback(item); };
    backButton_ = PictureItem::create("menu/back.png", "menu/back-press.png", {}, onPress);
    backButton_->setPosition(65, 562);
    helpButton_ = PictureItem::create("menu/help.png", "menu/help-press.png", {}, onPress);
    helpButton_->setPosition(125, 562);
    feedbackButton_ =
        PictureItem::create("menu/feedback.png", "menu/feedback-press.png", {}, onPress);
    feedbackButton_->setPosition(185, 562);
    // Where the host offers no feedback form the button would do nothing: it is not shown.
    feedbackButton_->setVisible(bv::BVServerHelper::offersFeedBack());
    rollButton_ = PictureItem::create("game/roll.png", "game/roll.png", {}, onPress);
    rollButton_->setPosition(rollSpot);
    menu_ = Menu::create({backButton_, helpButton_, feedbackButton_, rollButton_});
    menu_->setPosition(0, 0);
    addChild(menu_);

    // The dice come here (buildDice), between the menu and the banners.
}

void GameScene::buildDice() {
    for (int i = 0; i < 6; ++i) {
        Cube* cube = Cube::create("game/cube/1.1.png", i);
        cube->setVisible(false);
        cube->setScale(Cube::kCreatedScale);
        cube->setGameListener(this);
        addChild(cube);
        dice_[i] = cube;
    }

    // Above the dice and the table's texts, beneath the dialogs shown over the table.
    diceRing_ = FocusRing::create();
    addChild(diceRing_, FocusChain::kRingZOrder);

    farkleBanner_ = banner("FARKLE!");
    // Clear of the dice that farkled: left of and below the area they land in, above the tray.
    farkleBanner_->setPosition(430, 195);
    addChild(farkleBanner_);
    hotDiceBanner_ = banner("HOT DICE!");
    addChild(hotDiceBanner_);
    lastChanceBanner_ = banner("Last chance to win!");
    addChild(lastChanceBanner_);

    toastLabel_ = BitmapFontLabel::create("", "fonts/e3.fnt", 0, TextAlign::Center);
    toastLabel_->setPosition(735, 435);
    toastLabel_->setOpacity(0);
    addChild(toastLabel_);

    playerLabel_ = Label::create("", "fonts/impact.ttf", 30);
    playerLabel_->setPosition(128, 504);
    addChild(playerLabel_);
    roundLabel_ = Label::create("", "fonts/impact.ttf", 25);
    roundLabel_->setPosition(515, 579);
    addChild(roundLabel_);

    for (int i = 0; i < kMaxSeats; ++i) {
        Sprite* tab = Sprite::create("game/tab.png");
        tab->setAnchor(Vec2(0, 0));
        tab->setPosition(288 + 145 * i, 0);
        Label* name = Label::create("Player Name", "fonts/tahoma.ttf", 18);
        name->setPosition(84, 34);
        tab->addChild(name, 0, kTagName);
        Label* total = Label::create("Total: ", "fonts/tahoma.ttf", 16);
        total->setPosition(84, 15);
        tab->addChild(total, 0, kTagTotal);
        Sprite* check = Sprite::create("game/check.png");
        check->setPosition(20, 25);
        tab->addChild(check, 0, kTagCheck);
        // On the felt just above the tab, under the lowest hold row.
        Label* chance = Label::create("", "fonts/tahoma.ttf", 14);
        chance->setColor(kCream);
        chance->setPosition(72, 57);
        chance->setVisible(false);
        tab->addChild(chance, 0, kTagChance);
        chanceLabels_[i] = chance;
        addChild(tab);
        tabs_[i] = tab;
    }

    coachPanel_ = CoachPanel::create();
    addChild(coachPanel_);
    // Where the coach's panel sits: the two never show at once (the line goes at the next roll,
    // the panel comes when a human's roll is judged).
    turnLine_ = Label::create("", "fonts/impact.ttf", 20);
    turnLine_->setColor(kCream);
    turnLine_->setPosition(CoachPanel::kLeft + CoachPanel::kWidth / 2,
                           CoachPanel::kBottom + CoachPanel::kHeight / 2);
    turnLine_->setVisible(false);
    addChild(turnLine_);
}

void GameScene::labelTabs() {
    for (int i = 0; i < kMaxSeats; ++i) {
        tabs_[i]->setVisible(i < match_.playersCount());
        auto* name = static_cast<Label*>(tabs_[i]->childByTag(kTagName));
        name->setText(GameSettings::getPlayerName(i, false));
        float width = name->contentSize().width;
        name->setScale(width > 90 ? 90 / width : 1.0f);
    }
}

void GameScene::announce(Node* label, float from, float mid, float to, float stay) {
    announcements_.push_back({label, from, mid, to, stay});
    if (!isAnnouncing()) showNextAnnouncement();
}

void GameScene::showNextAnnouncement() {
    if (announcements_.empty()) {
        if (!afterAnnouncements_) return;
        const char* key = afterAnnouncementsKey_;
        auto step = afterAnnouncements_;
        afterAnnouncements_ = nullptr;
        scheduleStep(key, 0, step);
        return;
    }
    const Announcement next = announcements_.front();
    announcements_.pop_front();
    // A turn's toast shown outside the queue gives way.
    if (next.label != toastLabel_) {
        toastLabel_->stopAllActions();
        toastLabel_->setOpacity(0);
    }
    flash(next.label, next.from, next.mid, next.to, next.stay);
    scheduleOnce(
        0.4f + next.stay, [this] { showNextAnnouncement(); }, "announce");
}

bool GameScene::isAnnouncing() const {
    return isScheduled("announce");
}

bool GameScene::waitForAnnouncements(const char* key, void (GameScene::*step)(float)) {
    if (!isAnnouncing()) return false;
    afterAnnouncementsKey_ = key;
    afterAnnouncements_ = step;
    return true;
}

void GameScene::toast(const char* text, bool spoken) {
    if (spoken) say(text);
    toastLabel_->setText(text);
    const float fit = toastFit();
    flash(toastLabel_, 2.0f * fit, 1.5f * fit, 2.0f * fit, 1.5f);
}

float GameScene::toastFit() const {
    // At rest (scale 1.5) within the felt right of the score sheet, about its x of 735.
    constexpr float kRoom = 550;
    const float width = 1.5f * toastLabel_->contentSize().width;
    return width > kRoom ? kRoom / width : 1.0f;
}

void GameScene::announceTurn(const std::string& text) {
    if (!isAnnouncing()) {
        toast(text.c_str(), false);
        return;
    }
    toastLabel_->setText(text);
    const float fit = toastFit();
    announce(toastLabel_, 2.0f * fit, 1.5f * fit, 2.0f * fit, 1.5f);
}

void GameScene::updateTotals() {
    for (int i = 0; i < kMaxSeats; ++i) {
        tabs_[i]->childByTag(kTagCheck)->setOpacity(i == match_.currentPlayer() ? 255 : 30);
        // The tab of the seat whose turn it is lit, the others dimmed, their text still at
        // 4.5:1 or more against the dimmed tab.
        const bool lit = i == match_.currentPlayer();
        tabs_[i]->setColor(lit ? kLit : kDimmed);
        for (Node* text : {tabs_[i]->childByTag(kTagName), tabs_[i]->childByTag(kTagTotal)})
            text->setColor(lit ? kLit : kDimmedText);
        char text[32];
        std::snprintf(text, sizeof text, "Total: %d", getTotalScore(i));
        static_cast<Label*>(tabs_[i]->childByTag(kTagTotal))->setText(text);
    }
    showTabNotes();
}

Sprite* GameScene::createScoreLine(int n) {
    Sprite* line = Sprite::create("game/line.png");
    line->setAnchor(Vec2(0, 1));
    Label* score = Label::create("0", "fonts/impact.ttf", 20);
    score->setPosition(100, 20);
    line->addChild(score, 0, kTagLineScore);
    Label* number = Label::create(toString(n), "fonts/impact.ttf", 20);
    number->setPosition(15, 20);
    line->addChild(number);
    return line;
}

void GameScene::nextRound() {
    Sprite* line = createScoreLine(match_.round() + 1);
    scoreContainer_->addChild(line);
    scoreLines_.push_back(line);
    lineResults_.push_back(kLineNotFilled);
    updateScroll();
}

void GameScene::updateScroll() {
    const int n = int(scoreLines_.size());
    for (int i = 0; i < n; ++i) scoreLines_[i]->setPosition(0, kLineHeight * (n - i + 1));

    char text[64];
    std::snprintf(text, sizeof text, "Round: %d        Goal: %d", match_.round() + 1,
                  match_.rules().goal);
    roundLabel_->setText(text);

    const float height = kLineHeight * (match_.round() + 2);
    scoreContainer_->setContentSize(Size(kSheetWidth, height));
    scoreSheet_->updateLimits();
    const bool scrolls = height >= kSheetHeight;
    scoreSheet_->setTouchEnabled(scrolls);
    const Vec2 offset =
        scrolls ? scoreSheet_->maxContainerOffset() : scoreSheet_->minContainerOffset();
    scoreSheet_->setContentOffset(offset, true);
    // Bank under the sheet's lowest line, where the sheet shows the newest line once it is
    // full: one place all game, never a moving target. (A short sheet's top-aligned container
    // reaches below its last line down to there.)
    bankButton_->setPosition(100, 20 - offset.y);
    selector_->setPosition(100, 62);
}

void GameScene::changePlayerName(float) {
    if (match_.currentPlayer() < 0) return;
    playerLabel_->setText(players_[match_.currentPlayer()]->name);
    // Full size, unless the name would run out of its box at the top left (ten wide letters
    // do): then it shrinks to the box's width.
    const float width = playerLabel_->contentSize().width;
    playerLabel_->setScale(width > kPlayerNameWidth ? kPlayerNameWidth / width : 1.0f);
}

std::string GameScene::lineText(int result) const {
    if (result >= 0) return toString(result);
    if (result == -1) return "FARKLE!";
    return toString(-match_.rules().threeFarklesPenalty);
}

void GameScene::fillScoreLines() {
    for (int r = 0; r <= match_.round() && r < int(scoreLines_.size()); ++r)
        showLine(r, scores()[r][match_.currentPlayer()]);
}

void GameScene::showLine(int round, int result) {
    // Only a line whose result changes is written: the sheet follows the current seat at every
    // turn, and most of its lines usually read the same for the next one.
    if (lineResults_[round] == result) return;
    lineResults_[round] = result;
    static_cast<Label*>(scoreLines_[round]->childByTag(kTagLineScore))->setText(lineText(result));
}

// ---------------------------------------------------------------------------------------------
// Turn flow

void GameScene::scheduleStep(const std::string& key, float delay, void (GameScene::*step)(float)) {
    // The step gets 0 instead of the elapsed time, because nextPlayer looks for kRestartTurn in
    // that argument. The key lets acceptsKeys and timeToNextStep ask whether the step is pending.
    scheduleOnce(
        delay, [this, step] { (this->*step)(0); }, key);
}

float GameScene::timeToNextStep() const {
    if (isPaused() || !isRunning()) return -1;
    bool pending = false;
    for (const char* key : {"roll", "onRollEnd", "nextPlayer", "announce"})
        pending |= isScheduled(key);
    // The table's steps are the only timers while a game runs.
    return pending ? float(Director::instance().scheduler().timeToNextTimer()) : -1;
}

void GameScene::nextPlayer(float dt) {
    const bool restartTurn = dt == kRestartTurn;

    if (!resuming_) {
        const Match::TurnEnd end = match_.endTurn(!restartTurn);
        if (end.step == Match::Step::Refused) {
            warn("GameScene: the turn cannot end now; nothing changes");
            return;
        }
        if (end.step == Match::Step::HotDice) {
            // The same seat goes on with six fresh dice, its points so far secured.
            clearAllDice();
            players_[match_.currentPlayer()]->doRoll(this);
            if (!isDeviceTurn()) startHumanRoll();
            return;
        }
        if (end.recorded && observer_) observer_->onTurnRecorded(end.seat, end.round, end.result);
        if (end.recorded) {
            record_.addTurn(match_, end);
        } else {
            // A new game's first turn: its record starts here.
            std::vector<GameRecord::Seat> seats = std::move(record_.seats);
            record_ = GameRecord::startingAt(match_, std::move(seats));
        }
        const tablespeech::Names names = namesOf(players_, match_.playersCount());
        if (end.recorded && isDevice(end.seat))
            sayNext(computerTurnLines(names[end.seat], end.result, deviceRolls_,
                                      match_.totalScore(end.seat))
                        .said);
        deviceRolls_ = 0;
        if (end.lastChanceBegins) sayNext(tablespeech::lastChanceBegins(match_, names, end.seat));
        if (end.step == Match::Step::GameOver) {
            record_.finish(match_);
            storeGameRecord(record_);
            showEndGameDialog();
            return;
        }
        if (end.lastChanceBegins) announce(lastChanceBanner_, 0.5f, 0.8f, 1.0f, 2.0f);
        clearAllDice();

        // Under the name: the last-chance turn, or a human's warning that a farkle now costs
        // the penalty.
        std::string note;
        if (match_.isLastChance())
            note = "Last Chance Turn";
        else if (!isDeviceTurn() && match_.farkleCost() != 0)
            note = farkleWarning(-match_.farkleCost());
        char text[128];
        std::snprintf(text, sizeof text, "%s\n%s", players_[match_.currentPlayer()]->name.c_str(),
                      note.c_str());
        announceTurn(text);
        sayNext(tablespeech::turnStart(match_, names));
        if (end.newRound) nextRound();
        if (!restartTurn) saveGame();
    }

    updateTotals();
    bankAsked_ = false;
    if (!resuming_) turnStart_ = match_;
    askChances();
    coachPanel_->hide();
    hideBankButton();
    rollPending_ = false;
    setDiceTouchable(false);
    rollButton_->setEnabled(true);

    playerLabel_->stopAllActions();
    playerLabel_->runAction(act::sequence(
        {act::fadeOut(0.3f), act::callback([this] { changePlayerName(0); }), act::fadeIn(0.3f)}));

    const bool wasResuming = resuming_;
    resuming_ = false;
    const bool turnInProgress = wasResuming && match_.phase() != Match::Phase::WaitingToRoll;
    if (!turnInProgress) players_[match_.currentPlayer()]->doRoll(this);

    if (wasResuming) {
        if (match_.isLastChance()) {
            // Resumed into the last-chance round: announced as when it began.
            announce(lastChanceBanner_, 0.5f, 0.8f, 1.0f, 2.0f);
            announceTurn(players_[match_.currentPlayer()]->name + "\nLast Chance Turn");
        }
        sayNext(tablespeech::turnStart(match_, namesOf(players_, match_.playersCount())));
        for (int r = 0; r <= match_.round(); ++r) {
            Sprite* line = createScoreLine(r + 1);
            scoreContainer_->addChild(line);
            scoreLines_.push_back(line);
            lineResults_.push_back(kLineNotFilled);
        }
        updateScroll();
    }
    fillScoreLines();
    updateRollLight();
    if (turnInProgress) showTurnInProgress();
}

void GameScene::startHumanRoll() {
    SoundPlayer::playRoll();
    coachPanel_->hide();
    for (Cube* cube : dice_)
        if (!match_.isHeld(cube->index)) cube->clear();
    rollButton_->setEnabled(false);
    rollButton_->stopAllActions();
    rollButton_->setRotation(0);
    rollButton_->runAction(
        act::repeat(act::sequence({act::rotateBy(0.1f, 10), act::rotateBy(0.1f, -10)}), 5));
    rollPending_ = true;
    setDiceTouchable(false);
    bankButton_->setEnabled(false);
    scheduleStep("roll", kRollDelay, &GameScene::roll);
}

void GameScene::menuCallback(Node* sender) {
    if (leaving_) return;
    if (sender == rollButton_) {
        if (isDeviceTurn() || rollPending_) return;
        const Match::MayRoll answer = match_.mayRoll();
        if (answer == Match::MayRoll::NothingHeld || answer == Match::MayRoll::WrongDice) {
            const bool nothing = answer == Match::MayRoll::NothingHeld;
            SoundPlayer::playError();
            toast(nothing ? "Select dice!" : "Wrong dice!");
            sayNext(nothing ? tablespeech::selectDice() : tablespeech::wrongDice(match_));
            return;
        }
        if (answer == Match::MayRoll::NotNow) return;
        if (answer == Match::MayRoll::HotDice) {
            // Hot dice: the continuation rolls all six again (no sound here).
            coachPanel_->hide();
            rollPending_ = true;
            setDiceTouchable(false);
            bankButton_->setEnabled(false);
            rollButton_->setEnabled(false);
            scheduleStep("nextPlayer", kBankDelay, &GameScene::nextPlayer);
            return;
        }
        startHumanRoll();
    } else if (sender == bankButton_) {
        pressBank();
    } else if (sender == backButton_) {
        SoundPlayer::playClick();
        leaveTable();
    } else if (sender == helpButton_) {
        SoundPlayer::playClick();
        if (helpDialog_ || !frontEnd) return;
        // Made when asked for and dropped when dismissed: its pictures and texts would
        // otherwise stay in memory for the whole game.
        helpDialog_ = frontEnd->createHelpDialog(this);
        if (!helpDialog_) return;
        helpDialog_->setDialogListener(this);
        helpDialog_->show();
        setPaused(true);
    } else if (sender == feedbackButton_) {
        SoundPlayer::playClick();
        bv::BVServerHelper::openFeedBackDialog();
    }
}

void GameScene::pressBank() {
    if (isDeviceTurn() || rollPending_ || bankQuestion_) return;
    if (match_.bankCannotWin() && !bankAsked_ && frontEnd) {
        // Once a turn: a last-chance bank short of what wins ends the game lost.
        bankAsked_ = true;
        const std::string question =
            "Bank " + std::to_string(match_.turnScore()) + "?\nIt cannot win";
        const std::string detail =
            "Needs " + std::to_string(match_.pointsToWin(match_.currentPlayer())) + " to win";
        bankQuestion_ = frontEnd->createConfirmDialog(this, question, "Bank", "Play on", detail);
        if (bankQuestion_) {
            SoundPlayer::playClick();
            bankQuestion_->setDialogListener(this)->show();
            sayNext(detail);
            setPaused(true);
            return;
        }
    }
    SoundPlayer::playBankIt();
    if (match_.bank()) {
        say(tablespeech::bank(match_));
        // The turn is over: nothing may change its score before it is recorded.
        coachPanel_->hide();
        setDiceTouchable(false);
        rollButton_->setEnabled(false);
        scheduleStep("nextPlayer", kBankDelay, &GameScene::nextPlayer);
    }
    bankButton_->setEnabled(false);
    bankButton_->stopAllActions();
    bankButton_->runAction(act::scaleTo(0.2f, 0));
}

// faceSource_ replaces the random dice when set. Faces index the counts arrays and form the
// picture names, so it must return 1 to 6.
int GameScene::rollFace() {
    int face = faceSource_ ? faceSource_() : table::randomFace();
    assert(face >= 1 && face <= 6);
    return face;
}

void GameScene::roll(float) {
    if (match_.mayRoll() != Match::MayRoll::Roll) {
        warn("GameScene: no roll now; nothing changes");
        return;
    }
    // A computer rolls once the table's announcements have been read.
    if (isDeviceTurn() && waitForAnnouncements("roll", &GameScene::roll)) return;
    setHighlight(nullptr);
    turnLine_->setVisible(false);
    coachPanel_->hide();
    Vec2 spots[Match::kDice];
    for (int die = 0; die < Match::kDice; ++die) {
        if (match_.isHeld(die)) continue;
        spots[die] = getFreePoint();
        dice_[die]->setPosition(spots[die]);
    }
    // Each die's face, then its tilt, from the one random sequence (a seeded game repeats).
    int faces[Match::kDice] = {1, 1, 1, 1, 1, 1};
    for (int die = 0; die < Match::kDice; ++die) {
        if (match_.isHeld(die)) continue;
        faces[die] = rollFace();
        dice_[die]->rollTo(spots[die], faces[die]);
    }
    match_.roll(faces);
    const bool device = isDeviceTurn();
    if (device) ++deviceRolls_;
    if (!device) lightCubes();
    updateRollLight();
    scheduleStep("onRollEnd", device ? getAIDelay() : kHumanJudgeDelay, &GameScene::onRollEnd);
}

void GameScene::onRollEnd(float) {
    updateRollLight();
    const std::vector<int> order = leftToRight(dice_);
    // Said from the dice as they fell: judging a farkle clears the turn's points.
    const Match before = match_;
    const Match::Judgement judged = match_.judgeRoll();
    if (!isDeviceTurn()) say(tablespeech::roll(before, order, judged.marker));
    if (!isDeviceTurn() && match_.nextFarkleCost() != 0)
        sayNext(farkleWarning(-match_.nextFarkleCost()));
    GameSettings::recordRoll(judged.diceRolled, judged.farkle);
    // No take-backs: the roll is kept before anyone sees it judged.
    saveGame();
    if (observer_)
        observer_->onRollJudged(match_.currentPlayer(), judged.diceRolled, judged.farkle);
    rollPending_ = false;
    if (judged.farkle) {
        SoundPlayer::playFarkle();
        showFarkle();
    } else {
        if (!isDeviceTurn()) {
            setDiceTouchable(true);
            // Bank keeps the state it had before the roll.
            if (match_.mayBank()) bankButton_->setEnabled(true);
            if (coachOn_) showCoach();
        }
        if (isDeviceTurn()) computerChooses();
    }
    rollButton_->setEnabled(true);
}

void GameScene::showFarkle() {
    announce(farkleBanner_, 1.4f, 1.0f, 1.4f, 1.0f);
    // A human's third farkle in a row is told as a computer's is; the second warns of it.
    if (isDeviceTurn() || match_.turnScore() < Match::kFarkle)
        showComputerTurnLine(match_.turnScore());
    else if (match_.nextFarkleCost() != 0)
        showTurnLine(farkleWarning(-match_.nextFarkleCost()));
    updateScore(match_.turnScore());
    hideBankButton();
    scheduleStep("nextPlayer", kFarkleDelay, &GameScene::endFarkledTurn);
}

void GameScene::endFarkledTurn(float) {
    if (!waitForAnnouncements("nextPlayer", &GameScene::nextPlayer)) nextPlayer(0);
}

void GameScene::computerChooses() {
    if (winbot_[match_.currentPlayer()] && playWinbot()) return;
    playComputer(match_.computerMove(*moves_));
}

void GameScene::saveGame() {
    SavedTurn turn;
    for (const Match::TurnRoll& roll : match_.turnRolls()) {
        SavedRoll saved;
        for (int die = 0; die < Match::kDice; ++die) saved.faces[die] = roll.faces[die];
        saved.held = int(roll.held);
        turn.rolls.push_back(saved);
    }
    turn.points = match_.turnScore();
    GameSettings::save(match_.round(), match_.currentPlayer(), match_.playersCount(), scores(),
                       turn);
}

void GameScene::showTurnInProgress() {
    // The dice set aside after the earlier rolls in the tray, row after row, each in the order
    // it was laid out in; the rest where the last roll left them.
    int place = 0;
    for (int row = 0; row < match_.line(); ++row) {
        std::vector<IndexedValue> held;
        for (int die = 0; die < Match::kDice; ++die)
            if (match_.holdRow(die) == row) held.emplace_back(die, match_.face(die));
        std::sort(held.begin(), held.end(), IndexedValue::comparePredicate);
        for (size_t slot = 0; slot < held.size(); ++slot) {
            Cube* cube = dice_[held[slot].index];
            cube->placeAt(placement::holdSlot(place), held[slot].value);
            cube->setHoldPosition(row, place++);
        }
    }
    for (int die = 0; die < Match::kDice; ++die) {
        if (match_.isHeld(die) && match_.holdRow(die) != match_.line()) continue;
        dice_[die]->placeAt(getFreePoint(), match_.face(die));
    }
    showHeldDice();
    updateRollLight();
    if (match_.phase() == Match::Phase::TurnOver) {
        showFarkle();
        return;
    }
    if (isDeviceTurn()) {
        // The computer's set-aside follows from its roll: it is saved before it and made again.
        if (match_.holdCount() == 0)
            computerChooses();
        else if (match_.mayRoll() == Match::MayRoll::HotDice)
            scheduleStep("nextPlayer", 3 * getAIDelay(), &GameScene::nextPlayer);
        else
            scheduleStep("roll", 3 * getAIDelay(), &GameScene::roll);
        return;
    }
    lightCubes();
    setDiceTouchable(true);
    if (match_.selection().hotDice) showHotDice();
    if (coachOn_) showCoach();
}

std::vector<int> GameScene::freeFaces() const {
    std::vector<int> faces;
    for (int die = 0; die < Match::kDice; ++die)
        if (!match_.isHeld(die)) faces.push_back(match_.face(die));
    return faces;
}

bool GameScene::isFarkle() {
    return match_.isFarkle();
}

bool GameScene::takeTouch() {
    // A touch marks its die picked, or free again; the model takes it or refuses it, and the
    // dice are then drawn from the model.
    bool taken = false;
    for (Cube* cube : dice_) {
        const int die = cube->index;
        bool changed = false;
        if (cube->holdRow == Cube::kPicked)
            changed = match_.hold(die);
        else if (cube->holdRow == Match::kFree && match_.line() >= 0 &&
                 match_.holdRow(die) == match_.line())
            changed = match_.release(die);
        if (changed) say(tablespeech::hold(match_, die));
        // A die that scores nothing is named on screen the moment it is set aside.
        if (changed && match_.isHeld(die) && match_.selection().wrong[die])
            toast(tablespeech::notScoring(match_).c_str(), false);
        taken = taken || changed;
    }
    return taken;
}

int GameScene::getCurrentScore(int* counts, std::vector<IndexedValue>& held, bool& straight,
                               bool& threePairs) {
    const Match::Selection& selection = match_.selection();
    for (int k = 0; k < selection.count; ++k)
        held.emplace_back(selection.order[k], match_.face(selection.order[k]));
    for (int f = 0; f <= 6; ++f) counts[f] = selection.counts[f];
    straight = selection.straight;
    threePairs = selection.threePairs;
    return selection.points;
}

void GameScene::showHeldDice() {
    const Match::Selection& selection = match_.selection();
    for (Cube* cube : dice_) cube->inSelection = false;
    // This roll's dice go right of those set aside after the earlier rolls.
    int earlier = 0;
    for (int die = 0; die < Match::kDice; ++die)
        earlier += match_.isHeld(die) && match_.holdRow(die) < getLine();
    for (int k = 0; k < selection.count; ++k) {
        Cube* cube = dice_[selection.order[k]];
        cube->setHoldPosition(getLine(), earlier + k);
        cube->inSelection = true;
        cube->setColor(selection.wrong[cube->index] ? kWrongTint : kLit);
    }
    updateScore(selection.points);
    for (Cube* cube : dice_) {
        if (cube->inSelection || match_.isHeld(cube->index)) continue;
        // Free in the model: a die the model refused to hold goes back as well.
        cube->holdRow = Match::kFree;
        cube->setHoldPosition(getLine(), -1);
        cube->setColor(kLit);
    }
}

void GameScene::reorderHoldCubes() {
    if (!isDeviceTurn() && takeTouch()) saveGame();
    showHeldDice();
    const Match::Selection& selection = match_.selection();
    updateRollLight();
    if (selection.hotDice) {
        showHotDice();
        if (!isDeviceTurn()) sayNext(tablespeech::hotDice(match_));
    }
    if (coachPanel_->isShown()) updateCoach();
}

void GameScene::updateScore(int points) {
    const bool visible = match_.mayBank();
    bankButton_->setVisible(visible);
    if (!visible) {
        bankButton_->stopAllActions();
        bankButton_->setScale(0);
    }
    if (bankButton_->scale() < 0.05f) {
        bankButton_->setScale(0);
        if (visible) {
            bankButton_->runAction(act::scaleTo(0.2f, 1));
            bankButton_->setEnabled(true);
        }
    }
    const int round = match_.round();
    // The turn's points so far, or the farkle's marker.
    if (round >= 0 && round < int(scoreLines_.size()))
        showLine(round, points >= 0 ? match_.turnScore() : points);
}

void GameScene::hideBankButton() {
    bankButton_->stopAllActions();
    bankButton_->setVisible(false);
    bankButton_->setScale(0);
    bankButton_->setEnabled(false);
}

void GameScene::holdCubes(bool bank, std::vector<int> dice) {
    Match::ComputerMove move;
    move.bank = bank;
    for (int die : dice)
        if (move.count < Match::kDice) move.dice[move.count++] = die;
    playComputer(move);
}

void GameScene::playComputer(const Match::ComputerMove& move) {
    updateRollLight();
    if (!match_.playComputerMove(move)) warn("GameScene: the computer's move is refused");
    for (int k = 0; k < move.count; ++k)
        if (move.dice[k] >= 0 && move.dice[k] < Match::kDice) dice_[move.dice[k]]->hold(false);
    reorderHoldCubes();
    // The model says what follows: a bank, hot dice (the turn goes on with six fresh dice) or
    // the next roll.
    const bool banked = match_.phase() == Match::Phase::Banked;
    if (banked) showComputerTurnLine(match_.turnScore());
    if (banked || match_.mayRoll() == Match::MayRoll::HotDice)
        scheduleStep("nextPlayer", 3 * getAIDelay(), &GameScene::nextPlayer);
    else
        scheduleStep("roll", 3 * getAIDelay(), &GameScene::roll);
}

bool GameScene::playWinbot() {
    if (!winCoach_ || !winCoach_->table()) {
        // Until its table is ready Winbot makes the computer player's moves.
        if (!winbotWaitShown_) {
            const std::string text = std::string("Winbot's table\nis not ready:\nit plays as\n") +
                                     GameSettings::deviceNames[match_.currentPlayer()];
            toast(text.c_str());
        }
        winbotWaitShown_ = true;
        return false;
    }
    playComputer(winCoach_->move(match_));
    return true;
}

void GameScene::lightCubes() {
    if (!hints_) return;
    const unsigned scoring = match_.scoringFreeDice();
    for (Cube* cube : dice_) cube->setLightVisibility(scoring >> cube->index & 1);
}

void GameScene::updateRollLight() {
    const Match::MayRoll answer = match_.mayRoll();
    const bool refused =
        (answer != Match::MayRoll::Roll && answer != Match::MayRoll::HotDice) || isDeviceTurn();
    rollLight_->setVisible(!refused);
    rollButton_->setColor(isDeviceTurn() ? kDimmed : kLit);
}

void GameScene::showHotDice() {
    announce(hotDiceBanner_, 2.0f, 1.5f, 2.0f, 1.0f);
}

float GameScene::getAIDelay() {
    // Seconds a computer's roll waits to be judged: Slow 1.5, Medium 0.5, Fast 0.25.
    static constexpr float kDelays[] = {1.5f, 0.5f, 0.25f};
    return kDelays[speed_ < 0 ? 0 : speed_ > 2 ? 2 : speed_];
}

void GameScene::clearAllDice() {
    for (Cube* cube : dice_) cube->clear();
}

void GameScene::setDiceTouchable(bool touchable) {
    for (Cube* cube : dice_) cube->setTouchEnabled(touchable);
}

void GameScene::restart() {
    clearAllDice();
    turnLine_->setVisible(false);
    for (Sprite* line : scoreLines_) line->removeFromParent();
    scoreLines_.clear();
    lineResults_.clear();
    match_.newGame();
    announcements_.clear();
    afterAnnouncements_ = nullptr;
    nextPlayer(kRestartTurn);
}

void GameScene::showEndGameDialog() {
    updateTotals();
    const int winner = match_.winner(), best = match_.winnerTotal();
    int humans = 0, devices = 0;
    long long humanPoints = 0, devicePoints = 0;  // four totals may pass the end of int
    for (int seat = 0; seat < match_.playersCount(); ++seat) {
        const int total = getTotalScore(seat);
        if (GameSettings::isDevice(seat)) {
            ++devices;
            devicePoints += total;
        } else {
            ++humans;
            humanPoints += total;
        }
    }
    const auto toInt = [](long long v) {
        return int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v)));
    };
    GameSettings::setStats(humans, devices, toInt(humanPoints), toInt(devicePoints), winner);

    char text[256];
    std::snprintf(text, sizeof text, "Player \"%s\" wins!\nScore: %d points ",
                  GameSettings::getPlayerName(winner, false).c_str(), best);
    const tablespeech::Names names = namesOf(players_, match_.playersCount());
    std::vector<int> totals;
    for (int seat = 0; seat < match_.playersCount(); ++seat) totals.push_back(getTotalScore(seat));
    const StandingsLines standings = standingsLines(names, totals);
    std::string detail = match_.winnerTied() ? tieLine(best) : "";
    for (const std::string& line : standings.shown) detail += (detail.empty() ? "" : "\n") + line;
    // The chances of a game that is over would be out of date under the dialog.
    for (int seat = 0; seat < kMaxSeats; ++seat) chanceTexts_[seat].clear();
    showTabNotes();
    if (!match_.isDevice(winner)) celebrate(winner);
    if (frontEnd) {
        endDialog_ = frontEnd->createConfirmDialog(this, text, "Home", "Replay", detail);
        if (endDialog_) endDialog_->setDialogListener(this)->show();
    }
    if (match_.winnerTied()) sayNext(tieLine(best));
    sayNext(standings.said);
    SoundPlayer::playWins();
    GameSettings::removeFinishedGame();
    if (observer_) observer_->onGameOver(winner, best, match_.round() + 1);
}

void GameScene::celebrate(int seat) {
    // The winner's tab springs up three times, the dice on the table spin once: 1.2 s.
    Node* tab = tabs_[seat];
    const Vec2 at = tab->position();
    tab->stopAllActions();
    tab->runAction(act::sequence(
        {act::repeat(
             act::sequence({act::moveBy(0.2f, Vec2(0, 14)), act::moveBy(0.2f, Vec2(0, -14))}), 3),
         act::callback([tab, at] { tab->setPosition(at); })}));
    for (Cube* cube : dice_)
        if (cube->isVisible()) cube->runAction(act::rotateBy(1.2f, 360));
}

void GameScene::onDismiss(bv::BVBaseDialog* dialog, int result) {
    if (dialog == helpDialog_.get()) {
        setPaused(false);
        // Freed at the end of the frame: the dialog's own dismiss is still running.
        helpDialog_->addRef();
        helpDialog_->autorelease();
        helpDialog_.reset();
        // Back from the rules: where the game stands, for a player who cannot see it.
        sayNext("Rules closed. " +
                tablespeech::turnStart(match_, namesOf(players_, match_.playersCount())));
    } else if (dialog == bankQuestion_) {
        bankQuestion_ = nullptr;
        setPaused(false);
        if (result == 1) pressBank();
    } else if (dialog == endDialog_) {
        endDialog_ = nullptr;
        if (result == 1)
            leaveTable();
        else
            restart();
    }
}

void GameScene::backKeyPressed() {
    leaveTable();
}

bool GameScene::acceptsKeys() {
    // The nextPlayer timer covers the waits after a farkle and after Bank, when rollPending_ is
    // already false.
    return !leaving_ && !rollPending_ && !isDeviceTurn() && !isScheduled("nextPlayer") &&
           !isPaused();
}

bool GameScene::keyPressed(const KeyEvent& event) {
    if (event.modifiers & (kControl | kAlt)) return false;
    if (!leaving_ && !isPaused() &&
        (event.key == Key::D || event.key == Key::T || event.key == Key::P ||
         event.key == Key::C)) {
        if (event.key == Key::C) say(coachSaid());
        if (event.key == Key::D) say(tablespeech::dice(match_, leftToRight(dice_)));
        if (event.key == Key::T)
            say(tablespeech::totals(match_, namesOf(players_, match_.playersCount())));
        if (event.key == Key::P) say(tablespeech::points(match_));
        return true;
    }
    if (!acceptsKeys()) return false;
    switch (event.key) {
        case Key::Space:
        case Key::Return:
            // A disabled menu item ignores a tap; so does the key.
            if (!rollButton_->isEnabled()) return false;
            menuCallback(rollButton_);
            return true;
        case Key::B:
            if (!match_.mayBank() || !bankButton_->isEnabled()) return false;
            bankButton_->pressByKey();
            return true;
        case Key::H:
            menuCallback(helpButton_);
            return true;
        case Key::Left:
        case Key::Right:
            moveHighlight(event.key == Key::Right ? +1 : -1);
            return true;
        case Key::Up:
        case Key::Down: {
            Cube* cube = getHighlightedCube();
            if (!cube) {
                moveHighlight(+1);  // shows where the highlight is; holds nothing yet
                return true;
            }
            if (cube->canBePressed()) cube->press();
            return true;
        }
        default:
            return false;
    }
}

std::vector<Cube*> GameScene::keyDice() const {
    std::vector<Cube*> dice;
    for (Cube* cube : dice_)
        // Moving dice (just held or released) keep their place in the walk.
        if (cube->isRunning() && cube->isVisible() && cube->isTouchEnabled() &&
            (!match_.isHeld(cube->index) || match_.holdRow(cube->index) == match_.line()))
            dice.push_back(cube);
    std::stable_sort(dice.begin(), dice.end(), [](const Cube* a, const Cube* b) {
        return a->position().x < b->position().x;
    });
    return dice;
}

Cube* GameScene::getHighlightedCube() const {
    Cube* cube = diceRing_ ? static_cast<Cube*>(diceRing_->target()) : nullptr;
    if (!cube || !cube->isVisible()) return nullptr;
    // A die moving to or from its hold row stays highlighted.
    if (match_.isHeld(cube->index) && match_.holdRow(cube->index) != match_.line()) return nullptr;
    return cube;
}

void GameScene::moveHighlight(int direction) {
    const std::vector<Cube*> dice = keyDice();
    if (dice.empty()) return;
    Cube* current = getHighlightedCube();
    auto at = std::find(dice.begin(), dice.end(), current);
    if (at == dice.end()) {
        setHighlight(direction > 0 ? dice.front() : dice.back());
        return;
    }
    const long n = long(dice.size());
    // Adding n keeps the remainder from going negative: from place 0 of 6 a step left gives (0 - 1
    // + 6) % 6 = 5.
    const long i = ((at - dice.begin()) + direction + n) % n;
    setHighlight(dice[size_t(i)]);
}

void GameScene::setHighlight(Cube* cube) {
    diceRing_->setTarget(cube);
    if (!cube) return;
    const std::vector<Cube*> walked = keyDice();
    const auto at = std::find(walked.begin(), walked.end(), cube);
    const int place = at == walked.end() ? 0 : int(at - walked.begin()) + 1;
    say(tablespeech::highlightedDie(match_, cube->index, place, int(walked.size())));
}

void GameScene::leaveTable() {
    if (leaving_) return;
    leaving_ = true;
    // The outgoing scene still runs during the fade: stop every step so that nothing is
    // recorded, advanced or saved meanwhile.
    unscheduleAll();
    stopAllActions();
    setDiceTouchable(false);
    setBackKeyEnabled(false);
    helpDialog_.reset();
    GameSettings::flush();  // the roll counts of a turn left unfinished
    if (!frontEnd) return;
    if (Scene* menu = frontEnd->createMenuScene())
        Director::instance().replaceScene(TileFadeTransition::create(kFadeSeconds, menu));
}

// ---------------------------------------------------------------------------------------------
// Queries

Vec2 GameScene::getFreePoint() {
    std::vector<Vec2> positions;
    for (Cube* cube : dice_) positions.push_back(cube->position());
    return placement::freePoint(positions);
}

bool GameScene::isDeviceTurn() {
    return match_.currentPlayer() >= 0 && isDevice(match_.currentPlayer());
}

// Goes by the player objects made when the table was set up, so later changes to the settings do
// not alter who plays.
bool GameScene::isDevice(int seat) {
    return seat >= 0 && seat < kMaxSeats && dynamic_cast<PlayerDevice*>(players_[seat]);
}

int GameScene::getPlayersCount() {
    return match_.playersCount();
}

int GameScene::getLine() {
    return match_.line();
}

bool GameScene::haveAnimatedCube() {
    if (isDeviceTurn()) return false;
    for (Cube* cube : dice_)
        if (cube->hasRunningActions()) return true;
    return false;
}

std::vector<IndexedValue> GameScene::getCubeValues() {
    return match_.freeDice();
}

int GameScene::getHoldCount() {
    return match_.holdCount();
}

int GameScene::getTotalHoldCount() {
    return match_.totalHoldCount();
}

int GameScene::getTotalScore(int seat) {
    return match_.totalScore(seat);
}
