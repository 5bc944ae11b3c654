#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "settings/SavedGameFormat.h"

// The game's stored settings: seats, names, scoring variations, the first-start
// flag, lifetime statistics and the saved game. Static operations over the
// engine's settings store; every write is flushed at once.
class GameSettings {
  public:
    // Scoring variations by number: 0 goal, 1 minimum bank score, 2 three-pairs
    // score, 3 straight score, 4 four to six of a kind, 5 three-farkles penalty.
    // Each is stored as an option index under "KEY%d".
    static const int variationCount = 6;
    static std::string listPlayTo[];
    static std::string listMinBankScore[];
    static std::string listThreepairScore[];
    static std::string listStraightScore[];
    static std::string list46Kind[];
    static std::string listThreeFarklesPenalty[];
    static int sizes[variationCount];  // options a player can choose
    static int defs[variationCount];   // default option index

    // The option list of variation k.
    static std::string* listOf(int k);
    // The stored option index of variation k; an index outside its option list
    // (only possible if the store was edited) reads as the default.
    static int getIndex(int k);
    // The option text at the stored index of variation k, as a number (atoi).
    static int getValue(std::string* list, int k);
    static bool isDoubling();
    // The six stored variations as values, each read once from its own option list: what a
    // game is played under.
    struct Variations {
        int goal = 10000;               // "Play To"
        int minBankScore = 0;           // the least turn score a human may bank
        int threePairsScore = 750;      // points for three pairs
        int straightScore = 1500;       // points for a six-dice straight
        bool doubling = false;          // four to six of a kind double (true) or add (false)
        int threeFarklesPenalty = 500;  // lost on the third farkle in a row; 0 for none
    };
    static Variations getVariations();
    // Stores the next option of variation k (wrapping) and deletes the saved game.
    static void nextVariation(int k);
    // Stores option `index` of variation k and deletes the saved game, as nextVariation does;
    // an index outside the options a player can choose (sizes[k]) changes nothing.
    static void setVariation(int k, int index);

    // Seats 0 to 3. A count outside 1 to 4 reads as the default 2.
    static int getPlayersCount();
    static void setPlayersCount(int count);
    static bool isDevice(int seat);
    static void setIsDevice(int seat, bool device);
    // A computer seat of a two-seat game that plays to win from the table of chances: Winbot
    // ("KEY_PLAYS_TO_WIN_%d", false by default). Read only with two seats; otherwise the seat
    // is the plain computer player.
    static bool playsToWin(int seat);
    static void setPlaysToWin(int seat, bool toWin);
    static constexpr const char* winbotName = "Winbot";
    // The most characters a player may give a name (the new-game dialog's limit), and the most
    // bytes a stored name may hold with its blanks.
    static constexpr int maxNameLength = 10;
    static constexpr size_t maxNameBytes = 256;
    // The computer's name for a computer seat (Winbot's when it plays to win with two seats),
    // else the human's. With `raw` false the name is trimmed and an empty one reads
    // "Player <seat + 1>". A stored name the dialog could not have stored (over maxNameLength
    // characters once trimmed, invalid UTF-8, a control character) reads as none ("" raw), with
    // one warning.
    static std::string getPlayerName(int seat, bool raw);
    static void setPlayerName(int seat, std::string name);
    // The four computer names, written at every launch.
    static const char* deviceNames[4];
    static void storeDeviceNames();

    static bool isFirstStart();
    static void setFirstStart(bool first);

    // The switches of the settings dialog. Sound effects ("KEY_SOUND"), music
    // ("KEY_MUSIC") and hints ("KEY_HINTS") default to on.
    static bool isSoundOn();
    // Stores the effects switch and switches SoundPlayer with it.
    static void setSoundOn(bool on);
    static bool isMusicOn();
    static void setMusicOn(bool on);
    static bool isHintsOn();
    static void setHintsOn(bool on);
    // The coach ("KEY_COACH") and the spoken game ("KEY_SPEECH") default to off.
    static bool isCoachOn();
    static void setCoachOn(bool on);
    static bool isSpeechOn();
    static void setSpeechOn(bool on);
    // Computer player speed ("KEY_SPEED"): 0 slow, 1 medium (default), 2 fast;
    // a stored value outside that range reads as the default.
    static int getSpeed();
    // Stores the next speed, wrapping from fast to slow, and returns it.
    static int nextSpeed();

    // Statistics of one finished game: human and computer seat counts, their
    // summed final totals and the winning seat. The saved game on disk is taken as the one
    // they count: it is marked in the same commit and never resumed afterwards, even when a
    // kill comes before removeSavedGame().
    static void setStats(int humanSeats, int deviceSeats, int humanTotal, int deviceTotal,
                         int winner);
    // Computer (true) or human (false) figures: games, wins, total score,
    // average score. Allocated with new[]; the caller frees it with delete[]. Stored figures no
    // games could give (negative counts, more wins than games, a total out of reach of that
    // many games) read as 0, 0, 0, 0 with one warning.
    static int* getStats(bool device);
    static void resetStats();

    // Fair-dice record over every roll of every game, humans and computers alike: for 1 to 6
    // dice rolled, the rolls and how many of them were farkles ("KEY_ROLLS_%d" and
    // "KEY_ROLL_FARKLES_%d"). recordRoll adds one roll (a count outside 1 to 6 is logged and
    // ignored) and is not flushed by itself: save() flushes it with the turn, the table when
    // it is left, the engine when the program ends, and any other flush of the store too. The
    // counts are additions, so two copies of the game on one data directory add up.
    struct RollCount {
        int rolls = 0;
        int farkles = 0;
        // The share of the rolls that were farkles; 0 without rolls.
        double farkleRate() const { return rolls > 0 ? double(farkles) / rolls : 0; }
    };
    static void recordRoll(int diceRolled, bool farkle);
    // Indexed by dice rolled - 1. A stored count that is negative, or more farkles than rolls,
    // reads as 0 of 0 (one warning).
    static std::array<RollCount, 6> getRollCounts();
    // Clears the twelve counts and flushes.
    static void resetRollCounts();
    // The chance that n fair dice score nothing, at n - 1: 2/3, 4/9, 60/216, 204/1296,
    // 600/7776, 1080/46656 (three pairs and the straight score on six dice).
    static const double fairFarkleChance[6];

    // Stores what is still pending (the roll counts of a turn in play); the table does it when
    // it is left.
    static void flush();
    // Tries again to store settings that another copy of the game kept out by holding the
    // store's lock; for a timer (the storage notice's).
    static void retryDeferredWrites();

    // The toast shown once when settings or the saved game cannot be stored.
    static const char* storageWarningText;
    // storageWarningText once per spell of failures to store settings or the saved game
    // (gfx::StorageHealth), else replacedGameText once when that happened, else "": the table
    // and the menu ask after their writes or once a frame and show what they get.
    static std::string takeStorageWarning();

    // The saved game, "game.txt" in the writable directory. True only for a file that
    // load() would take: a regular file, within the format's limits, not counted by setStats
    // (such a file is removed).
    static bool haveSavedGame();
    static void removeSavedGame();
    // At the end of a game: removes the saved game when it is this copy's (the one it last
    // saved or resumed). Another copy of the game sharing the directory may have saved its own
    // unfinished game there since; that one is kept.
    static void removeFinishedGame();
    // Told (takeStorageWarning) when a save replaces a game another copy saved since this
    // copy's last save: two copies share the one saved-game slot, and the newer turn takes it.
    static const char* replacedGameText;
    // Replaces the file atomically: a crash leaves the old game or the new one, and flushes
    // the store as well (the turn's roll counts). A game past the format's limits (which load
    // would refuse) is not written: the result is false, with a warning. False when
    // it could not be written: the older turn on disk is then removed (or ignored for this
    // run when even that fails), StorageHealth hears of it, and the next save writes the
    // whole game again.
    // `turn`: the turn in progress (SavedGameFormat.h), none at a turn's start.
    static bool save(int round, int currentPlayer, int playersCount,
                     std::vector<std::vector<int>> scores, const SavedTurn& turn = SavedTurn());
    // Reads the file. When it is missing, unreadable or breaks the format's
    // limits (SavedGameFormat.h: 0 <= round < 100,000, 1 <= playersCount <= 4,
    // 0 <= currentPlayer < playersCount, round + 1 lines of four entries within what a game
    // gives, a file of at most maxSavedGameBytes) the outputs are left untouched, a line is logged
    // and the result is false.
    // `turn`, when given, gets the turn in progress (empty when the file has none, or turn lines
    // that do not read).
    static bool load(int& round, int& currentPlayer, int& playersCount,
                     std::vector<std::vector<int>>& scores, SavedTurn* turn = nullptr);
};

// Full path of the saved game: the writable directory + "game.txt".
std::string getSavedGamePath();

// A number as the score sheet, help table and statistics show it: " %d ".
std::string toString(int value);
