#pragma once
// The play table: one game from the first roll to the winner, as the screen and the clock over
// a Match (match/), which holds the game and decides every step: whether a roll, a hold or a
// bank is taken, hot dice, the computer's move, the coach's rules. The table owns the six dice
// (pictures of the Match's dice: a touch only asks the Match), the score sheet and one player
// object per seat, asks the Match, then animates, plays sounds and saves, and paces the turns
// by one-shot timed steps registered on itself ("roll", "onRollEnd", "nextPlayer").
//
// The saved game is written at every change of turn and, with the turn so far, after every
// roll and every human set-aside. A resumed game takes the saved file's seat count (the stored
// one may have changed since), its last-chance round and flags are rebuilt from the saved
// rounds, and a turn in progress comes back as it was left: the same dice, those set aside in
// their rows. Every finished game is added to the games file (GameHistory.h).
//
// Choices for the player beyond the plain turn flow:
// - Dice take touches only while a human chooses (from the judging of a scoring roll until
//   Roll or Bank is accepted); while a roll is pending, being judged, banked or shown as a
//   farkle they take none, and Bank is disabled while a roll is pending.
// - Leaving the table (back key, back button, "Home") stops its timed steps and actions at
//   once, so nothing is recorded, advanced or saved during the fade to the menu.
// - A saved game that cannot be read is not resumed: it is removed, a new game starts with the
//   stored seats and the toast says "Saved game could not be read" (on two lines).

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/BVBaseDialog.h"
#include "gfx/Layer.h"
#include "gfx/Ref.h"
#include "match/GameRecord.h"
#include "match/Match.h"
#include "rules/ComputerMoves.h"
#include "rules/GameInterface.h"
#include "rules/TurnSolver.h"
#include "rules/WinSolver.h"

namespace gfx {
class BitmapFontLabel;
class Label;
class LayerColor;
class Menu;
class MenuItem;
class PushButton;
class Scene;
class ScrollView;
class Sprite;
}  // namespace gfx

class ChanceWorker;
class CoachPanel;
class WinCoach;
class Cube;
class GameObserver;
namespace gfx {
class FocusRing;
}
class Player;
class TableFrontEnd;

class GameScene : public gfx::Layer, public bv::DialogListener, public GameInterface {
  public:
    // The value `restart` passes to nextPlayer: record no result, write no saved game.
    static constexpr float kRestartTurn = 170;
    static constexpr int kMaxSeats = 4;

    // A new scene holding a new table.
    static gfx::Scene* scene(bool resume);
    static GameScene* create(bool resume);
    // With the faces of its rolls from `faceSource` from the first roll on: each rolled die
    // takes its face from it instead of the random sequence (placement and tilt still draw
    // from that).
    static GameScene* create(bool resume, std::function<int()> faceSource);
    // The screens above the table (dialogs, main menu); not owned. Without one the table opens
    // no dialog and leaving only stops it.
    static void setFrontEnd(TableFrontEnd* frontEnd);

    ~GameScene() override;

    // -- GameInterface
    gfx::Vec2 getFreePoint() override;
    void roll(float dt) override;
    bool isDeviceTurn() override;
    int getPlayersCount() override;
    int getLine() override;
    bool haveAnimatedCube() override;
    std::vector<IndexedValue> getCubeValues() override;
    void holdCubes(bool bank, std::vector<int> dice) override;
    void reorderHoldCubes() override;

    // -- bv::DialogListener
    void onDismiss(bv::BVBaseDialog* dialog, int result) override;

    // -- turn flow
    // The back, help and feedback buttons, Roll and Bank.
    void menuCallback(gfx::Node* sender);
    void onRollEnd(float dt);
    void nextPlayer(float dt);
    bool isFarkle();
    // The game's score of the dice held after the current roll (Match::selection); fills
    // counts[0..6], `held` (sorted by face) and the two flags.
    int getCurrentScore(int* counts, std::vector<IndexedValue>& held, bool& straight,
                        bool& threePairs);
    void updateScore(int points);
    void lightCubes();
    void updateRollLight();
    void showHotDice();
    float getAIDelay();
    void restart();
    void showEndGameDialog();
    // A human's win: a short celebration over the table as the end dialog comes.
    void celebrate(int seat);
    int getTotalScore(int seat);
    bool isDevice(int seat);
    int getHoldCount();
    int getTotalHoldCount();

    // -- screen
    // Shows `text` for a moment; `spoken`: and says it.
    void toast(const char* text, bool spoken = true);
    void updateTotals();
    gfx::Sprite* createScoreLine(int n);
    void nextRound();
    void updateScroll();
    void changePlayerName(float dt);

    void backKeyPressed() override;
    // The keyboard: Space or Return rolls (the Roll button's path), B banks (the Bank button's),
    // H opens the help; Left and Right move a highlight over the dice that can be held or
    // released now, Up and Down press the highlighted die as a touch would. Nothing during a
    // computer turn, while a roll is pending or judged, or once the turn is ending; a dialog
    // over the table takes the keys itself. D, T and P say the dice, every seat's total and the
    // points set aside, C the coach's advice and the chances (coachSaid), at any time.
    bool keyPressed(const gfx::KeyEvent& event) override;
    // The dice a key may hold or release in this choice (free, or held after the current roll),
    // left to right on the screen.
    std::vector<Cube*> keyDice() const;
    Cube* getHighlightedCube() const;

    // -- for tests and tools
    void setObserver(GameObserver* observer) { observer_ = observer; }
    // Seconds until the next pending timed step, or -1 when none is pending (or the table is
    // paused): advancing the clock by exactly this much runs it. The table's steps are the
    // engine's only timers during a game, so this is the scheduler's next timer.
    float timeToNextStep() const;
    int getRound() const { return match_.round(); }
    int getCurrentPlayer() const { return match_.currentPlayer(); }
    int getTurnScore() const { return match_.turnScore(); }
    int getBaseScore() const { return match_.baseScore(); }
    bool isLastChance() const { return match_.isLastChance(); }
    bool isWrongDice() const { return match_.selection().wrongDice; }
    const std::vector<std::vector<int>>& getScores() const { return scores(); }
    // The game under the screen.
    const Match& getMatch() const { return match_; }
    Cube* getCube(int index) const { return dice_[index]; }
    gfx::MenuItem* getRollButton() const { return rollButton_; }
    gfx::PushButton* getBankButton() const { return bankButton_; }
    gfx::ScrollView* getScoreSheet() const { return scoreSheet_; }
    gfx::LayerColor* getScoreContainer() const { return scoreContainer_; }
    const std::vector<gfx::Sprite*>& getScoreLines() const { return scoreLines_; }
    gfx::BitmapFontLabel* getToastLabel() const { return toastLabel_; }
    gfx::BitmapFontLabel* getFarkleBanner() const { return farkleBanner_; }
    gfx::BitmapFontLabel* getHotDiceBanner() const { return hotDiceBanner_; }
    gfx::BitmapFontLabel* getLastChanceBanner() const { return lastChanceBanner_; }
    gfx::Label* getPlayerLabel() const { return playerLabel_; }
    gfx::Label* getRoundLabel() const { return roundLabel_; }
    gfx::Sprite* getTab(int seat) const { return tabs_[seat]; }
    gfx::Sprite* getRollLight() const { return rollLight_; }
    bool isLeaving() const { return leaving_; }
    // "Bank 500? It cannot win" while it is asked.
    bv::BVBaseDialog* getBankQuestion() const { return bankQuestion_; }
    // With the coach on (GameSettings::isCoachOn when the table was built): the advice after a
    // human's roll, and each seat's chance to win above its tab, estimated on a worker thread
    // at every turn start and shown in the first frame after it is known (headless frames wait
    // for it, so runs repeat exactly).
    CoachPanel* getCoachPanel() const { return coachPanel_; }
    gfx::Label* getChanceLabel(int seat) const { return chanceLabels_[seat]; }
    // What the last computer turn came to ("Superbot banks 1050"), shown from its end until the
    // next roll.
    gfx::Label* getTurnLine() const { return turnLine_; }
    void update(float dt) override;

  protected:
    GameScene();
    bool initWithResume(bool resume);

  private:
    bool acceptsKeys();
    // Announcements in the middle of the table ("HOT DICE!", "FARKLE!", "Last chance to win!"
    // and a turn's toast while one of them shows) come one at a time, in the order given, each
    // for its whole time (0.2 s in, `stay`, 0.2 s out): flash()'s animation, queued.
    void announce(gfx::Node* label, float from, float mid, float to, float stay);
    void showNextAnnouncement();
    bool isAnnouncing() const;
    // The turn's toast ("Ann\nLast Chance Turn"): at once, or queued behind a banner showing.
    void announceTurn(const std::string& text);
    // The toast's scale factor: below 1 for a text too wide for its place.
    float toastFit() const;
    // Runs `step` under `key` once the announcements have cleared; true when it had to wait
    // (the step is then taken from the queue's end), false when nothing shows.
    bool waitForAnnouncements(const char* key, void (GameScene::*step)(float));
    void moveHighlight(int direction);
    void setHighlight(Cube* cube);

    void buildScreen();
    void buildDice();
    void labelTabs();
    // Roll accepted by the button or by a human's hot-dice continuation: the sound, the wiggle
    // and the roll 1.0 s later.
    void startHumanRoll();
    void pressBank();
    // A timed step under its own key: a newer one under the same key replaces it.
    void scheduleStep(const std::string& key, float delay, void (GameScene::*step)(float));
    // A die picked or released by touch, asked of the game (which may refuse it); true when it
    // took it.
    bool takeTouch();
    // The farkle just judged (or resumed): the banner, the turn's line, the next turn 2.0 s on.
    void showFarkle();
    // The farkle's turn ends once its banner (and any before it) has been read.
    void endFarkledTurn(float dt);
    // The computer's answer to the roll (Winbot's from its table once ready, else the game's
    // move table), played through playComputer.
    void computerChooses();
    // Plays a computer's move on the game and shows it: the dice it holds, then the bank, hot
    // dice or the next roll as the game says.
    void playComputer(const Match::ComputerMove& move);
    // Writes the saved game with the turn so far (nothing of it at a turn's start).
    void saveGame();
    // A resumed turn past its first roll: the dice as the game has them, and the turn goes on
    // from there.
    void showTurnInProgress();
    // Every die of the current roll drawn where the game has it: held ones in the hold row in
    // the selection's order, the others free on the table; and the turn's score.
    void showHeldDice();
    const std::vector<std::vector<int>>& scores() const { return match_.scores(); }
    void clearAllDice();
    void hideBankButton();
    // Whether dice take touches (only while a human chooses).
    void setDiceTouchable(bool touchable);
    std::string lineText(int result) const;
    // Faces of the dice the game has free, in die order.
    std::vector<int> freeFaces() const;
    void fillScoreLines();
    // Line `round` shows `result` (an entry, or the turn's points so far) as lineText has it.
    void showLine(int round, int result);
    void leaveTable();
    int rollFace();
    // The coach and the story of the turns.
    void showCoach();
    void updateCoach();
    // What the C key says: the coach's lines shown now and each seat's note above its tab
    // ("Ann 61% to win"), or that there is no advice.
    std::string coachSaid() const;
    // What the computer's turn ending with `result` (its entry) came to, in the top bar.
    void showComputerTurnLine(int result);
    // `text` where the last computer turn's line goes, until the next roll.
    void showTurnLine(const std::string& text);
    void askChances();
    // Winbot's move for the current roll from the table; false (nothing done) until it is ready.
    bool playWinbot();
    // "61% to win" above each seat's tab.
    void showChances(const std::vector<double>& chances);
    // The note above each tab: "Needs 1050 to win" in the last-chance round for a seat still
    // to play, with its chance when known ("Needs 1050, 12% to win"), else the chance alone.
    void showTabNotes();

    // The game; the table shows it and paces it.
    Match match_;
    // The record of the game so far, kept in the games file when it ends.
    GameRecord record_;
    // The game at the start of the current turn: what the chances are estimated from.
    Match turnStart_;
    // The computer's choices under the game's scoring rules; built when a computer plays here.
    std::unique_ptr<const ComputerMoves> moves_;
    struct Announcement {
        gfx::Node* label;
        float from, mid, to, stay;
    };
    std::deque<Announcement> announcements_;  // waiting behind the one showing
    const char* afterAnnouncementsKey_ = nullptr;
    void (GameScene::*afterAnnouncements_)(float) = nullptr;
    bool resuming_ = false;
    Player* players_[kMaxSeats] = {};
    int speed_ = 1;
    bool hints_ = true;
    Cube* dice_[6] = {};
    // The keyboard's highlight over the dice: a child of the table, its target one of dice_.
    gfx::FocusRing* diceRing_ = nullptr;

    // Guards of the player's choices (see the file comment).
    bool rollPending_ = false;
    bool leaving_ = false;

    // Screen.
    gfx::Sprite* rollLight_ = nullptr;
    gfx::Menu* menu_ = nullptr;
    gfx::MenuItem* backButton_ = nullptr;
    gfx::MenuItem* helpButton_ = nullptr;
    gfx::MenuItem* feedbackButton_ = nullptr;
    gfx::MenuItem* rollButton_ = nullptr;
    gfx::LayerColor* scoreContainer_ = nullptr;
    gfx::PushButton* bankButton_ = nullptr;
    gfx::Sprite* selector_ = nullptr;
    gfx::ScrollView* scoreSheet_ = nullptr;
    gfx::BitmapFontLabel* farkleBanner_ = nullptr;
    gfx::BitmapFontLabel* hotDiceBanner_ = nullptr;
    gfx::BitmapFontLabel* lastChanceBanner_ = nullptr;
    gfx::BitmapFontLabel* toastLabel_ = nullptr;
    gfx::Label* playerLabel_ = nullptr;
    gfx::Label* roundLabel_ = nullptr;
    gfx::Sprite* tabs_[kMaxSeats] = {};
    std::vector<gfx::Sprite*> scoreLines_;
    // What each line shows, as a result; kLineNotFilled for a new line's "0".
    static constexpr int kLineNotFilled = -2147483647 - 1;
    std::vector<int> lineResults_;
    gfx::RefPtr<bv::BVBaseDialog> helpDialog_;
    bv::BVBaseDialog* endDialog_ = nullptr;  // while shown; kept alive by the table as parent
    // "Bank 500? It cannot win": asked once a turn, while shown.
    bv::BVBaseDialog* bankQuestion_ = nullptr;
    bool bankAsked_ = false;
    // Each tab's note above it: what the seat needs in the last-chance round, and its chance.
    std::string chanceTexts_[kMaxSeats];

    std::function<int()> faceSource_;
    GameObserver* observer_ = nullptr;
    int deviceRolls_ = 0;  // rolls of the computer's turn so far, for its spoken summary

    bool coachOn_ = false;
    CoachPanel* coachPanel_ = nullptr;
    std::vector<CoachOption> coachOptions_;  // of the roll being chosen from
    gfx::Label* turnLine_ = nullptr;
    gfx::Label* chanceLabels_[kMaxSeats] = {};
    std::unique_ptr<ChanceWorker> chances_;
    // Two seats: the coach and the chances played to win.
    std::unique_ptr<WinCoach> winCoach_;
    std::vector<WinOption> winOptions_;  // of the roll being chosen from
    bool winbot_[kMaxSeats] = {};        // the seat is Winbot (two seats only)
    bool winbotWaitShown_ = false;
};
