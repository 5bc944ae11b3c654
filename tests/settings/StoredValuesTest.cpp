// Everything read back from the store or the saved game is held to what the game itself can
// write; anything else reads as the default, with one warning, never a crash or a wrong figure.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "TempDir.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/SettingsStore.h"
#include "settings/GameSettings.h"
#include "settings/SavedGameFormat.h"

namespace {

class StoredValues : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.ok());
        gfx::Paths::setWritableDir(tmp_.path());
        gfx::setLogQuiet(true);
        previousSink_ = gfx::setLogSink([this](const gfx::LogLine& line) {
            if (line.level >= gfx::LogLevel::Warning) warnings.push_back(line.text);
        });
    }
    void TearDown() override {
        gfx::setLogSink(previousSink_);
        gfx::SettingsStore::instance().close();
        gfx::setLogQuiet(false);
    }
    gfx::SettingsStore& store() { return gfx::SettingsStore::instance(); }
    int warningsAbout(const std::string& key) const {
        int n = 0;
        for (const std::string& w : warnings) n += w.find(key) != std::string::npos;
        return n;
    }
    std::vector<std::string> warnings;

  private:
    ::test::TempDir tmp_{"stored-values"};
    gfx::LogSink previousSink_;
};

struct Figures {
    int games, wins, total, average;
    bool operator==(const Figures& o) const {
        return games == o.games && wins == o.wins && total == o.total && average == o.average;
    }
};

Figures figures(bool device) {
    int* f = GameSettings::getStats(device);
    Figures out{f[0], f[1], f[2], f[3]};
    delete[] f;
    return out;
}

std::ostream& operator<<(std::ostream& os, const Figures& f) {
    return os << f.games << "/" << f.wins << "/" << f.total << "/" << f.average;
}

// A name is taken when the new-game dialog could have stored it: at most ten characters once its
// blanks are trimmed, valid UTF-8, no control character. Any other reads as no name at all.
TEST_F(StoredValues, OnlyANameThePlayerCouldHaveTypedIsShown) {
    struct Case {
        std::string stored;
        bool taken;
    };
    const Case cases[] = {
        {"Ann", true},
        {"ABCDEFGHIJ", true},                        // the typed limit
        {"  ABCDEFGHIJ \t", true},                   // blanks around it are trimmed
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"  // ten characters of two bytes each
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         true},
        {"Zo\xc3\xab", true},
        {"ABCDEFGHIJK", false},              // one past the limit
        {std::string(1000000, 'M'), false},  // a label millions of pixels wide
        {std::string("Bo\0b", 4), false},    // a NUL would cut every line it is in
        {"Ann\r\nBob", false},               // two lines out of its box
        {"\x1b[31mRed", false},              // an escape into the speech log
        {"Del\x7f", false},
        {"\xc2\x85Next", false},  // a C1 control character
        {"\xff\xfe", false},      // not UTF-8: the speech service refuses it
        {"Ab\xc3", false},        // a sequence cut short
    };
    for (const Case& c : cases) {
        store().setString("KEY_PLAYER_2", c.stored);
        store().flush();
        const std::string shown = GameSettings::getPlayerName(2, false);
        const std::string raw = GameSettings::getPlayerName(2, true);
        if (c.taken) {
            EXPECT_EQ(raw, c.stored);
            EXPECT_NE(shown, "Player 3");
        } else {
            EXPECT_EQ(shown, "Player 3") << c.stored.substr(0, 20);
            EXPECT_EQ(raw, "") << c.stored.substr(0, 20);
        }
    }
    // Warned about once, however often it is read.
    EXPECT_EQ(1, warningsAbout("KEY_PLAYER_2"));
    // A computer seat's name is held to the same rule.
    GameSettings::setIsDevice(3, true);
    store().setString("KEY_PLAYER_DEVICE_3", std::string(5000, 'x'));
    EXPECT_EQ("Player 4", GameSettings::getPlayerName(3, false));
    GameSettings::storeDeviceNames();
    EXPECT_EQ("Spiderbot", GameSettings::getPlayerName(3, false));
}

// A group's figures are taken together when games could have given them, else read as none.
TEST_F(StoredValues, StatisticsNoGamesCouldGiveReadAsNone) {
    struct Case {
        int games, wins, total;
        Figures read;
    };
    const Figures none{0, 0, 0, 0};
    const Case cases[] = {
        {2, 1, 30000, {2, 1, 30000, 15000}},
        {3, 0, -1500, {3, 0, -1500, -500}},  // penalties can leave a game below zero
        {INT_MAX, INT_MAX, INT_MAX, {INT_MAX, INT_MAX, INT_MAX, 1}},
        {-1, 0, INT_MIN, none},  // INT_MIN / -1 would end the program
        {-5, -5, 100, none},
        {0, 0, 50, none},                 // a total of no games
        {0, 1, 0, none},                  // a win of no game
        {3, 4, 100, none},                // more wins than games
        {1, 1, maxSavedTotal + 1, none},  // more than one game can give
        {1, 0, INT_MIN, none},
    };
    for (const Case& c : cases) {
        for (bool device : {false, true}) {
            const std::string group = device ? "DEVICE" : "PLAYER";
            store().setInt("KEY_GAMES_PLAYED_" + group, c.games);
            store().setInt("KEY_WINS_" + group, c.wins);
            store().setInt("KEY_TOTAL_SCORE_" + group, c.total);
            store().flush();
            EXPECT_EQ(figures(device), c.read)
                << group << " " << c.games << "/" << c.wins << "/" << c.total;
        }
    }
    // A number stored past int (by another program) is no figure of the game's.
    gfx::SettingsStore::instance().close();
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(gfx::SettingsStore::instance().filePath().c_str(), &db));
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db,
                                      "UPDATE settings SET value = 4294967298 WHERE key = "
                                      "'KEY_GAMES_PLAYED_PLAYER'",
                                      nullptr, nullptr, nullptr));
    sqlite3_close(db);
    store().setInt("KEY_WINS_PLAYER", 2);
    store().setInt("KEY_TOTAL_SCORE_PLAYER", 2);
    EXPECT_EQ(figures(false), none) << "4294967298 games would read as 2";
}

// Three humans at the top of what a saved game holds still add up inside int.
TEST_F(StoredValues, TheLargestTotalsOfAGameAddUpWithoutWrapping) {
    GameSettings::setStats(3, 1, 3 * maxSavedTotal, maxSavedTotal, 0);  // summed in the table
    EXPECT_EQ(figures(false), (Figures{3, 1, 3 * maxSavedTotal, maxSavedTotal}));
    EXPECT_EQ(figures(true), (Figures{1, 0, maxSavedTotal, maxSavedTotal}));
}

TEST_F(StoredValues, RollCountsWithMoreFarklesThanRollsReadAsNone) {
    struct Case {
        int rolls, farkles;
        bool taken;
    };
    const Case cases[] = {
        {10, 3, true},   {10, 10, true}, {0, 0, true},    {INT_MAX, INT_MAX, true},
        {10, 11, false}, {-1, 0, false}, {10, -1, false}, {0, 5, false}};
    for (const Case& c : cases) {
        store().setInt("KEY_ROLLS_4", c.rolls);
        store().setInt("KEY_ROLL_FARKLES_4", c.farkles);
        store().flush();
        const GameSettings::RollCount read = GameSettings::getRollCounts()[3];
        EXPECT_EQ(read.rolls, c.taken ? c.rolls : 0) << c.rolls << "/" << c.farkles;
        EXPECT_EQ(read.farkles, c.taken ? c.farkles : 0) << c.rolls << "/" << c.farkles;
        EXPECT_GE(read.farkleRate(), 0.0);
        EXPECT_LE(read.farkleRate(), 1.0);
    }
    EXPECT_EQ(1, warningsAbout("KEY_ROLLS_4"));
}

// The saved file's limits hold on both sides: whatever save() writes, load() takes, and a game
// past the limits is not written (so never refused later).
TEST_F(StoredValues, EverySavedGameTheGameWritesItReadsBack) {
    struct Case {
        const char* what;
        int round;
        std::vector<int> line;  // every round line
        bool fits;
    };
    const Case cases[] = {
        {"round 10,001", 10000, {0, 0, 0, 0}, true},
        {"the last round the file holds", maxSavedRounds - 1, {-1000, -1, -500, 0}, true},
        {"one round past it", maxSavedRounds, {0, 0, 0, 0}, false},
        {"the highest total", 0, {maxSavedTotal, maxSavedTotal, maxSavedTotal, 0}, true},
        {"past the highest total", 1, {maxSavedTotal / 2 + 1, 0, 0, 0}, false},
        {"a penalty the game does not offer", 0, {-1001, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<int>> rounds(size_t(c.round) + 1, c.line);
        ASSERT_TRUE(GameSettings::save(0, 0, 2, {{0, 0, 0, 0}}));  // an older turn on disk
        EXPECT_EQ(c.fits, GameSettings::save(c.round, 1, 3, rounds)) << c.what;
        int round = -1, current = -1, count = 0;
        std::vector<std::vector<int>> read;
        EXPECT_EQ(c.fits, GameSettings::load(round, current, count, read)) << c.what;
        if (c.fits) {
            EXPECT_EQ(read, rounds) << c.what;
        } else {
            // Nor is the older turn left to be resumed in its place.
            EXPECT_FALSE(GameSettings::haveSavedGame()) << c.what;
            EXPECT_EQ(read.size(), 0u) << c.what;
        }
    }
    // The longest file the game can write is within what it reads.
    SavedGameData longest;
    longest.round = maxSavedRounds - 1;
    longest.playersCount = 4;
    longest.scores.assign(maxSavedRounds, {-1000, -1000, -1000, -1000});
    longest.scores[0] = {maxSavedTotal, maxSavedTotal, maxSavedTotal, maxSavedTotal};
    const std::string text = formatSavedGame(longest);
    EXPECT_LE(text.size(), maxSavedGameBytes);
    SavedGameData back;
    EXPECT_TRUE(parseSavedGame(text, &back));
}

// Two copies of the game on one folder share the one saved-game slot. The game another copy
// saved is never removed by this copy's end of game, and a save that replaces it says so once.
TEST_F(StoredValues, AnotherCopysUnfinishedGameIsNeverLostWithoutAWord) {
    const std::string other = "3 1 2\n100 200 0 0 \n50 0 0 0 \n0 0 0 0 \n300 0 0 0 \n";
    // This copy's game, then the other copy's turn in the slot, then this game ends.
    ASSERT_TRUE(GameSettings::save(0, 1, 2, {{1000, 0, 0, 0}}));
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(getSavedGamePath(), other));
    GameSettings::setStats(1, 1, 10050, 200, 0);
    GameSettings::removeFinishedGame();
    gfx::SettingsStore::instance().close();  // and the next run
    int round = -1, current = -1, count = 0;
    std::vector<std::vector<int>> read;
    ASSERT_TRUE(GameSettings::load(round, current, count, read)) << "the other copy's game";
    EXPECT_EQ(3, round);
    EXPECT_EQ("", GameSettings::takeStorageWarning());

    // This copy resumed it and saves its turn; the other copy saves over it; this copy's next
    // save replaces the other's game, and the player is told, once.
    ASSERT_TRUE(GameSettings::save(3, 1, 2, read));
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(getSavedGamePath(), "0 1 2\n450 0 0 0 \n"));
    ASSERT_TRUE(GameSettings::save(
        4, 0, 2, {{100, 200, 0, 0}, {50, 0, 0, 0}, {0, 0, 0, 0}, {300, 0, 0, 0}, {0, 0, 0, 0}}));
    EXPECT_EQ(GameSettings::replacedGameText, GameSettings::takeStorageWarning());
    EXPECT_EQ("", GameSettings::takeStorageWarning());
    // This copy's own game ends as usual: counted, removed.
    GameSettings::setStats(1, 1, 10050, 200, 0);
    GameSettings::removeFinishedGame();
    EXPECT_NE(0, access(getSavedGamePath().c_str(), F_OK));
}

}  // namespace
